#include "PageFixture.h"

#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikPageProvider.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/LanguageManager.h"
#include "foundation/MobileSettings.h"
#include "foundation/Theme.h"
#include "foundation/ZeltoUtils.h"
#include "gen/DesignFilesGenerator.h"
#include "gen/PortalDbGenerator.h"
#include "pages/PageHolderRegistry.h"
#include "pages/PageHost.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformPaths.h"
#include "platform/UITextView.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

void resetDesign()
{
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::resetForTesting();
    LanguageManager::resetForTesting();
}

} // namespace

void PageTest::SetUp()
{
    ASSERT_TRUE(folder.isValid() && resources.isValid() && documents.isValid());
    ZeltoUtils::resetForTesting();
    NorvikModuleRuntime::reset();
    DeviceInfo::instance().reset();
    PlatformPaths::instance().setResourcesDir(resources.path());
    PlatformPaths::instance().setDocumentsDir(documents.path());
    resetDesign();
    const QString store = folder.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(store);
    DatabaseHelper::setStorePath(store);

    auto settings = MobileSettings::init();
    Theme theme;
    theme.set_MenuBackColorHi(0x2E5E8C);
    theme.set_TitleColor(0xFFFFFF);
    settings->setDefaultTheme(theme);
    MobileSettings::setInstance(std::move(settings));

    installImage(QStringLiteral("master_list_back.jpg"), solidImage(QSize(320, 480), QColor(0xF2, 0xEE, 0xE3)));
    installImage(QStringLiteral("master_list_header.png"), solidImage(QSize(320, 50), QColor(0x2E, 0x5E, 0x8C)));

    host = std::make_unique<PageHostWindow>(QSize(320, 480));
    host->show();
    PageHost::setHostViewProvider([this] { return host ? host->contentView() : nullptr; });
    ProfileMaker::setPageHostFrameProvider([this] { return host ? QRectF(host->contentView()->geometry()) : QRectF(); });
    PageHolderRegistry::registerAll();

    item = MobileServiceItem::create();
    item->setServerID(88);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
}

void PageTest::TearDown()
{
    closeMessages();
    NorvikModuleRuntime::reset();
    NorvikPageHolderFactory::unregisterAll();
    PageHost::setHostViewProvider(nullptr);
    ProfileMaker::setPageHostFrameProvider(nullptr);
    host.reset();
    item.reset();
    MobileSettings::resetInstance();
    resetDesign();
    ZeltoUtils::resetForTesting();
    DeviceInfo::instance().reset();
    PlatformPaths::instance().reset();
}

void PageTest::load(const QString& workflow, const QString& pages, const QByteArray& data)
{
    item->setDataSContent(data);
    NorvikModuleRuntime::createObjects(item.get(), workflow, pages, QStringLiteral(""));
}

void PageTest::start(const QString& workflow, const QString& pages, const QByteArray& data)
{
    load(workflow, pages, data);
    try {
        engine().runState(0, nullptr);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "state 0 failed: " << error.what();
        NorvikCommandRunner::reportFailure();
    }
}

QString PageTest::globalText(const QString& name) const
{
    const auto value = globals() ? globals()->getVariable(name) : nullptr;
    return value ? value->getStringValue() : QStringLiteral("<missing>");
}

QList<Portlet2*> PageTest::shownPages() const
{
    QList<Portlet2*> pages;
    if (auto* provider = NorvikModuleRuntime::pageProvider(item.get())) {
        for (const auto& page : provider->getShowedListPages()) {
            if (auto* portlet = qobject_cast<Portlet2*>(page.data()))
                pages.append(portlet);
        }
    }
    return pages;
}

Portlet2* PageTest::frontPage() const
{
    const auto pages = shownPages();
    return pages.isEmpty() ? nullptr : pages.first();
}

QList<int> PageTest::toolbarIds(Portlet2* page)
{
    QList<int> ids;
    if (page && page->toolbar()) {
        for (const auto& barItem : page->toolbar()->items())
            ids.append(barItem->tag());
    }
    return ids;
}

bool PageTest::tapToolbar(Portlet2* page, int commandId)
{
    const QList<int> ids = toolbarIds(page);
    const int index = int(ids.indexOf(commandId));
    if (index < 0)
        return false;
    QPushButton* button = page->toolbar()->buttonAt(index);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QStringList PageTest::messages()
{
    QStringList texts;
    for (auto* alert : AlertView::visibleAlerts())
        texts.append(alert->message());
    return texts;
}

int PageTest::failureMessages()
{
    return int(messages().count(NorvikCommandRunner::kFailureMessage));
}

void PageTest::closeMessages()
{
    for (auto* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
}

void PageTest::installResource(const QString& fileName, const QByteArray& bytes)
{
    QFile file(resources.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void PageTest::installImage(const QString& fileName, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = fileName.endsWith(QLatin1String(".jpg"));
    image.save(&buffer, jpeg ? "JPEG" : "PNG");
    installResource(fileName, bytes);
}

void PageTest::installDesign(const QString& profilesXml, const QString& stylesXml)
{
    installResource(QStringLiteral("profiletest.x"), buildDesignFile(profilesXml));
    installResource(QStringLiteral("styletest.x"), buildDesignFile(stylesXml));
    resetDesign();
}

void PageTest::installLanguages(const LanguageTableSource& table)
{
    installResource(QStringLiteral("L.bin"), buildLanguageTable(table));
    LanguageManager::resetForTesting();
}

QImage PageTest::solidImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.darker(150));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

int PageTest::textInkHeight(const UITextView& shown)
{
    UITextView twin;
    twin.setTextFont(shown.textFont());
    twin.setTextAlignment(shown.textAlignment());
    twin.setText(shown.text());
    twin.setFrame(QRectF(0, 0, shown.frame().width(), 4 * shown.frame().height() + 200));
    QImage drawn(twin.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    twin.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = drawn.height() - 1; y >= 0; --y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != QColor(Qt::white).rgb())
                return y + 1;
        }
    }
    return 0;
}

void PageTest::savePicture(const QString& name) const
{
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/pages-pictures");
    QDir().mkpath(pictures);
    host->grab().save(pictures + QLatin1Char('/') + name + QStringLiteral(".png"));
}
