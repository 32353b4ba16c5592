#include "OffscreenApplication.h"

OffscreenApplication::OffscreenApplication(int& argc, char** argv)
    : QApplication(offscreenUnlessSet(argc), argv)
{
}

int& OffscreenApplication::offscreenUnlessSet(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}
