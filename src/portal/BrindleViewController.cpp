#include "portal/BrindleViewController.h"

#include "content/PrayTimes.h"
#include "foundation/Clock.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/DateUtils.h"
#include "foundation/GroupItem.h"
#include "foundation/HalvetIslamicDate.h"
#include "foundation/HomeScreenHook.h"
#include "foundation/MobileSettings.h"
#include "foundation/PersianCalendar.h"
#include "foundation/StoreConnection.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHost.h"
#include "platform/DeviceInfo.h"
#include "platform/ImageDecoder.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/CaledarPageViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "portal/Services.h"
#include "portal/ServicesListPage.h"
#include "portal/ServicesListTableView.h"
#include "toolkit/ProfileMaker.h"

#if __has_include("portal/ZeltoMembership.h")
#include "portal/ZeltoMembership.h"
#define BRINDLE_HAS_MEMBERSHIP 1
#endif

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

QPointer<PortalViewController> s_pageHost;
QPointer<BrindleViewController> s_realInstance;

// Today's dates, computed when the home screen loads and when the day turns.
struct TodaysDates {
    Date jalali;
    Date gregorian;
    Date hijri;
    DateUtils names;
};
TodaysDates s_today;

const QStringList kPrayerCaptions = {
    QStringLiteral("اذان صبح"), QStringLiteral("طلوع آفتاب"), QStringLiteral("اذان ظهر"), QStringLiteral("اذان مغرب")};

QColor argbColor(uint32_t argb, QColor fallback)
{
    return argb ? QColor::fromRgb(argb & 0xFFFFFF) : fallback;
}

// The interface files were drawn for a 320 x 460 view; a tablet stretches them.
QRectF scaled(double x, double y, double w, double h, const QSizeF& view)
{
    const double sx = view.width() / 320.0;
    const double sy = view.height() / 460.0;
    return QRectF(x * sx, y * sy, w * sx, h * sy);
}

// A label as tall as its text's lines in its font (ascent and descent): the
// app font's tall letters and the dots below them are never cut off. The
// label keeps its top and grows downwards.
void fitHeightToText(UITextView* label)
{
    if (!label)
        return;
    const QRectF frame = label->frame();
    const qreal needed = std::ceil(label->sizeThatFits(frame.size()).height());
    if (needed > frame.height())
        label->setFrame(QRectF(frame.x(), frame.y(), frame.width(), needed));
}

// The groups that list a service, or nothing when the store cannot tell: a
// store that cannot be read, or one that takes no write and lists no service
// (the launch could not seed it: the shipped store before its first open, in
// a folder that takes no file). No group is hidden then, so that the user who
// mends the folder has a group to tap.
std::optional<QSet<int>> groupsListingAService()
{
    std::optional<QSet<int>> listed = DatabaseHelper().groupsWithServices();
    if (listed && listed->isEmpty() && StoreConnection::access() != StoreConnection::Access::ReadWrite)
        return std::nullopt;
    return listed;
}

} // namespace

QString BrindleViewController::nibNameFor(int menuType, bool ipad)
{
    QString name = menuType == Menu::MENU_TYPE_LIBRARY ? QStringLiteral("BrindleViewController-type-1")
                                                       : QStringLiteral("BrindleViewController-type-0");
    if (ipad)
        name += QStringLiteral("~ipad");
    return name;
}

BrindleViewController::BrindleViewController(const QString& nibName)
    : PortalViewController(nibName)
{
}

BrindleViewController::~BrindleViewController()
{
    if (m_armView && !m_armView->parentWidget())
        delete m_armView.data();
}

PortalViewController* BrindleViewController::getInstance()
{
    return s_pageHost.data();
}

void BrindleViewController::setInstance(PortalViewController* host)
{
    s_pageHost = host;
}

BrindleViewController* BrindleViewController::getRealInstance()
{
    return s_realInstance.data();
}

QWidget* BrindleViewController::shownHostView()
{
    PortalViewController* host = getInstance();
    if (host && host->view()->parentWidget() && !host->view()->isHidden())
        return host->view();
    if (BrindleViewController* home = getRealInstance())
        return home->view();
    return host ? host->view() : nullptr;
}

void BrindleViewController::resetForTesting()
{
    s_pageHost = nullptr;
    s_realInstance = nullptr;
    NewServices::resetForTesting();
    Services::reset();
    HomeScreenHook::setRefreshGroupItemsButtons(nullptr);
    PageHost::setHostViewProvider(nullptr);
    ProfileMaker::setPageHostFrameProvider(nullptr);
}

int BrindleViewController::menuType() const
{
    const auto& menu = MobileSettings::getInstance().defaultMenu();
    return menu ? menu->_MenuType() : Menu()._MenuType();
}

bool BrindleViewController::isLibraryLayout() const
{
    return menuType() == Menu::MENU_TYPE_LIBRARY;
}

// The layout of "BrindleViewController-type-0" / "-type-1": a 320 x 460 view
// (the status bar above it), drawn again for the tablet's "~ipad" files.
void BrindleViewController::loadView()
{
    const QRectF screen = DeviceInfo::instance().screenBounds();
    auto* root = new UIView();
    root->setFrame(QRectF(0, 0, screen.width(), screen.height() - 20));
    setView(root);
    buildLayout();
}

UITextView* BrindleViewController::addLabel(const QRectF& frame, int fontSize, Qt::Alignment alignment)
{
    auto* label = new UITextView(view());
    label->setFrame(frame);
    label->setTextFont(PersianFonts::byekan(fontSize));
    label->setTextAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void BrindleViewController::buildLayout()
{
    UIView* root = view();
    const QSizeF size = root->frame().size();
    const bool library = nibName().startsWith(QStringLiteral("BrindleViewController-type-1"));
    const double fontScale = ZeltoUtils::ipadFontScale();
    const auto& settings = MobileSettings::getInstance();
    const std::optional<Menu>& menu = settings.defaultMenu();
    const std::optional<Theme>& theme = settings.defaultTheme();

    const QImage background = ProfileMaker::bundleImage(QStringLiteral("home_back.jpg"));
    if (!background.isNull())
        root->setLayerContents(background);
    else
        root->setBackgroundColor(theme ? ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorLow() & 0xFFFFFF))
                                       : QColor(0x0E, 0x8A, 0x96));

    auto* title = addLabel(scaled(0, 2, 320, 34, size), int(20 * fontScale), Qt::AlignHCenter);
    title->setText(menu ? menu->_MenuTitle() : QString());
    fitHeightToText(title);
    title->setTextColor(Qt::white);

    m_armView = new UIImageView(root);
    m_armView->setImage(ProfileMaker::bundleImage(QStringLiteral("arm.png")));
    // In the library layout the emblem stands left of the Jalali date and ends
    // above the Gregorian date beneath it.
    m_armView->setFrame(library ? scaled(4, 34, 44, 44, size) : scaled(120, 34, 80, 72, size));

    // The library layout keeps the dates and times short to leave room for the shelf.
    const double dateTop = library ? 30 : 108;
    m_tarikheShamsi = addLabel(scaled(0, dateTop, 320, 50, size), 35, Qt::AlignHCenter);
    if (library) {
        m_tarikheGhamari = addLabel(scaled(160, dateTop + 46, 160, 34, size), 23, Qt::AlignHCenter);
        m_tarikheMiladi = addLabel(scaled(0, dateTop + 50, 160, 30, size), int(18 * fontScale), Qt::AlignHCenter);
    } else {
        m_tarikheGhamari = addLabel(scaled(0, dateTop + 46, 320, 34, size), 23, Qt::AlignHCenter);
        m_tarikheMiladi = addLabel(scaled(0, dateTop + 80, 320, 28, size), int(18 * fontScale), Qt::AlignHCenter);
    }
    m_tarikheShamsi->setTextColor(argbColor(menu ? menu->_FirstDateColor() : 0, Qt::white));
    m_tarikheGhamari->setTextColor(argbColor(menu ? menu->_GhamariDateColor() : 0, Qt::white));
    m_tarikheMiladi->setTextColor(argbColor(menu ? menu->_DateTimeColors() : 0, Qt::white));

    m_calendarButton = new UIButton(root);
    m_calendarButton->setFrame(scaled(40, dateTop, 240, library ? 80 : 108, size));
    m_calendarButton->addTarget([this](UIButton*) { gotoCalendarPage(); }, UIButton::Event::TouchUpInside);

    // Four prayer columns, the dawn call at the right.
    const double prayerTop = dateTop + (library ? 80 : 112);
    UITextView** times[] = {&m_azaneSobh, &m_tolueAftab, &m_azaneZohr, &m_azaneMaghreb};
    for (int i = 0; i < 4; ++i) {
        const double x = 240 - i * 80;
        auto* caption = addLabel(scaled(x, prayerTop, 80, 22, size), int(14 * fontScale), Qt::AlignHCenter);
        caption->setText(kPrayerCaptions.at(i));
        fitHeightToText(caption);
        caption->setTextColor(argbColor(menu ? menu->_DateTimeColors() : 0, Qt::white));
        *times[i] = addLabel(scaled(x, prayerTop + 20, 80, 30, size), 20, Qt::AlignHCenter);
        (*times[i])->setTextColor(argbColor(menu ? menu->_DateTimeColors() : 0, Qt::white));
    }

    if (library) {
        m_scrollViewServices = new UIScrollView(root);
        m_scrollViewServices->setFrame(scaled(0, 160, 320, 210, size));
    }
    m_nameOfService = addLabel(scaled(0, library ? 190 : 290, 320, 34, size), int(20 * fontScale), Qt::AlignHCenter);
    m_nameOfService->setTextColor(Qt::white);

    m_scrollViewDesk = new UIScrollView(root);
    const double deskHeight = ZeltoUtils::isIpad() ? 210 : 80;
    m_scrollViewDesk->setFrame(QRectF(0, size.height() - deskHeight - 10, size.width(), deskHeight + 10));
    // The shelf ends where the group strip begins: its lowest icons never run under the strip.
    if (m_scrollViewServices) {
        const QRectF shelf = m_scrollViewServices->frame();
        const qreal bottom = std::min(shelf.bottom(), m_scrollViewDesk->frame().top());
        m_scrollViewServices->setFrame(QRectF(shelf.x(), shelf.y(), shelf.width(), bottom - shelf.y()));
    }
}

void BrindleViewController::viewDidLoad()
{
    s_realInstance = this;
    MobileSettings::getInstance();
    PortalViewController::viewDidLoad();
    s_pageHost = this;
    HomeScreenHook::setRefreshGroupItemsButtons([] {
        if (auto* home = getRealInstance())
            home->refreshGroupItemsButtons();
    });
    PageHost::setHostViewProvider([]() -> QWidget* {
        PortalViewController* host = getInstance();
        return host ? host->view() : nullptr;
    });
    ProfileMaker::setPageHostFrameProvider([] {
        PortalViewController* host = getInstance();
        return host ? host->view()->frame() : DeviceInfo::instance().screenBounds();
    });

    m_widthOfButtons = int(ZeltoUtils::ipadScale() * 55);
    m_spaceWidthOfButtons = int(ZeltoUtils::ipadScale() * 20);
    addGroupItemsButtons();
    m_scrollViewDesk->setScrollEnabled(true);
    // Groups past the right edge are not lost from sight: the strip shows there is more.
    m_scrollViewDesk->setShowsOverflowHint(true);
    initDate();
    setDate();
    setOwghatSharee();
    followTheDay();
    showMemberShipService();
    if (isLibraryLayout()) {
        addServicesListTableView();
        const QString title = QStringLiteral("اطلاع‌رسانی");
        gotoServiceListPageNumber(1, title);
        m_nameOfService->setText(title);
    }
    checkForUpdate();
    showMembershipGate();
}

void BrindleViewController::showMembershipGate()
{
#ifdef BRINDLE_HAS_MEMBERSHIP
    const MobileSettings& settings = MobileSettings::getInstance();
    // A store that could not be read does not make a signed-up user new.
    if (settings.programType() != 0 || settings.activate() || !settings.activateKnown()
        || ZeltoMembership::isFromMembership())
        return;
    auto* membership = new ZeltoMembership(QStringLiteral("Membership"), this);
    UIView* over = membership->view();
    over->setParent(view());
    over->setFrame(view()->bounds());
    over->show();
    over->raise();
#endif
}

void BrindleViewController::addGroupItemsButtons()
{
    // A group without a service would open nothing: it has no button.
    const std::optional<QSet<int>> listed = groupsListingAService();
    QList<GroupItem> groups;
    for (const GroupItem& group : GroupItem::list()) {
        if (!listed || listed->contains(group._GroupId()))
            groups.append(group);
    }
    const int n = int(groups.size());
    m_groupItemButtons.clear();
    m_groupItemButtons.reserve(n);
    const bool tallDesk = DeviceInfo::instance().screenBounds().size() == QSizeF(768, 1024);
    m_scrollViewDesk->setContentSize(QSizeF(n * (m_widthOfButtons + m_spaceWidthOfButtons), tallDesk ? 210.0 : 80.0));
    int baseline = ZeltoUtils::isIpad() ? int(ZeltoUtils::ipadScale() * 80) : 80;
    if (isLibraryLayout())
        baseline -= 10;
    for (int i = 0; i < n; ++i) {
        const GroupItem& group = groups.at(i);
        auto* button = new UIButton();
        button->setAccessibleName(group._Title());
        button->setToolTip(group._Title());
        button->setTag(group._GroupId());
        QString imageName = QStringLiteral("i%1.png").arg(group._GroupId());
        if (group._GroupId() == GroupItem::_ExitId())
            imageName = QStringLiteral("ie.png");
        else if (group._GroupId() == GroupItem::_UpdateId())
            imageName = QStringLiteral("iu.png");
        QImage image;
        if (!group._Base64Icon().isEmpty()) {
            image = ImageDecoder::fromData(group._Base64Icon());
        } else {
            image = ProfileMaker::bundleImage(imageName);
            if (image.isNull())
                image = ProfileMaker::bundleImage(QStringLiteral("iu.png"));
        }
        auto* imageView = new UIImageView(button);
        imageView->setImage(image);
        imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->addTarget([this](UIButton* sender) { gotoServiceListPage(sender); }, UIButton::Event::TouchUpInside);
        const int h = image.isNull() || image.width() == 0 ? 0 : int(m_widthOfButtons * double(image.height()) / image.width());
        button->setFrame(QRectF(m_spaceWidthOfButtons + i * (m_widthOfButtons + m_spaceWidthOfButtons), baseline - h,
            m_widthOfButtons, h));
        imageView->setFrame(button->bounds());
        m_groupItemButtons.insert(i, button);
        m_scrollViewDesk->addSubview(button);
        button->show();
    }
}

void BrindleViewController::removeGroupItemsButtons()
{
    for (QWidget* child : m_scrollViewDesk->subviews())
        delete child;
    m_groupItemButtons.clear();
}

void BrindleViewController::refreshGroupItemsButtons()
{
    removeGroupItemsButtons();
    addGroupItemsButtons();
}

void BrindleViewController::followTheDay()
{
    // The day is looked at once it has surely turned, and the wait starts
    // again if it has not.
    if (!m_dayTimer) {
        m_dayTimer = new QTimer(this);
        m_dayTimer->setSingleShot(true);
        connect(m_dayTimer, &QTimer::timeout, this, [this] {
            if (Clock::today() != m_shownDay) {
                initDate();
                setDate();
                setOwghatSharee();
            }
            followTheDay();
        });
    }
    m_dayTimer->start(Clock::msecsToNextDayCheck());
}

void BrindleViewController::initDate()
{
    PersianCalendar::initialize();
    s_today.jalali = PersianCalendar::getToday();
    s_today.names = DateUtils();
    s_today.names.initial();
    const QDate now = Clock::today();
    m_shownDay = now;
    s_today.gregorian = Date(now.year(), now.month(), now.day());
    s_today.hijri = HalvetIslamicDate::jalaliToIslamic(s_today.jalali);
}

void BrindleViewController::setDate()
{
    const double fontScale = ZeltoUtils::ipadFontScale();
    m_tarikheShamsi->setText(s_today.jalali.description());
    m_tarikheShamsi->setTextFont(PersianFonts::byekan(int(35 * fontScale)));
    const Date& g = s_today.gregorian;
    // The Gregorian month by its Persian name, as every other text of the screen.
    m_tarikheMiladi->setText(QStringLiteral("%1 %2 %3")
                                 .arg(g.day())
                                 .arg(s_today.names.gMonths().value(g.month() - 1), g.year99()));
    const Date& h = s_today.hijri;
    m_tarikheGhamari->setText(
        QStringLiteral("%1 %2 %3").arg(h.day()).arg(s_today.names.iMonths().value(h.month() - 1), h.year99()));
    m_tarikheGhamari->setTextFont(PersianFonts::byekan(int(23 * fontScale)));
    for (UITextView* label : {m_tarikheShamsi, m_tarikheGhamari, m_tarikheMiladi})
        fitHeightToText(label);
}

void BrindleViewController::setOwghatSharee()
{
    const PrayTimes table;
    const std::optional<PrayTime> today = table.getTimes(s_today.jalali);
    const int fontSize = int(20 * ZeltoUtils::ipadFontScale());
    const std::pair<UITextView*, const ZeltoTime*> labels[] = {
        {m_azaneSobh, today ? &today->time1() : nullptr},
        {m_tolueAftab, today ? &today->time2() : nullptr},
        {m_azaneZohr, today ? &today->time3() : nullptr},
        {m_azaneMaghreb, today ? &today->time5() : nullptr},
    };
    for (const auto& [label, time] : labels) {
        label->setTextFont(PersianFonts::byekan(fontSize));
        label->setText(time ? time->description() : QString());
        fitHeightToText(label);
    }
}

void BrindleViewController::showMemberShipService()
{
    const int id = MobileSettings::getInstance().defaultModule();
    if (id < 1)
        return;
    const PlatformPaths& paths = PlatformPaths::instance();
    auto bundlePath = [&](const char* prefix) {
        const QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(id);
        const QString path = paths.pathForResource(name, QStringLiteral("x"));
        return path.isNull() ? name + QStringLiteral(".x") : path;
    };
    MobileServiceItemPtr item = MobileServiceItem::create();
    item->setServerID(id);
    item->setContentType(MobileServiceItem::SERVICE_INTERNAL);
    item->setDescription(QStringLiteral("عضویت"));
    item->setType(1);
    item->setDataCPath(bundlePath("d"));
    item->setPageContent(bundlePath("p"));
    item->setWorkflowContent(bundlePath("w"));
    s_pageHost = this;
    m_memberShipService = MobileServiceRunner::listRecord(item);
    MobileServiceRunner::showService(m_memberShipService);
}

void BrindleViewController::checkForUpdate()
{
    // The request is made from the loop, after the home screen is on show.
    QTimer::singleShot(0, this, [this] {
        NewServices::startSilentCheck(this);
        // An install whose groups list never came left its service without a
        // button: the list is asked for again.
        if (NewServices::groupsMissing())
            NewServices::refreshGroups();
    });
}

void BrindleViewController::gotoCalendarPage()
{
    auto* page = new CaledarPageViewController(this);
    view()->addSubview(page->view());
    presentModalViewController(page, true);
}

void BrindleViewController::gotoServiceListPage(UIButton* button)
{
    if (!button)
        return;
    // Taken first: a store found now rebuilds the group buttons, this one too.
    const int groupId = button->tag();
    const QString title = button->accessibleName();
    m_nameOfService->setText(title);
    // The Documents folder or the store may have been mended since the
    // launch. Without a store still, or with one that could not be seeded, no
    // group lists a service: the tap says why rather than doing nothing.
    const StoreConnection::Access access = DatabaseHelper::lookAgainAtStore();
    if (access == StoreConnection::Access::None || !groupsListingAService()) {
        DatabaseHelper::tellStoreTrouble();
        return;
    }
    gotoServiceListPageNumber(groupId, title);
}

void BrindleViewController::gotoServiceListPageNumber(int groupId, const QString& title)
{
    const int type = menuType();
    if (type == Menu::MENU_TYPE_DOWN || type == Menu::MENU_TYPE_SIMPLE || groupId == GroupItem::_UpdateId()) {
        const QList<MobileServiceItemPtr> services = Services::setServices(groupId);
        if (services.size() == 1) {
            s_pageHost = this;
            MobileServiceRunner::showService(services.first());
            return;
        }
        if (services.size() < 2)
            return;
        // The list screens before this one may still be the page host of a
        // finished service; they go once the new one takes over.
        for (auto* previous : findChildren<OldServicesListPage*>(QString(), Qt::FindDirectChildrenOnly))
            previous->deleteLater();
        auto* list = new OldServicesListPage(QStringLiteral("ServicesListPage"), this);
        list->setServices(services);
        list->setShowPlace(groupId);
        list->setTitle(title);
        s_pageHost = list;
        presentModalViewController(list, true);
        return;
    }
    if (type != Menu::MENU_TYPE_LIBRARY)
        return;
    if (m_servicesListPage)
        m_servicesListPage->deleteLater();
    auto* page = new ServicesListPage(QStringLiteral("ServicesListPage"), this);
    s_pageHost = this;
    page->setShowPlace(groupId);
    m_servicesListPage = page;
    page->initialize();
    initServicesList(page);
}

void BrindleViewController::addServicesListTableView()
{
    m_scrollViewServices->setScrollEnabled(true);
    const QRectF frame = ZeltoUtils::isIpad() ? QRectF(30, 157, 738, 100) : QRectF(0, 70, 320, 100);
    m_servicesListTableView = new ServicesListTableView(frame);
    m_scrollViewServices->addSubview(m_servicesListTableView);
    m_servicesListTableView->show();
}

void BrindleViewController::initServicesList(ServicesListPage* listPage)
{
    if (!listPage || !m_servicesListTableView)
        return;
    const int n = listPage->countOfServices();
    const int height = int(ZeltoUtils::ipadScale() * 90 * (n / 2 + n % 2) + 30.0);
    const QRectF f = m_servicesListTableView->frame();
    m_servicesListTableView->setFrame(QRectF(f.x(), f.y(), f.width(), height));
    m_scrollViewServices->setContentSize(QSizeF(ZeltoUtils::isIpad() ? 768 : 320, height + 80));
    if (n >= 5) {
        m_scrollViewServices->setContentOffset(QPointF(0, height / 2));
        QTimer::singleShot(600, this, &BrindleViewController::setContentOffsetToTop);
    }
    m_servicesListTableView->setPage(listPage);
    m_servicesListTableView->reloadData();
    listPage->setTableView(m_servicesListTableView);
}

void BrindleViewController::setContentOffsetToTop()
{
    if (m_scrollViewServices)
        m_scrollViewServices->setContentOffset(QPointF(0, 0));
}

bool BrindleViewController::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    showArm(orientation);
    if (MobileSettings::getInstance().rotationMode())
        return orientation != DeviceOrientation::PortraitUpsideDown;
    return orientation == DeviceOrientation::Portrait;
}

void BrindleViewController::willRotateToInterfaceOrientation(DeviceOrientation orientation)
{
    showArm(orientation);
}

void BrindleViewController::showArm(DeviceOrientation orientation)
{
    if (!m_armView)
        return;
    if (orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight) {
        UIView::removeFromSuperview(m_armView);
        return;
    }
    if (orientation != DeviceOrientation::Portrait)
        return;
    UIView* root = view();
    if (m_armView->parentWidget() == root)
        return;
    m_armView->setParent(root);
    const QList<QWidget*> below = root->subviews();
    if (below.size() > 1)
        m_armView->stackUnder(below.at(1));
    m_armView->show();
}
