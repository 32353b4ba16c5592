#include "content/OrrelView.h"

#include "content/OrrelBundle.h"
#include "content/OrrelGridView.h"
#include "content/OrrelLogic.h"
#include "content/OrrelViewDelegate.h"
#include "foundation/QZPersianCal.h"
#include "foundation/ZeltoUtils.h"
#include "pages/UITableView.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UILabel.h"

#include <QEvent>

#include <stdexcept>

namespace {

constexpr double kModernContentOffset = 65;
constexpr double kArrowWidth = 46;
constexpr double kArrowHeight = 50;
constexpr double kEventRowHeight = 35;
const QColor kBrown = QColor::fromRgbF(0.6, 0.4, 0.2);
const QColor kWeekdayInk = QColor::fromRgbF(0.3, 0.3, 0.3, 1);

// Saturday to Friday.
const QStringList kWeekdayLetters = { QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"), QStringLiteral("س"),
    QStringLiteral("چ"), QStringLiteral("پ"), QStringLiteral("ج") };

} // namespace

OrrelView::OrrelView(const QRectF& frame, OrrelViewDelegate* delegate, OrrelLogic* logic, QWidget* parent)
    : UIView(kKind, parent)
    , m_delegate(delegate)
    , m_logic(logic)
    , m_ipadScale(isIpad() ? ZeltoUtils::ipadFontScale() : 1.0)
{
    if (!delegate || !logic) {
        throw std::invalid_argument("Incomplete initializer: OrrelView must be initialized with a delegate and a "
                                    "OrrelLogic. Use the initWithFrame:delegate:logic: method.");
    }
    setFrame(frame);
    setBackgroundColor(QColor(Qt::white));
    connect(logic, &OrrelLogic::selectedMonthNameAndYearChanged, this, &OrrelView::setHeaderTitleText);
    const double width = frame.width();
    const double top = contentOffset();
    auto* header = new UIView(this);
    header->setFrame(QRectF(0, top, width, headerHeight()));
    header->setBackgroundColor(kBrown);
    buildHeader(header);
    // The content fills what is left of the view below the header.
    auto* content = new UIView(this);
    content->setFrame(QRectF(0, top + headerHeight(), width, frame.height() - top - headerHeight()));
    buildContent(content);
}

double OrrelView::headerHeight()
{
    return isIpad() ? 99 : 79;
}

double OrrelView::contentOffset()
{
    return ZeltoUtils::isIOS7() ? kModernContentOffset : 0;
}

bool OrrelView::isIpad()
{
    return ZeltoUtils::isIpad();
}

UIButton* OrrelView::makeArrow(const QRectF& frame, const QString& image, const QString& accessibility)
{
    auto* button = new UIButton(nullptr);
    button->setFrame(frame);
    const QImage arrow = OrrelBundle::image(image);
    auto* picture = new UIImageView(button);
    // The picture keeps its own size at the button's top left corner.
    picture->setFrame(QRectF(QPointF(0, 0), arrow.isNull() ? frame.size() : QSizeF(arrow.size())));
    picture->setImage(arrow);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setAccessibleName(OrrelBundle::localizedString(accessibility));
    return button;
}

void OrrelView::buildHeader(UIView* header)
{
    const double width = header->frameWidth();
    auto* background = new UIImageView();
    background->setFrame(header->bounds());
    background->setImage(OrrelBundle::image(QStringLiteral("orrel_grid_background.png")));
    header->addSubview(background);

    m_leftButton = makeArrow(QRectF(left(), 3, kArrowWidth, kArrowHeight), QStringLiteral("orrel_left_arrow.png"),
        QStringLiteral("Next month"));
    m_leftButton->addTarget([this](UIButton*) { showFollowingMonth(); }, UIButton::Event::TouchUpInside);
    header->addSubview(m_leftButton);

    m_headerTitleLabel = new UILabel();
    m_headerTitleLabel->setFrame(QRectF(width / 2 - 100, 3, 200, 27));
    m_headerTitleLabel->setFont(PersianFonts::byekan(int(20 * m_ipadScale)));
    m_headerTitleLabel->setTextAlignment(Qt::AlignHCenter);
    const QImage fill = OrrelBundle::image(QStringLiteral("orrel_header_text_fill.png"));
    m_headerTitleLabel->setTextColor(fill.isNull() ? QBrush(Qt::black) : QBrush(fill));
    m_headerTitleLabel->setShadowColor(kBrown);
    m_headerTitleLabel->setShadowOffset(QPointF(0, 1));
    header->addSubview(m_headerTitleLabel);
    setHeaderTitleText(m_logic->selectedMonthNameAndYear());

    m_rightButton = makeArrow(QRectF(width - kArrowWidth, 3, kArrowWidth, kArrowHeight),
        QStringLiteral("orrel_right_arrow.png"), QStringLiteral("Previous month"));
    m_rightButton->addTarget([this](UIButton*) { showPreviousMonth(); }, UIButton::Event::TouchUpInside);
    header->addSubview(m_rightButton);

    m_tavarikhView = new UILabel();
    m_tavarikhView->setFrame(QRectF(0, 20, width, 30 * m_ipadScale));
    m_tavarikhView->setFont(PersianFonts::byekan(int(15 * m_ipadScale)));
    m_tavarikhView->setTextAlignment(Qt::AlignHCenter);
    header->addSubview(m_tavarikhView);

    addWeekdayLabels(header);
}

// One letter per column from the left edge, Friday first, for as many columns
// as the header is wide (a tablet's header has room for an eighth).
void OrrelView::addWeekdayLabels(UIView* header)
{
    const double width = header->frameWidth();
    if (width <= 0)
        return;
    const bool ipad = isIpad();
    const double column = ipad ? 109 : 46;
    PlatformDateFormatter& formatter = QZPersianCal::persianDateFormatter();
    const QStringList names = formatter.standaloneWeekdaySymbols();
    int k = 0;
    for (double x = 0; x < width; x += column, ++k) {
        const int weekday = 6 - k % 7; // 0 Saturday ... 6 Friday
        auto* label = new UILabel();
        label->setFrame(ipad ? QRectF(x, 40, 109, headerHeight() - 29) : QRectF(x, 32, 46, headerHeight() - 25));
        label->setFont(PersianFonts::byekan(int((ipad ? 30 : 20) * m_ipadScale)));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setTextColor(kWeekdayInk);
        label->setShadowColor(QColor(Qt::white));
        label->setShadowOffset(QPointF(0, 1));
        label->setText(kWeekdayLetters[weekday]);
        // The platform's names start on Sunday.
        if (names.size() == 7)
            label->setAccessibleName(names[(weekday + 6) % 7]);
        header->addSubview(label);
        m_weekdayLabels.append(label);
    }
}

void OrrelView::buildContent(UIView* content)
{
    const double width = content->frameWidth();
    m_gridView = new OrrelGridView(QRectF(0, 0, width, 0), m_logic, m_delegate);
    content->addSubview(m_gridView);
    m_gridView->installEventFilter(this);
    m_tableView = new UITableView(QRectF(0, 0, width, 0));
    // Two rows fit under a six-week month on a phone.
    m_tableView->setRowHeight(kEventRowHeight);
    m_tableView->setBackgroundColor(QColor(Qt::white));
    content->addSubview(m_tableView);
    const QImage shadow = OrrelBundle::image(QStringLiteral("orrel_grid_shadow.png"));
    m_shadowView = new UIImageView();
    m_shadowView->setFrame(QRectF(0, 0, width, shadow.height()));
    m_shadowView->setImage(shadow);
    m_shadowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->addSubview(m_shadowView);
    m_gridView->sizeToFit();
    followGrid();
}

bool OrrelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followGrid();
    return UIView::eventFilter(watched, event);
}

void OrrelView::followGrid()
{
    if (!m_tableView || !m_gridView)
        return;
    const double below = m_gridView->top() + m_gridView->frameHeight();
    const auto* content = static_cast<UIView*>(m_tableView->parentWidget());
    const double remaining = content ? content->frameHeight() - below : 0;
    m_tableView->setFrame(QRectF(m_tableView->left(), below, m_tableView->frameWidth(), std::max(0.0, remaining)));
    m_shadowView->setTop(below);
}

void OrrelView::setHeaderTitleText(const QString& text)
{
    if (!m_headerTitleLabel)
        return;
    m_headerTitleLabel->setText(text);
    // The title keeps its line's height: the app's face stands taller than the
    // one the header was drawn for, and the dates line sits just below.
    const double height = m_headerTitleLabel->frameHeight();
    m_headerTitleLabel->sizeToFit();
    m_headerTitleLabel->setHeight(height);
    m_headerTitleLabel->setLeft((frameWidth() - m_headerTitleLabel->frameWidth()) / 2);
}

void OrrelView::showPreviousMonth()
{
    if (!isSliding() && m_delegate)
        m_delegate->showPreviousMonth();
}

void OrrelView::showFollowingMonth()
{
    if (!isSliding() && m_delegate)
        m_delegate->showFollowingMonth();
}

void OrrelView::slideDown()
{
    m_gridView->slideDown();
}

void OrrelView::slideUp()
{
    m_gridView->slideUp();
}

void OrrelView::jumpToSelectedMonth()
{
    m_gridView->jumpToSelectedMonth();
}

void OrrelView::selectDate(const OrrelDate& date)
{
    m_gridView->selectDate(date);
}

bool OrrelView::isSliding() const
{
    return m_gridView->isTransitioning();
}

void OrrelView::markTilesForDates(const QList<OrrelDate>& dates)
{
    m_gridView->markTilesForDates(dates);
}

void OrrelView::markTilesForVacationDates(const QList<OrrelDate>& dates)
{
    m_gridView->markTilesForVacationDates(dates);
}

std::optional<OrrelDate> OrrelView::selectedDate() const
{
    return m_gridView->selectedDate();
}
