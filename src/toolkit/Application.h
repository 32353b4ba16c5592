// Class-level platform switches of the framework, and the quit confirmation:
// a question with a cancel and a confirm button, the confirm button ending the
// app at once, unless changes that are not yet in the store hold it back
// (QuitGuard).
#pragma once

#include <functional>

class AlertView;

class Application {
public:
    static inline const char* const kQuitMessage = "برای خروج اطمینان دارید؟";
    static inline const char* const kCancelTitle = "انصراف";
    static inline const char* const kConfirmTitle = "تایید";

    static bool isAndroid() { return false; }
    static void* instance() { return nullptr; }
    static void* getPortlet() { return nullptr; }
    static bool hasLowMemory() { return false; }
    static bool touchScreenPhone() { return false; }
    static bool paused() { return false; }
    static void* tgu() { return nullptr; }
    static void setInstance(void*) {}
    static void setIsAndroid(bool) {}
    static void setHasLowMemory(bool) {}
    static void setTouchScreenPhone(bool) {}
    static void setPaused(bool) {}
    static void setTgu(void*) {}
    static void hide() {}
    static void unhide() {}
    static void showOtherForm() {}
    static void showZeltoForm() {}
    static void platformRequest() {}

    // Shows the quit confirmation and returns at once.
    static AlertView* quitApp();
    // The confirmation's answer: index 0 (cancel) does nothing, any other ends
    // the app once QuitGuard lets it.
    static void alertView(AlertView* alert, int buttonIndex);

    // How the app ends (exit status 0); the app's main loop by default. Tests replace it.
    static void setQuitHandler(std::function<void(int)> handler);
};
