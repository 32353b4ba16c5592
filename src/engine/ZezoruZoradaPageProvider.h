#pragma once
// The portal's page provider: built from a pages text.

#include "engine/NorvikPageProvider.h"

class ZezoruZoradaPageProvider : public NorvikPageProvider {
public:
    // Raises NorvikDefinitionException when the text gives no usable page table.
    static std::shared_ptr<ZezoruZoradaPageProvider> createInstance(const QString& pagesText);
    void load(const QString& pagesText);
};
