#include "ContentScreenFixture.h"

#include "foundation/MobileSettings.h"
#include "foundation/Theme.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHost.h"
#include "pages/UITableView.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformPaths.h"
#include "platform/UIButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

void ContentScreenTest::SetUp()
{
    ZeltoUtils::resetForTesting();
    DeviceInfo::instance().reset();
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    auto settings = MobileSettings::init();
    Theme theme;
    theme.set_MenuBackColorHi(0x0B6E79);
    theme.set_TitleColor(0xFFFFFF);
    theme.set_ListTextColor(0x123040);
    theme.set_ListBackColor(0xFFFFFF);
    settings->setDefaultTheme(theme);
    MobileSettings::setInstance(std::move(settings));
    host = std::make_unique<PageHostWindow>(QSize(320, 480));
    host->show();
    PageHost::setHostViewProvider([this] { return host ? host->contentView() : nullptr; });
}

void ContentScreenTest::TearDown()
{
    PageHost::setHostViewProvider(nullptr);
    host.reset();
    flushDeletes();
    MobileSettings::resetInstance();
    ZeltoUtils::resetForTesting();
    DeviceInfo::instance().reset();
    PlatformPaths::instance().reset();
}

void ContentScreenTest::useFixtureResources()
{
    ASSERT_TRUE(fixtures.isValid());
    PlatformPaths::instance().setResourcesDir(fixtures.path());
}

void ContentScreenTest::installResource(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fixtures.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void ContentScreenTest::tap(QWidget* widget)
{
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ContentScreenTest::tapBack(ContentScreen* screen)
{
    ASSERT_TRUE(screen);
    tap(screen->backButton());
    flushDeletes();
}

void ContentScreenTest::tapRow(UITableView* table, int row)
{
    ASSERT_TRUE(table);
    table->scrollToRow(row);
    UITableViewCell* cell = table->cellForRowAtIndexPath(row);
    ASSERT_TRUE(cell) << "row " << row << " is not on screen";
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
}

void ContentScreenTest::typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

void ContentScreenTest::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ContentScreenTest::savePicture(const QString& name) const
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/content-pictures");
    QDir().mkpath(folder);
    host->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
