#include "foundation/MobileServiceItem.h"

namespace {

std::function<MobileServiceItemPtr()>& factory()
{
    static std::function<MobileServiceItemPtr()> make;
    return make;
}

} // namespace

MobileServiceItemPtr MobileServiceItem::create()
{
    if (factory())
        return factory()();
    return std::make_shared<MobileServiceItem>();
}

void MobileServiceItem::setFactory(std::function<MobileServiceItemPtr()> make)
{
    factory() = std::move(make);
}
