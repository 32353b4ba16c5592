#include "platform/UINavigationController.h"

#include "platform/DeviceInfo.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UILabel.h"

#include <QFontMetricsF>

namespace {

const QColor kBarColour(247, 247, 247);
const QColor kHairline(178, 178, 178);
const QColor kTint(0, 122, 255);
constexpr double kButtonMargin = 8;

} // namespace

UINavigationController::UINavigationController(QObject* parent)
    : QObject(parent)
{
}

UINavigationController::~UINavigationController()
{
    // Pushed views are ours; the root view belongs to whoever set it.
    for (qsizetype index = 1; index < m_levels.size(); ++index)
        delete m_levels[index].view.data();
    if (!m_levels.isEmpty() && m_levels.first().view)
        UIView::removeFromSuperview(m_levels.first().view);
    delete m_view.data();
}

bool UINavigationController::barOverContent()
{
    // The leading number of the version text: 7 and later lay the bar over the content.
    const QString& version = DeviceInfo::instance().systemVersion();
    qsizetype digits = 0;
    while (digits < version.size() && version.at(digits).isDigit())
        ++digits;
    return version.left(digits).toInt() >= 7;
}

double UINavigationController::contentTop() const
{
    return barOverContent() ? 0 : kBarHeight;
}

UIView* UINavigationController::view()
{
    if (m_view)
        return m_view;
    m_view = new UIView();
    m_view->setFrame(DeviceInfo::instance().screenBounds());
    m_view->setBackgroundColor(QColor(Qt::white));
    buildBar();
    layoutLevels();
    return m_view;
}

UIButton* UINavigationController::makeBarButton(const QString& title)
{
    auto* button = new UIButton(m_bar);
    auto* label = new UILabel(button);
    label->setFont(PersianFonts::byekan(17));
    label->setTextColor(kTint);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(title);
    const double width = QFontMetricsF(label->font()).horizontalAdvance(title) + 2 * kButtonMargin;
    button->setFrame(QRectF(0, 0, width, kBarHeight));
    label->setFrame(QRectF(0, 0, width, kBarHeight));
    button->setAccessibleName(title);
    return button;
}

void UINavigationController::buildBar()
{
    const double width = m_view->frameWidth();
    const double top = barOverContent() ? kStatusHeight : 0;
    m_bar = new UIView(m_view);
    m_bar->setFrame(QRectF(0, 0, width, top + kBarHeight));
    m_bar->setBackgroundColor(kBarColour);
    m_hairline = new UIView(m_bar);
    m_hairline->setFrame(QRectF(0, top + kBarHeight - 1, width, 1));
    m_hairline->setBackgroundColor(kHairline);
    m_titleLabel = new UILabel(m_bar);
    m_titleLabel->setFont(PersianFonts::byekan(17));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    m_titleLabel->setFrame(QRectF(width / 4, top, width / 2, kBarHeight));
    m_backButton = makeBarButton(QStringLiteral("بازگشت"));
    m_backButton->setLeft(0);
    m_backButton->setTop(top);
    m_backButton->addTarget([this](UIButton*) { popViewAnimated(true); }, UIButton::Event::TouchUpInside);
    refreshBar();
}

void UINavigationController::setLeftBarButtonItem(const BarButtonItemPtr& item)
{
    view();
    delete m_leftButton;
    m_leftItem = item;
    m_leftButton = item ? makeBarButton(item->title()) : nullptr;
    if (m_leftButton) {
        m_leftButton->setTop(m_bar->frameHeight() - kBarHeight);
        m_leftButton->addTarget([item](UIButton*) { item->trigger(); }, UIButton::Event::TouchUpInside);
    }
    refreshBar();
}

void UINavigationController::setRightBarButtonItem(const BarButtonItemPtr& item)
{
    view();
    delete m_rightButton;
    m_rightItem = item;
    m_rightButton = item ? makeBarButton(item->title()) : nullptr;
    if (m_rightButton) {
        m_rightButton->setTop(m_bar->frameHeight() - kBarHeight);
        m_rightButton->setRight(m_bar->frameWidth());
        m_rightButton->addTarget([item](UIButton*) { item->trigger(); }, UIButton::Event::TouchUpInside);
    }
    refreshBar();
}

void UINavigationController::setRootView(UIView* root, const QString& title)
{
    view();
    for (qsizetype index = 1; index < m_levels.size(); ++index)
        delete m_levels[index].view.data();
    m_levels.clear();
    m_levels.append({ root, title });
    layoutLevels();
}

void UINavigationController::pushView(UIView* pushed, const QString& title, bool)
{
    if (!pushed)
        return;
    view();
    m_levels.append({ pushed, title });
    layoutLevels();
}

void UINavigationController::popViewAnimated(bool)
{
    if (m_levels.size() < 2)
        return;
    const Level top = m_levels.takeLast();
    if (top.view) {
        UIView::removeFromSuperview(top.view);
        // The pop may come from a tap inside that very view.
        top.view->deleteLater();
    }
    layoutLevels();
}

QList<UIView*> UINavigationController::viewStack() const
{
    QList<UIView*> views;
    for (const Level& level : m_levels) {
        if (level.view)
            views.append(level.view);
    }
    return views;
}

UIView* UINavigationController::topView() const
{
    return m_levels.isEmpty() ? nullptr : m_levels.last().view.data();
}

// Only the top view is on screen, under the bar.
void UINavigationController::layoutLevels()
{
    if (!m_view)
        return;
    const QRectF area(0, contentTop(), m_view->frameWidth(), m_view->frameHeight() - contentTop());
    for (qsizetype index = 0; index < m_levels.size(); ++index) {
        UIView* level = m_levels[index].view;
        if (!level)
            continue;
        if (index + 1 < m_levels.size()) {
            level->hide();
            continue;
        }
        if (level->parentWidget() != m_view)
            m_view->addSubview(level);
        level->setFrame(area);
        level->show();
    }
    m_bar->raise();
    refreshBar();
}

void UINavigationController::refreshBar()
{
    const bool atRoot = m_levels.size() < 2;
    m_titleLabel->setText(m_levels.isEmpty() ? QString() : m_levels.last().title);
    m_backButton->setVisible(!atRoot);
    if (m_leftButton)
        m_leftButton->setVisible(atRoot);
    if (m_rightButton)
        m_rightButton->setVisible(atRoot);
}

void UINavigationController::presentOver(QWidget* presenter, bool)
{
    if (!presenter)
        return;
    UIView* shown = view();
    shown->setParent(presenter);
    shown->setFrame(QRectF(QPointF(0, 0), presenter->size()));
    // The bar and the levels follow the size the presenter gives.
    const double width = shown->frameWidth();
    m_bar->setWidth(width);
    m_hairline->setWidth(width);
    m_titleLabel->setFrame(QRectF(width / 4, m_titleLabel->top(), width / 2, kBarHeight));
    if (m_rightButton)
        m_rightButton->setRight(width);
    layoutLevels();
    shown->show();
    shown->raise();
}

void UINavigationController::dismissAnimated(bool)
{
    if (!m_view)
        return;
    UIView::removeFromSuperview(m_view);
}

bool UINavigationController::isPresented() const
{
    return m_view && m_view->parentWidget() && !m_view->isHidden();
}
