// A whole service as a downloaded one arrives: its workflow text, its pages
// text and its data-source definition bytes, separated by a zero byte, run
// from state 0 through the engine with the real page classes on an offscreen
// page host, as a tap on the service runs it. Timers and answers that are
// already due get their turn; then the service ends as "backToPortal" ends it.
//
// Nothing leaves the process: no store is there to save in, every network
// request is refused at once, and the table page has no web engine.
#include "support/FuzzTarget.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/MobileSettings.h"
#include "foundation/SoftManager.h"
#include "foundation/Theme.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHolderRegistry.h"
#include "pages/PageHost.h"
#include "pages/Portlet2.h"
#include "platform/AlertView.h"
#include "platform/PageHostWindow.h"
#include "platform/UIView.h"
#include "toolkit/ProfileMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

namespace {

struct Service {
    QString workflow;
    QString pages;
    QByteArray data;
};

Service serviceOf(const QByteArray& bytes)
{
    const qsizetype first = bytes.indexOf('\0');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\0', first + 1);
    Service service;
    service.workflow = QString::fromUtf8(first < 0 ? bytes : bytes.left(first));
    if (first >= 0)
        service.pages = QString::fromUtf8(second < 0 ? bytes.mid(first + 1) : bytes.mid(first + 1, second - first - 1));
    if (second >= 0)
        service.data = bytes.mid(second + 1);
    return service;
}

QByteArray inputOf(const Service& service)
{
    return service.workflow.toUtf8() + '\0' + service.pages.toUtf8() + '\0' + service.data;
}

// The sample set's pictures, design files and language table, but not its
// store: the services find what a launch gives them, and save nothing. The
// app only reads its resources, so links to the sample files stand in for
// copies of the thousands of them.
void installSampleResources()
{
    const QDir sample(QStringLiteral(BRINDLE_SAMPLE_DIR));
    for (const QString& name : sample.entryList(QDir::Files)) {
        if (name != QLatin1String("portalDB.sqlite"))
            QFile::link(sample.filePath(name), QDir(fuzz::resourcesDir()).filePath(name));
    }
}

// Made once and never destroyed: libFuzzer ends the process with exit(),
// after Qt's own statics are gone. The window counts as shown, so that pages
// and alerts are visible to the code that asks, but it never reaches a
// screen: nothing is laid out for a display or painted between inputs.
PageHostWindow& host()
{
    static PageHostWindow* const window = [] {
        installSampleResources();
        auto settings = MobileSettings::init();
        Theme theme;
        theme.set_MenuBackColorHi(0x2E5E8C);
        theme.set_TitleColor(0xFFFFFF);
        settings->setDefaultTheme(theme);
        MobileSettings::setInstance(std::move(settings));
        auto* made = new PageHostWindow(QSize(320, 480));
        made->setAttribute(Qt::WA_DontShowOnScreen);
        made->show();
        PageHost::setHostViewProvider([] { return host().contentView(); });
        ProfileMaker::setPageHostFrameProvider([] { return QRectF(host().contentView()->geometry()); });
        PageHolderRegistry::registerAll();
        return made;
    }();
    return *window;
}

// What "backToPortal" does: the service's pages leave the host and go.
void endService(MobileServiceItem& item)
{
    if (NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(&item)) {
        for (const auto& shown : provider->getShowedListPages()) {
            auto* page = qobject_cast<Portlet2*>(shown.data());
            if (page && page->view()) {
                UIView::removeFromSuperview(page->view());
                page->view()->deleteLater();
            }
        }
        provider->getShowedListPages().clear();
    }
    NorvikModuleRuntime::removeModule(&item);
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    ZeltoUtils::resetForTesting();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& workflowName : seeds.sampleFiles(QStringLiteral("w*.x"))) {
        const QString id = workflowName.mid(1).chopped(2);
        Service service;
        service.workflow = SoftManager::readEncodedString(seeds.sampleFile(workflowName));
        service.pages = SoftManager::readEncodedString(seeds.sampleFile(QStringLiteral("p%1.x").arg(id)));
        service.data = seeds.sampleFile(QStringLiteral("d%1.x").arg(id));
        seeds.add(QStringLiteral("service-") + id, inputOf(service));
    }
}

QList<QByteArray> fuzz::dictionary()
{
    QList<QByteArray> tokens = { "<", ">", "</", "/>", "=\"", "\"", QByteArray(1, '\0'), "$", "@", "\\n",
        "workflow", "globalVars", "workflowActions", "action", "showPage", "stateId=\"", "pageId=\"", "doCommand",
        "onSignals", "onCommands", "signal", "name=\"", "value=\"", "variable=\"", "expression=\"", "type=\"",
        "from=\"", "to=\"", "condition", "params", "outputParams", "pages", "generic", "commands", "command",
        "caption=\"", "id=\"", "returnCommandId=\"", "content", "item", "row", "field" };
    for (const char* command : { "call", "dataSourceCount", "dataSourceDelete", "dataSourceInsert",
             "dataSourceRowGetFieldValue", "dataSourceSelect", "dataSourceSelectRow", "dataSourceUpdate",
             "debugVariableValue", "for", "foreach", "goto", "gotoModule", "if", "pageCommand", "restore", "set",
             "setStringValue", "systemCommand", "while", "webRequestCall", "webRequestImageCall", "webServiceCall",
             "xmlConvertFromXMLString", "xmlGetChildCount", "xmlGetNode", "xmlGetNodeName", "xmlGetNodeValue",
             "xmlSetPath" })
        tokens.append(command);
    for (const auto& type : NorvikPageProvider::kPageTypes)
        tokens.append(type.typeName);
    for (const char* type : { "int", "string", "float", "boolean", "datasource", "datasourceRow", "xml" })
        tokens.append(type);
    return tokens;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host();
    const Service service = serviceOf(fuzz::bytesOf(data, size));
    const auto item = MobileServiceItem::create();
    item->setServerID(88);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    item->setWorkflowContent(service.workflow);
    item->setPageContent(service.pages);
    item->setDataSContent(service.data);
    item->setDataCPath(QStringLiteral(""));
    NorvikModuleRuntime::showService(item.get());
    QCoreApplication::processEvents();
    endService(*item);
    return 0;
}
