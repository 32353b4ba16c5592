#include "engine/ZezoruZoradaWorkflowEngine.h"

#include "engine/NorvikXMLUtils.h"

std::shared_ptr<ZezoruZoradaWorkflowEngine> ZezoruZoradaWorkflowEngine::init(MobileServiceItem* serviceItem)
{
    auto engine = std::make_shared<ZezoruZoradaWorkflowEngine>();
    engine->NorvikGeneric::init(serviceItem);
    return engine;
}

void ZezoruZoradaWorkflowEngine::load(const QString& workflowText)
{
    const auto root = NorvikXMLUtils::parseXMLFromString(workflowText);
    prepareStates(root);
    initVariables(root ? root->getChildNodeByTag(QStringLiteral("globalVars")) : nullptr);
}

std::shared_ptr<ZezoruZoradaWorkflowEngine> ZezoruZoradaWorkflowEngine::createInstance(const QString& workflowText,
    MobileServiceItem* serviceItem)
{
    auto engine = init(serviceItem);
    engine->load(workflowText);
    return engine;
}
