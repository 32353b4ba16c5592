// The command binding of a simple profile element: its row tag, its command
// id and its page. Nothing keeps or reads one; only the simple-element builder
// makes it.
#pragma once

#include "toolkit/Portlet2Interface.h"

#include <QPointer>
#include <QString>

#include <memory>

class ProfilePItems;
using ProfilePItemsPtr = std::shared_ptr<ProfilePItems>;

class ProfilePItems {
public:
    static ProfilePItemsPtr init(int commandId, int tag, Portlet2Interface* page)
    {
        auto item = std::make_shared<ProfilePItems>();
        item->commandId = commandId;
        item->tag = tag;
        item->page = page;
        return item;
    }

    QString description() const { return QString::number(tag); }

    int getTag() const { return tag; }
    void setTag(int v) { tag = v; }
    int getCommandId() const { return commandId; }
    void setCommandId(int v) { commandId = v; }
    Portlet2Interface* getPage() const { return page.data(); }
    void setPage(Portlet2Interface* v) { page = v; }

private:
    int tag = 0;
    int commandId = 0;
    QPointer<Portlet2Interface> page;
};
