// The app's own plugins: the parts that bring large libraries with them (the
// web engine, the media engine) are shared libraries that the app loads the
// first time they are needed, so that a launch that needs neither never maps
// them. They sit in "plugins" beside the program's folder (build/app,
// build/tests and build/bench all have build/plugins there); a packaged app or
// a test may name their folder with BRINDLE_PLUGIN_DIR, which is then the only
// place looked in (a folder without the plugin means no such part).
#pragma once

#include <QString>

class QObject;

class AppPlugins {
public:
    // The root object of the plugin file `fileName` ("libbrindle_media.so"),
    // loaded on the first call; null, with `error` saying why, when it cannot be.
    static QObject* instance(const QString& fileName, QString& error);
};
