#pragma once
// The data-source manager that the portal makes for each opened service.

#include "engine/NorvikDataSourceManager.h"

class MobileDataSourceProvider : public NorvikDataSourceManager {
public:
    // A built-in service: the definitions from the shipped file of the path.
    static std::shared_ptr<MobileDataSourceProvider> createInstance(const QString& path, const QString& namePrefix);
    // A downloaded service: the definitions from its stored data bytes.
    static std::shared_ptr<MobileDataSourceProvider> createInstance(const QByteArray& bytes,
                                                                    const QString& namePrefix);
};
