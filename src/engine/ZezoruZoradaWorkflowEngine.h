#pragma once
// The portal's workflow engine: loads a workflow text.

#include "engine/NorvikWorkflowEngine.h"

#include <QObject>
#include <QPointer>

class ZezoruZoradaWorkflowEngine : public NorvikWorkflowEngine {
public:
    static std::shared_ptr<ZezoruZoradaWorkflowEngine> init(MobileServiceItem* serviceItem);
    // A text that is not XML leaves no state table; a parsed text without
    // `workflowActions` raises NorvikDefinitionException.
    void load(const QString& workflowText);
    static std::shared_ptr<ZezoruZoradaWorkflowEngine> createInstance(const QString& workflowText, MobileServiceItem* serviceItem);

    // Kept for the page host; nothing in the engine reads it.
    QObject* view() const { return m_view; }
    void setView(QObject* view) { m_view = view; }

private:
    QPointer<QObject> m_view;
};
