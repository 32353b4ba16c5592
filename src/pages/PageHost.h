// Where pages are shown. The home screen (portal) registers the view that
// pages are added to at start-up; tests register a PageHostWindow's content
// view. With no host registered a page is built but stays off screen.
#pragma once

#include <QWidget>

#include <functional>

class PageHost {
public:
    using Provider = std::function<QWidget*()>;

    static void setHostViewProvider(Provider provider) { s_provider = std::move(provider); }
    // The view pages go on now; null when none is registered.
    static QWidget* hostView() { return s_provider ? s_provider() : nullptr; }

private:
    static inline Provider s_provider;
};
