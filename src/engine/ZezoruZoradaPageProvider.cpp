#include "engine/ZezoruZoradaPageProvider.h"

#include "engine/NorvikXMLUtils.h"

std::shared_ptr<ZezoruZoradaPageProvider> ZezoruZoradaPageProvider::createInstance(const QString& pagesText)
{
    auto provider = std::make_shared<ZezoruZoradaPageProvider>();
    provider->load(pagesText);
    return provider;
}

void ZezoruZoradaPageProvider::load(const QString& pagesText)
{
    prepare(NorvikXMLUtils::parseXMLFromString(pagesText));
}
