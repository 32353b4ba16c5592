/*
 * Keeps one process-wide map from holder class name to factory in a function-local static.
 * registerHolder fills it, unregisterAll empties it and find reads it.
 */
#include "engine/NorvikPageHolderFactory.h"

QHash<QString, NorvikPageHolderFactory::Factory>& NorvikPageHolderFactory::table()
{
    static QHash<QString, Factory> factories;
    return factories;
}

void NorvikPageHolderFactory::registerHolder(const QString& holderClassName, Factory factory)
{
    table().insert(holderClassName, std::move(factory));
}

void NorvikPageHolderFactory::unregisterAll()
{
    table().clear();
}

const NorvikPageHolderFactory::Factory* NorvikPageHolderFactory::find(const QString& holderClassName)
{
    auto it = table().constFind(holderClassName);
    // The returned pointer refers into the map, so it is good only until the map is next changed.
    return it == table().constEnd() ? nullptr : &it.value();
}
