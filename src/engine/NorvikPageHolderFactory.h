#pragma once
// Where the pages layer registers its holder classes at start-up, by class
// name ("NorvikSplashPageHolder", ...). The page provider maps a page type
// name to a class name and asks here; a class nobody registered gives no holder.

#include "engine/NorvikPageHolder.h"

#include <QHash>
#include <QString>

#include <functional>

class NorvikPageHolderFactory {
public:
    // Builds and initialises a holder; may raise (the state entry then fails).
    using Factory = std::function<NorvikPageHolderPtr(const XmlNodePtr& pageElement,
        const std::shared_ptr<NorvikShowPageAction>& action, const NorvikScopePtr& parameterScope,
        MobileServiceItem* serviceItem)>;

    static void registerHolder(const QString& holderClassName, Factory factory);
    static void unregisterAll();
    static const Factory* find(const QString& holderClassName);

private:
    static QHash<QString, Factory>& table();
};
