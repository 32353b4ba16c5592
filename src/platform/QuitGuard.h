#pragma once
// What stands between the user's quit and the end of the app. A part of the
// app that holds work the quit would lose (changes not yet in the store)
// installs a check here; closing the window and the quit confirmation ask it
// before they quit. A check that holds the quit back has told the user why
// and keeps the quit, to carry it out if the user then chooses to leave all
// the same. Without a check every quit goes ahead.

#include <functional>

class QuitGuard {
public:
    using Quit = std::function<void()>;
    // Answers whether the quit may go ahead now; `quit` carries it out later.
    using Check = std::function<bool(const Quit& quit)>;

    // Replaces the check; null removes it.
    static void install(Check check);
    // True when nothing holds the quit back.
    static bool mayQuit(const Quit& quit);
};
