// A dialog laid out from a design profile over the page a service shows last.
// While it is up, that page is marked modal, so rows built meanwhile do not
// select on their own leaves. Its OK and Cancel leaves (found by element name)
// clear the covered page's flag, raise their signal on the workflow state
// that showed the dialog, and close it.
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "platform/UIView.h"

#include <QPointer>
#include <QString>

class MobileServiceItem;
class Portlet2Interface;

class ModalDialog : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "ModalDialog";

    ModalDialog(NorvikCommandRunnerPtr commandRunner, NorvikScopePtr params, const QString& okElement,
        const QString& cancelElement, const QString& okSignal, const QString& cancelSignal, const QString& profile,
        MobileServiceItem* module);

    // Lays the profile out and binds the two buttons (done by the constructor).
    void initialize();
    // Centres the dialog on the current page and puts it on top of the page's view.
    void show();
    void okClicked();
    void cancelClicked();

    // The page a service shows last (element 0 of its shown pages), or null.
    static Portlet2Interface* currentPage(const MobileServiceItem* module);

    const QString& getOkElement() const { return OkElement; }
    const QString& getCancelElement() const { return CancelElement; }
    const QString& getOkSignal() const { return OkSignal; }
    const QString& getCancelSignal() const { return CancelSignal; }
    const QString& getProfile() const { return Profile; }
    // The service's item while its run holds it.
    MobileServiceItem* get_module() const { return m_run ? m_run->item() : nullptr; }
    const NorvikCommandRunnerPtr& getCommandRunner() const { return commandRunner; }
    const NorvikScopePtr& getParams() const { return params; }
    // The page under the dialog, while it lives.
    Portlet2Interface* coveredPage() const { return m_coveredPage.data(); }

private:
    void bindElement(const QString& name, void (ModalDialog::*answer)());
    void answer(const QString& signal);

    QString OkElement;
    QString CancelElement;
    QString OkSignal;
    QString CancelSignal;
    NorvikServiceRunPtr m_run;
    QString Profile;
    NorvikCommandRunnerPtr commandRunner;
    NorvikScopePtr params;

    QPointer<Portlet2Interface> m_coveredPage;
    bool m_answered = false;
};
