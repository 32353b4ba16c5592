#include "pages/Portlet2.h"

#include "foundation/LM.h"
#include "foundation/LanguageManager.h"
#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/PageHost.h"
#include "pages/UITableView.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "toolkit/LayoutParams.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLinearLayout.h"

#include <algorithm>
#include <exception>

namespace {

// The page's root view. It tells its page when it goes, so the page does not
// try to delete the view that is deleting it.
class PageRootView : public UIView {
public:
    explicit PageRootView(std::function<void()> onGoing)
        : UIView(UIView::kKind, nullptr)
        , m_onGoing(std::move(onGoing))
    {
    }
    ~PageRootView() override
    {
        if (m_onGoing)
            m_onGoing();
    }

private:
    std::function<void()> m_onGoing;
};

// A page fills its host: the screen's width and the host's height. The home
// view is the screen less the 20-point strip that the phone's status bar took;
// a page as tall as the screen would lose its bottom toolbar below the host.
QRectF pageArea()
{
    QRectF area = ZeltoUtils::getDynamicScreenSize();
    if (const QWidget* host = PageHost::hostView(); host && host->height() > 0)
        area.setHeight(std::min(area.height(), qreal(host->height())));
    return area;
}

// Whether a header profile was laid out into the header view.
bool holdsHeaderLayout(const UIScrollView& header)
{
    const QList<QWidget*> inHeader = header.subviews();
    return std::any_of(inHeader.begin(), inHeader.end(),
        [](const QWidget* view) { return qobject_cast<const ZeltoLinearLayout*>(view) != nullptr; });
}

bool isInside(const QObject* object, const QObject* ancestor)
{
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == ancestor)
            return true;
    }
    return false;
}

} // namespace

Portlet2::Portlet2(NorvikPageHolderBase* holder)
{
    if (holder)
        m_holder = holder->weak_from_this();
    m_view = new PageRootView([this] { m_view = nullptr; });
    setParent(m_view);
    buildOutlets();
}

Portlet2::~Portlet2()
{
    if (m_tbrMain && !m_tbrMain->parentWidget())
        delete m_tbrMain;
    if (!m_view)
        return;
    // Deleted on its own (not by its view): take the view with it.
    UIView* view = m_view;
    m_view = nullptr;
    setParent(nullptr);
    delete view;
}

void Portlet2::buildOutlets()
{
    const QRectF screen = pageArea();
    const qreal w = screen.width();
    const qreal h = screen.height();
    m_view->setFrame(QRectF(0, 0, w, h));

    m_headerImage = new UIImageView;
    m_headerImage->setFrame(QRectF(0, 0, w, kHeaderHeight));
    m_captionLabel = new UITextView;
    m_captionLabel->setFrame(QRectF(10, 12, w - 20, kHeaderHeight - 16));
    m_captionLabel->setTextAlignment(Qt::AlignHCenter);
    m_headerView = new UIScrollView;
    m_headerView->setFrame(QRectF(0, 0, w, kHeaderHeight));
    m_scvMain = new UIScrollView;
    m_scvMain->setFrame(QRectF(0, kHeaderHeight, w, h - kHeaderHeight - kToolbarHeight));
    m_footerView = new UIScrollView;
    m_footerView->setFrame(QRectF(0, h - kToolbarHeight, w, kFooterHeight));
    m_tbrMain = new UIToolbar;
    m_tbrMain->setFrame(QRectF(0, h - kToolbarHeight, w, kToolbarHeight));
    m_toolbarImage = new UIImageView;
    m_toolbarImage->setFrame(QRectF(0, 0, w, kToolbarHeight));
    m_toolbarImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tbrMain->addSubview(m_toolbarImage);
    m_toolbarImage->lower();

    for (QWidget* outlet : { static_cast<QWidget*>(m_headerImage), static_cast<QWidget*>(m_captionLabel),
             static_cast<QWidget*>(m_headerView), static_cast<QWidget*>(m_scvMain), static_cast<QWidget*>(m_footerView),
             static_cast<QWidget*>(m_tbrMain) })
        m_view->addSubview(outlet);
}

UIView* Portlet2::tbrMain() const
{
    return m_tbrMain;
}

void Portlet2::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    viewDidLoad();
}

void Portlet2::fillPageArea()
{
    const QRectF area = pageArea();
    m_view->setFrame(QRectF(0, 0, area.width(), area.height()));
}

void Portlet2::menuActions2(UIButton* sender)
{
    if (!sender)
        return;
    if (auto* pageHolder = holder())
        pageHolder->doCommand(sender->tag());
}

void Portlet2::menuActions2(BarButtonItem* sender)
{
    if (!sender)
        return;
    if (auto* pageHolder = holder())
        pageHolder->doCommand(sender->tag());
}

void Portlet2::menuActions(UIButton* sender)
{
    if (!sender || !m_menu)
        return;
    if (CommandPtr command = m_menu->getMenuItemById(sender->tag()))
        commandAction(command);
}

UIScrollView* Portlet2::initTheme()
{
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    if (theme)
        m_tbrMain->setTintColor(ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorHi())));
    if (ZeltoUtils::getTarget() == 1 && m_toolbarImage)
        m_toolbarImage->setImage(ProfileMaker::bundleImage(QStringLiteral("downToolbar.png")));
    m_headerImage->setImage(ProfileMaker::bundleImage(QStringLiteral("master_list_header.png")));
    m_scvMain->setScrollEnabled(true);

    m_captionLabel->setTextFont(PersianFonts::byekan(18));
    if (theme)
        m_captionLabel->setTextColor(ZeltoUtils::UIColorFromRGB(int(theme->_TitleColor())));
    showCaption();

    fillPageArea();

    if (auto* pageHolder = holder(); pageHolder && pageHolder->xmlPage()) {
        m_pageStyle = pageHolder->xmlPage()->getAttribute(QStringLiteral("pageStyle"));
        m_containerStyle = pageHolder->xmlPage()->getAttribute(QStringLiteral("containerStyle"));
    }
    applyPageStyle();
    if (m_profileMaker)
        m_profileMaker->renderProfiles(this);
    // A header of the page's own design carries its own texts; the caption
    // beside them would be drawn through wherever the header has no picture.
    m_captionLabel->setHidden(m_profileMaker && holdsHeaderLayout(*m_headerView));
    return m_scvMain;
}

void Portlet2::applyPageStyle()
{
    if (!m_pageStyle.isEmpty()) {
        if (const NorvikStylePtr style = NorvikStyleManager::getInstance().findStyle(m_pageStyle)) {
            const QRectF screen = ZeltoUtils::getScreenSize();
            LayoutParams params;
            ProfileMaker::setItemStyle(int(screen.width()), int(screen.height()), m_view, params, style.get());
            return;
        }
    }
    m_view->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));
}

void Portlet2::loadMenu()
{
    const bool noCommands = !m_menu || m_menu->rightMenu().isEmpty();
    if (noCommands && m_tbrMain->parentWidget()) {
        const qreal toolbarHeight = m_tbrMain->frame().height();
        UIView::removeFromSuperview(m_tbrMain);
        const QRectF footer = m_footerView->frame();
        if (footer.height() > 0)
            m_footerView->setFrame(footer.translated(0, toolbarHeight));
        const QRectF content = m_scvMain->frame();
        m_scvMain->setFrame(content.adjusted(0, 0, 0, toolbarHeight));
    }
    std::optional<QList<BarButtonItemPtr>> items;
    if (m_menu)
        items = m_menu->getMenuItems([](BarButtonItem* item) {
            if (auto* page = qobject_cast<Portlet2*>(item->target()))
                page->menuActions2(item);
        }, this);
    m_tbrMain->setItems(items.value_or(QList<BarButtonItemPtr>()));
}

AlertView* Portlet2::showMessageDialog(const QString& text)
{
    QString message = text;
    if (message.startsWith(LanguageManager::_RESURCE_START_STRING))
        message = LanguageManager::getInstance()->getKeyValue(message);
    return ZeltoUtils::showMessageDialog(message);
}

void Portlet2::setPageTitle(const QString& text)
{
    m_title = text;
    if (!text.isNull())
        setTitle(text);
    // A page shown again may come with a new caption.
    if (m_viewLoaded)
        showCaption();
}

void Portlet2::showCaption()
{
    // A page without a caption attribute has no title: its caption line stays empty.
    m_captionLabel->setText(m_title.isNull() ? QString() : StringUtils::arabicToPersianCharachters(m_title));
}

void Portlet2::addCommand(const CommandPtr& command, int)
{
    if (!m_menu)
        m_menu = std::make_unique<ActionBar>();
    m_menu->addRightMenu(command);
}

bool Portlet2::canAdd(const CommandPtr& command) const
{
    return !command || !StringUtils::areEqual(command->getTitle(), LM::getTitle(12));
}

void Portlet2::removeCommand(const CommandPtr& command, int right)
{
    if (!m_menu)
        m_menu = std::make_unique<ActionBar>();
    if (right != 0)
        m_menu->removeRightMenu(command);
    else
        m_menu->removeLeftMenu(command);
}

void Portlet2::clearLeftMenuItems()
{
    if (m_menu)
        m_menu->clearLeftMenu();
}

void Portlet2::clearRightMenuItems()
{
    if (m_menu)
        m_menu->clearRightMenu();
}

void Portlet2::addOptionsMenuItem()
{
    if (m_menu)
        m_menu->addOptionsMenuItem();
}

void Portlet2::setSubmitCommand(const CommandPtr& command)
{
    if (!m_menu)
        m_menu = std::make_unique<ActionBar>();
    m_menu->setSubmitCommand(command);
}

CommandPtr Portlet2::getSubmitCommand() const
{
    return m_menu ? m_menu->submitCommand() : nullptr;
}

void Portlet2::runHolderCommand(const CommandPtr& command) const
{
    if (auto* pageHolder = holder(); pageHolder && command)
        pageHolder->doCommand(command->getID());
}

void Portlet2::runSubmitCommand() const
{
    const CommandPtr submit = getSubmitCommand();
    if (submit && submit->getID() != -1)
        runHolderCommand(submit);
}

void Portlet2::loadRowsThenCommands(const std::function<void()>& buildRows)
{
    std::exception_ptr failure;
    try {
        buildRows();
    } catch (...) {
        failure = std::current_exception();
    }
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
    if (failure)
        std::rethrow_exception(failure);
}

QRectF Portlet2::rowTableFrame(const UIScrollView* content, double heightShortfall)
{
    const QRectF frame = content->frame();
    return QRectF(frame.x(), 0, frame.width(), frame.height() - heightShortfall);
}

void Portlet2::placeRowTable(UITableView* table, UIScrollView* content, UITableViewDataSource* dataSource,
    RowTableSizing sizing)
{
    table->setBackgroundColor(std::nullopt);
    table->setDataSource(dataSource);
    content->addSubview(table);
    if (sizing == RowTableSizing::FollowsContent)
        table->followSizeOf(content);
}

bool Portlet2::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) const
{
    if (orientation == DeviceOrientation::PortraitUpsideDown)
        return false;
    return MobileSettings::getInstance().rotationMode() != 0;
}

void Portlet2::setProfileMaker(std::unique_ptr<ProfileMaker> maker)
{
    m_profileMaker = std::move(maker);
}

void Portlet2::keepUntilPageGoes(QObject* object)
{
    if (!object || !m_view || isInside(object, m_view))
        return;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->hide();
        widget->setParent(m_view);
        return;
    }
    object->setParent(m_view);
}
