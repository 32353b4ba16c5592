#include "content/ContentScreen.h"

#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"
#include "platform/ToolbarButton.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "toolkit/ProfileMaker.h"

namespace {

constexpr double kHeaderHeight = 50;
constexpr double kToolbarHeight = 44;
constexpr double kTabletContentTop = 126;

QColor themeColour(uint32_t (Theme::*field)() const, QColor fallback)
{
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    return theme ? ZeltoUtils::UIColorFromRGB(int(((*theme).*field)() & 0xFFFFFF)) : fallback;
}

} // namespace

ContentScreen::ContentScreen(const QString& caption, QObject* parent)
    : QObject(parent)
    , m_caption(caption)
{
}

ContentScreen::~ContentScreen()
{
    // The view is this screen's, wherever it was laid.
    deleteView();
}

void ContentScreen::deleteView()
{
    delete m_view.data();
}

UIView* ContentScreen::view()
{
    if (!m_view)
        m_view = loadView();
    return m_view;
}

QFont ContentScreen::textFont()
{
    return PersianFonts::byekan(int(22 * ZeltoUtils::ipadFontScale()));
}

QString ContentScreen::shownText(const QString& text)
{
    if (text.isNull())
        return QStringLiteral("");
    return StringUtils::westernToPersianNumbers(StringUtils::arabicToPersianCharachters(text));
}

QSizeF ContentScreen::viewSize() const
{
    return m_viewSize.isEmpty() ? ZeltoUtils::getDynamicScreenSize().size() : m_viewSize;
}

UIView* ContentScreen::loadView()
{
    const QRectF screen(QPointF(0, 0), viewSize());
    const double width = screen.width();
    const bool tablet = ZeltoUtils::isIpad();
    auto* view = new UIView();
    view->setFrame(QRectF(0, 0, width, screen.height()));
    view->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));

    const double headerHeight = tablet ? 2 * kHeaderHeight : kHeaderHeight;
    auto* header = new UIImageView(view);
    header->setFrame(QRectF(0, 0, width, headerHeight));
    header->setImage(ProfileMaker::bundleImage(QStringLiteral("header.png")));
    m_captionLabel = new UITextView(view);
    m_captionLabel->setFrame(tablet ? QRectF(10, 20, width - 20, 80) : QRectF(10, 10, width - 20, kHeaderHeight - 10));
    m_captionLabel->setText(shownText(m_caption));
    m_captionLabel->setTextFont(PersianFonts::byekan(18));
    m_captionLabel->setTextAlignment(Qt::AlignHCenter);
    m_captionLabel->setTextColor(themeColour(&Theme::_TitleColor, Qt::white));

    m_tbrMain = new UIView(view);
    m_tbrMain->setFrame(QRectF(0, screen.height() - kToolbarHeight, width, kToolbarHeight));
    m_tbrMain->setBackgroundColor(themeColour(&Theme::_MenuBackColorHi, QColor(0x33, 0x33, 0x33)));
    m_backButton = toolbarButton(QStringLiteral("بازگشت"), QRectF(width / 2, 0, width / 2, kToolbarHeight), [this] { prevPage(); });

    const double top = tablet ? kTabletContentTop : kHeaderHeight;
    buildContent(view, QRectF(0, top, width, m_tbrMain->frame().y() - top));
    m_tbrMain->raise();
    return view;
}

UIButton* ContentScreen::addToolbarButton(const QString& title, std::function<void()> action)
{
    UIButton* button = toolbarButton(title, QRectF(), std::move(action));
    m_actionButtons.append(button);
    layoutActionButtons();
    return button;
}

void ContentScreen::layoutActionButtons()
{
    const double half = m_tbrMain->frame().width() / 2;
    const double width = half / double(m_actionButtons.size());
    // Two or more share the half in a smaller size.
    const bool shared = m_actionButtons.size() > 1;
    for (int i = 0; i < m_actionButtons.size(); ++i) {
        UIButton* button = m_actionButtons.at(i);
        button->setFrame(QRectF(half - (i + 1) * width, 0, width, kToolbarHeight));
        auto* label = button->findChild<UITextView*>();
        // The label's own side padding may reach over the narrow button's edges.
        label->setFrame(shared ? QRectF(-5, 12, width + 10, kToolbarHeight - 12) : QRectF(0, 10, width, kToolbarHeight - 10));
        label->setTextFont(PersianFonts::byekan(shared ? 12 : 18));
    }
}

UIButton* ContentScreen::toolbarButton(const QString& title, const QRectF& frame, std::function<void()> action)
{
    return makeToolbarButton(m_tbrMain, title, frame, std::move(action));
}

void ContentScreen::presentOver(ContentScreen* presenter)
{
    setParent(presenter);
    QWidget* shown = presenter->view();
    place(shown->parentWidget() ? shown->parentWidget() : shown);
}

void ContentScreen::presentOverView(QWidget* presenterView)
{
    setParent(presenterView);
    place(presenterView->parentWidget() ? presenterView->parentWidget() : presenterView);
}

void ContentScreen::showOn(ContentScreen* below)
{
    setParent(below);
    place(below->view());
}

void ContentScreen::showOnView(QWidget* superview)
{
    setParent(superview);
    place(superview);
}

void ContentScreen::place(QWidget* superview)
{
    if (!m_view)
        m_viewSize = superview->size();
    UIView* shown = view();
    shown->setParent(superview);
    shown->setFrame(QRectF(QPointF(0, 0), viewSize()));
    shown->show();
    shown->raise();
}

void ContentScreen::prevPage()
{
    // A second tap while the first is being handled finds the screen closing.
    if (m_closing)
        return;
    m_closing = true;
    closing();
    if (m_view) {
        UIView::removeFromSuperview(m_view);
        m_view->hide();
    }
    deleteLater();
}
