#include "engine/MobileDataSourceProvider.h"

std::shared_ptr<MobileDataSourceProvider> MobileDataSourceProvider::createInstance(const QString& path,
                                                                                   const QString& namePrefix)
{
    auto manager = std::make_shared<MobileDataSourceProvider>();
    manager->load(path, namePrefix);
    return manager;
}

std::shared_ptr<MobileDataSourceProvider> MobileDataSourceProvider::createInstance(const QByteArray& bytes,
                                                                                   const QString& namePrefix)
{
    auto manager = std::make_shared<MobileDataSourceProvider>();
    manager->load(bytes, namePrefix);
    return manager;
}
