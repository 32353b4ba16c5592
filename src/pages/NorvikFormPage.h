// The "form" page: a column of captioned input controls (lists, pickers, text
// and number fields, a date picker) built from the page element's `elements`
// child, checked before the page's submit command runs, and read back into
// the caller's variables by the page command "formGetElementValue".
//
// Controls are checked in the order the page lists them, so a page with
// several faults always names the same one first. The control table is keyed
// by each element's `name`: a later element of the same name takes the name
// over (both stay on the form), and only the controls that hold a name are
// checked and read back.
#pragma once

#include "pages/Portlet2.h"
#include "platform/TextFieldDelegate.h"
#include "toolkit/ListViewItem.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class NorvikDataSource;
class TransparentForm;

class NorvikFormPage : public Portlet2, public TextFieldDelegate {
    Q_OBJECT
public:
    static inline const QString kGetElementValue = QStringLiteral("formGetElementValue");

    explicit NorvikFormPage(NorvikPageHolderBase* holder);
    ~NorvikFormPage() override;

    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }
    // "formGetElementValue" (answering NO, as for every name).
    bool runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope) override;
    // The first failing control shows its message; NO then.
    bool isValidPage() override;

    // Number-pad fields take only digits (ASCII, Persian or Arabic-Indic); others take anything.
    bool shouldChangeCharactersInRange(TextField* field, int location, int length, const QString& replacement) override;
    // The field gives up the keyboard.
    bool textFieldShouldReturn(TextField* field);

    // Builds every control into the form and the control table.
    void createContent(TransparentForm& form);
    // The control entered under that name; null when none.
    QWidget* formElement(const QString& name) const { return m_formElements.value(name).data(); }
    TransparentForm* form() const { return m_form.get(); }

    // The caption trimmed, with ":" at its end.
    static QString correctCaption(const QString& caption);
    // "farsi" 0, "arabic" 1, "english" 2, anything else 0.
    static int getLangFromString(const QString& text);

protected:
    void viewDidLoad() override;

private:
    struct Common {
        QString name;
        QString caption;
        QString icon;
        QString defaultValue;
        bool required = false;
    };

    void initContent();
    Common readCommon(const XmlNode& element) const;
    QString read(const XmlNode& element, const QString& attribute) const;
    void enter(TransparentForm& form, const Common& common, QWidget* control);

    void createLookupList(TransparentForm& form, const XmlNode& element);
    void createCombobox(TransparentForm& form, const XmlNode& element);
    // The lookup list and the combo box are built alike; only the kind of control and the ids differ.
    template <class ChoiceControl>
    void createChoiceControl(TransparentForm& form, const XmlNode& element, bool withIds);
    void createTextbox(TransparentForm& form, const XmlNode& element);
    void createNumberbox(TransparentForm& form, const XmlNode& element);
    void createDateBox(TransparentForm& form, const XmlNode& element);
    void createTimeBox(TransparentForm& form, const XmlNode& element);
    void createFilePathSelector(TransparentForm& form, const XmlNode& element);
    // The list items: the element's children, else its data source's rows.
    QList<ListViewItemPtr> listItems(const XmlNode& element, bool withIds) const;
    std::shared_ptr<NorvikDataSource> dataSourceOf(const XmlNode& element) const;

    // The message of the control's first failing check; none when it passes.
    std::optional<QString> validationMessage(QWidget* control) const;
    // The control's value as text; raises for no control.
    static QString valueOf(QWidget* control);
    void pageCommandGetElementValue(NorvikCommandRunner& runner, const NorvikScopePtr& scope);

    std::unique_ptr<TransparentForm> m_form;
    QHash<QString, QPointer<QWidget>> m_formElements;
    // The named controls in the order the page lists them.
    QList<QPair<QString, QPointer<QWidget>>> m_documentOrder;
};
