#pragma once
// The store's way up to the home screen: after it has reloaded the group
// list it asks the home screen to rebuild its group buttons. The home screen
// registers the call when it loads; until then the request does nothing.

#include <functional>

class HomeScreenHook {
public:
    static void setRefreshGroupItemsButtons(std::function<void()> refresh) { s_refresh = std::move(refresh); }
    static void refreshGroupItemsButtons()
    {
        if (s_refresh)
            s_refresh();
    }

private:
    static inline std::function<void()> s_refresh;
};
