#pragma once

#include <QApplication>

// The QApplication of a benchmark program that shows widgets: offscreen unless
// QT_QPA_PLATFORM names another platform, so that runs need no display.
class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int& argc, char** argv);

private:
    // Chooses the platform before the base class reads it; passes argc through.
    static int& offscreenUnlessSet(int& argc);
};
