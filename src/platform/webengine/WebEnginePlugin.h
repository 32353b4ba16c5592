// The web engine behind WebView, built as a plugin so that the app maps Qt
// WebEngine (and the Qt Quick and GL stack beneath it) only once a web page
// is opened. Each page is a QWebEngineView with a page that asks the app's
// navigation policy about every navigation.
#pragma once

#include "platform/WebEngineFactory.h"

#include <QObject>

class WebEnginePlugin : public QObject, public WebEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindleWebEngineFactory_iid)
    Q_INTERFACES(WebEngineFactory)
public:
    WebEnginePage* createPage(QWidget* parent) override;
};
