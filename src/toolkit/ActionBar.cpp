#include "toolkit/ActionBar.h"

#include "foundation/LM.h"
#include "foundation/ZeltoUtils.h"

CommandPtr ActionBar::getMenuItemById(int id) const
{
    for (const CommandPtr& command : m_rightMenu) {
        if (command && command->getID() == id)
            return command;
    }
    return nullptr;
}

void ActionBar::addOptionsMenuItem()
{
    m_rightMenu.prepend(Command::init(-1, LM::getTitle(12)));
}

int ActionBar::buttonWidth(int n, double screenWidth)
{
    if (n == 1)
        return int(screenWidth * 0.5);
    return int(screenWidth / n) - 10;
}

std::optional<QList<BarButtonItemPtr>> ActionBar::getMenuItems(const BarButtonItem::Action& action, QObject* target) const
{
    const int n = int(m_rightMenu.size());
    if (n == 0)
        return std::nullopt;
    // The bounds as the platform gives them, not turned for landscape.
    const int width = buttonWidth(n, ZeltoUtils::getScreenSize().width());

    auto makeButton = [&](const CommandPtr& command) {
        auto item = std::make_shared<BarButtonItem>(command->getCaption(), BarButtonItem::Style::Bordered, target, action);
        item->setTag(command->getID());
        item->setWidth(width);
        return item;
    };
    // The first command leads (the options item, when there is one); the rest follow newest first.
    QList<BarButtonItemPtr> items;
    items.append(makeButton(m_rightMenu.first()));
    for (int i = n - 1; i >= 1; --i)
        items.append(makeButton(m_rightMenu.at(i)));
    return items;
}
