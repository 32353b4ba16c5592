#include "pages/NorvikFormPage.h"

#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceRow.h"
#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "foundation/Date.h"
#include "foundation/DateUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/UIScrollView.h"
#include "toolkit/TobrinComboBox.h"
#include "toolkit/TobrinDateBox.h"
#include "toolkit/TobrinFilePathSelector.h"
#include "toolkit/TobrinListLookup.h"
#include "toolkit/TobrinNumberBox.h"
#include "toolkit/TobrinTextBox.h"
#include "toolkit/TobrinTimeBox.h"
#include "toolkit/TransparentForm.h"

#include <QLineEdit>

#include <climits>

namespace {

// The digits a number field takes: ASCII, extended Arabic-Indic (Persian) and Arabic-Indic.
const QString kDigits = QStringLiteral("0123456789\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"
                                       "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669");

const QString kRequiredMessage = QStringLiteral("وارد کردن %1الزامی است.");
const QString kMinLengthMessage = QStringLiteral("حداقل طول برای %1 %2 است");
const QString kMaxLengthMessage = QStringLiteral("حداکثر طول برای %1 %2 است");
const QString kMinValueMessage = QStringLiteral("حداقل مقدار برای %1 %2 است");
const QString kMaxValueMessage = QStringLiteral("حداکثر مقدار برای %1 %2 است");
const QString kDateMessage = QStringLiteral("%1 را معتبر وارد کنید");

// A message's name for a control: its caption with the colon made a blank.
QString titleForMessage(const QString& title)
{
    QString text = title;
    StringUtils::replaceString(text, QStringLiteral(":"), QStringLiteral(" "));
    return text;
}

QString required(const QString& title)
{
    return kRequiredMessage.arg(titleForMessage(title));
}

QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A default "hours:minutes"; anything else is no time, and the box shows the clock's.
QTime timeFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QTime();
    return QTime(ZeltoUtils::toInt32(parts.at(0), -1), ZeltoUtils::toInt32(parts.at(1), -1));
}

} // namespace

NorvikFormPage::NorvikFormPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

NorvikFormPage::~NorvikFormPage() = default;

void NorvikFormPage::viewDidLoad()
{
    initContent();
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
}

void NorvikFormPage::initContent()
{
    UIScrollView* content = initTheme();
    if (!m_form)
        m_form = std::make_unique<TransparentForm>(content);
    createContent(*m_form);
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    content->setContentSize(QSizeF(screen.width(), screen.height() / 2 + m_form->top()));
}

QString NorvikFormPage::correctCaption(const QString& caption)
{
    const QString trimmed = caption.trimmed();
    return trimmed.endsWith(QLatin1Char(':')) ? trimmed : trimmed + QLatin1Char(':');
}

int NorvikFormPage::getLangFromString(const QString& text)
{
    if (text == QLatin1String("arabic"))
        return 1;
    if (text == QLatin1String("english"))
        return 2;
    return 0;
}

// ---- building ----

void NorvikFormPage::createContent(TransparentForm& form)
{
    m_formElements.clear();
    m_documentOrder.clear();
    NorvikPageHolderBase* pageHolder = holder();
    const XmlNodePtr elements = pageHolder && pageHolder->xmlPage()
        ? pageHolder->xmlPage()->getChildNodeByTag(QStringLiteral("elements"))
        : nullptr;
    if (!elements)
        return;
    using Builder = void (NorvikFormPage::*)(TransparentForm&, const XmlNode&);
    static const QList<QPair<QString, Builder>> builders = {
        { QStringLiteral("lookupList"), &NorvikFormPage::createLookupList },
        { QStringLiteral("combobox"), &NorvikFormPage::createCombobox },
        { QStringLiteral("textbox"), &NorvikFormPage::createTextbox },
        { QStringLiteral("numberbox"), &NorvikFormPage::createNumberbox },
        { QStringLiteral("datebox"), &NorvikFormPage::createDateBox },
        { QStringLiteral("timebox"), &NorvikFormPage::createTimeBox },
        { QStringLiteral("filePathSelector"), &NorvikFormPage::createFilePathSelector },
    };
    for (const XmlNodePtr& child : elements->children()) {
        if (!child->isElement())
            continue;
        for (const auto& [kind, builder] : builders) {
            if (child->nodeName() == kind) {
                (this->*builder)(form, *child);
                break;
            }
        }
    }
}

QString NorvikFormPage::read(const XmlNode& element, const QString& attribute) const
{
    return element.getAttribute(holder(), attribute);
}

NorvikFormPage::Common NorvikFormPage::readCommon(const XmlNode& element) const
{
    Common common;
    common.name = read(element, QStringLiteral("name"));
    // A missing caption is captioned as an empty one.
    common.caption = correctCaption(nonNull(read(element, QStringLiteral("caption"))));
    common.icon = read(element, QStringLiteral("iconResourceName"));
    common.defaultValue = read(element, QStringLiteral("defaultValue"));
    common.required = read(element, QStringLiteral("required")) == QLatin1String("true");
    return common;
}

void NorvikFormPage::enter(TransparentForm& form, const Common& common, QWidget* control)
{
    form.addElement(control, common.caption);
    // An element without a name stays on the form, but nothing can ask for it.
    if (common.name.isNull())
        return;
    m_formElements.insert(common.name, control);
    m_documentOrder.append({ common.name, control });
}

std::shared_ptr<NorvikDataSource> NorvikFormPage::dataSourceOf(const XmlNode& element) const
{
    // Read as written: only a "$" reference to a variable that holds a data source gives rows.
    const QString reference = element.getAttribute(QStringLiteral("datasource"));
    NorvikPageHolderBase* pageHolder = holder();
    if (!pageHolder || !reference.startsWith(QLatin1Char('$')))
        return nullptr;
    const NorvikVariableValuePtr value = pageHolder->getParamValue(reference);
    return value ? value->getDataSourceValue() : nullptr;
}

QList<ListViewItemPtr> NorvikFormPage::listItems(const XmlNode& element, bool withIds) const
{
    QList<ListViewItemPtr> items;
    bool hasChildren = false;
    for (const XmlNodePtr& child : element.children()) {
        if (!child->isElement())
            continue;
        hasChildren = true;
        const int id = withIds ? ZeltoUtils::toInt32(read(*child, QStringLiteral("id"))) : 0;
        items.append(ListViewItem::init(id, nonNull(read(*child, QStringLiteral("title")))));
    }
    if (hasChildren)
        return items;

    const std::shared_ptr<NorvikDataSource> source = dataSourceOf(element);
    if (!source)
        return items;
    const int displayIndex = source->getFieldIndex(nonNull(read(element, QStringLiteral("displayField"))));
    const int valueIndex = withIds ? source->getFieldIndex(nonNull(read(element, QStringLiteral("valueField")))) : 0;
    for (auto rows = source->getEnumerator(); rows.hasMoreElements();) {
        const NorvikDataSourceRowPtr row = rows.nextElement();
        if (!row)
            continue;
        const int id = withIds ? ZeltoUtils::toInt32(row->getFieldValue(valueIndex)) : 0;
        items.append(ListViewItem::init(id, row->getFieldValue(displayIndex)));
    }
    return items;
}

template <class ChoiceControl>
void NorvikFormPage::createChoiceControl(TransparentForm& form, const XmlNode& element, bool withIds)
{
    const Common common = readCommon(element);
    const int row = std::max(0, int(ZeltoUtils::toInt32(common.defaultValue)));
    NorvikPageHolderBase* pageHolder = holder();
    auto* control = new ChoiceControl(&form, pageHolder ? pageHolder->action() : nullptr,
        read(element, QStringLiteral("selectedChangeSignal")), common.icon, common.caption, listItems(element, withIds),
        row, QImage());
    control->setRequired(common.required);
    enter(form, common, control);
}

void NorvikFormPage::createLookupList(TransparentForm& form, const XmlNode& element)
{
    createChoiceControl<TobrinListLookup>(form, element, true);
}

void NorvikFormPage::createCombobox(TransparentForm& form, const XmlNode& element)
{
    createChoiceControl<TobrinComboBox>(form, element, false);
}

void NorvikFormPage::createTextbox(TransparentForm& form, const XmlNode& element)
{
    const Common common = readCommon(element);
    const QString language = read(element, QStringLiteral("language"));
    auto* control = new TobrinTextBox(&form, common.icon, common.caption, nonNull(common.defaultValue), QImage(),
        language.isNull() ? 0 : getLangFromString(language));
    control->setMaxLength(ZeltoUtils::toInt32(read(element, QStringLiteral("maxLength")), INT_MAX));
    control->setMinLength(ZeltoUtils::toInt32(read(element, QStringLiteral("minLength")), 0));
    control->setRequired(common.required);
    control->setDelegate(this);
    QObject::connect(control->lineEdit(), &QLineEdit::returnPressed, this, [this, control] { textFieldShouldReturn(control); });
    enter(form, common, control);
}

void NorvikFormPage::createNumberbox(TransparentForm& form, const XmlNode& element)
{
    const Common common = readCommon(element);
    auto* control = new TobrinNumberBox(&form, common.icon, common.caption, nonNull(common.defaultValue), QImage());
    control->setMaximum(ZeltoUtils::toInt64(read(element, QStringLiteral("maximum")), -1));
    control->setMinimum(ZeltoUtils::toInt64(read(element, QStringLiteral("minimum")), 0));
    control->setRequired(common.required);
    control->setDelegate(this);
    QObject::connect(control->lineEdit(), &QLineEdit::returnPressed, this, [this, control] { textFieldShouldReturn(control); });
    enter(form, common, control);
}

void NorvikFormPage::createDateBox(TransparentForm& form, const XmlNode& element)
{
    const Common common = readCommon(element);
    auto* control = new TobrinDateBox(&form, common.icon, common.caption, nonNull(common.defaultValue), QImage());
    control->setRequired(common.required);
    enter(form, common, control);
}

void NorvikFormPage::createTimeBox(TransparentForm& form, const XmlNode& element)
{
    const Common common = readCommon(element);
    auto* control = new TobrinTimeBox(&form, common.icon, common.caption, timeFromText(nonNull(common.defaultValue)), QImage());
    control->setRequired(common.required);
    enter(form, common, control);
}

void NorvikFormPage::createFilePathSelector(TransparentForm& form, const XmlNode& element)
{
    const Common common = readCommon(element);
    const QString path = common.defaultValue.isEmpty() ? QStringLiteral("file:///") : common.defaultValue;
    auto* control = new TobrinFilePathSelector(&form, common.icon, common.caption, path);
    // Its title is the caption as the form shows it, so a required selector's message names it.
    control->setTitle(common.caption);
    control->setRequired(common.required);
    enter(form, common, control);
}

// ---- checking ----

std::optional<QString> NorvikFormPage::validationMessage(QWidget* control) const
{
    const std::string_view kind = UIView::kindOf(control);
    if (kind == TobrinTextBox::kKind) {
        const auto* box = static_cast<TobrinTextBox*>(control);
        const int length = int(StringUtils::persianToWesternNumbers(box->text()).size());
        const QString title = titleForMessage(box->title());
        if (length == 0 && box->required())
            return required(box->title());
        if (length < box->minLength())
            return kMinLengthMessage.arg(title).arg(box->minLength());
        if (length > box->maxLength())
            return kMaxLengthMessage.arg(title).arg(box->maxLength());
        return std::nullopt;
    }
    if (kind == TobrinComboBox::kKind) {
        const auto* box = static_cast<TobrinComboBox*>(control);
        if (box->required() && box->selectedIndex() < 0)
            return required(box->title());
        return std::nullopt;
    }
    if (kind == TobrinListLookup::kKind) {
        const auto* box = static_cast<TobrinListLookup*>(control);
        if (box->required() && box->selectedValue() < 0)
            return required(box->title());
        return std::nullopt;
    }
    if (kind == TobrinNumberBox::kKind) {
        const auto* box = static_cast<TobrinNumberBox*>(control);
        const QString text = box->text();
        const QString title = titleForMessage(box->title());
        if (text.isEmpty()) {
            if (box->required())
                return required(box->title());
            return std::nullopt;
        }
        // The field takes Persian and Arabic-Indic digits too; they count as the same number.
        const int value = ZeltoUtils::toInt64(StringUtils::persianToWesternNumbers(text));
        if (box->minimum() >= 1 && value < box->minimum())
            return kMinValueMessage.arg(title).arg(box->minimum());
        if (box->maximum() >= 1 && value > box->maximum())
            return kMaxValueMessage.arg(title).arg(box->maximum());
        return std::nullopt;
    }
    if (kind == TobrinDateBox::kKind) {
        const auto* box = static_cast<TobrinDateBox*>(control);
        Date date;
        date.initDate(box->getText());
        if (!DateUtils::isValidDate(date.description()))
            return kDateMessage.arg(titleForMessage(box->title()));
        return std::nullopt;
    }
    if (kind == TobrinFilePathSelector::kKind) {
        const auto* box = static_cast<TobrinFilePathSelector*>(control);
        if (box->required() && box->getSelectedPath().isEmpty())
            return required(box->title());
        return std::nullopt;
    }
    return std::nullopt;
}

bool NorvikFormPage::isValidPage()
{
    for (const auto& [name, control] : m_documentOrder) {
        // A control whose name a later element took over is no longer the form's entry.
        if (!control || m_formElements.value(name) != control)
            continue;
        if (const std::optional<QString> message = validationMessage(control)) {
            showMessageDialog(*message);
            return false;
        }
    }
    return true;
}

bool NorvikFormPage::shouldChangeCharactersInRange(TextField* field, int, int, const QString& replacement)
{
    if (!field || field->keyboardType() != TextField::KeyboardTypeNumberPad)
        return true;
    for (const QChar unit : replacement) {
        if (!kDigits.contains(unit))
            return false;
    }
    return true;
}

bool NorvikFormPage::textFieldShouldReturn(TextField* field)
{
    if (field && field->lineEdit())
        field->lineEdit()->clearFocus();
    return true;
}

// ---- reading back ----

bool NorvikFormPage::runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope)
{
    if (name == kGetElementValue)
        pageCommandGetElementValue(runner, scope);
    return false;
}

QString NorvikFormPage::valueOf(QWidget* control)
{
    const std::string_view kind = UIView::kindOf(control);
    if (kind == TobrinTextBox::kKind || kind == TobrinNumberBox::kKind)
        return static_cast<TobrinTextBox*>(control)->text();
    if (kind == TobrinComboBox::kKind)
        return QString::number(static_cast<TobrinComboBox*>(control)->selectedIndex());
    if (kind == TobrinListLookup::kKind)
        return QString::number(static_cast<TobrinListLookup*>(control)->selectedValue());
    if (kind == TobrinDateBox::kKind)
        return static_cast<TobrinDateBox*>(control)->getText();
    if (kind == TobrinTimeBox::kKind)
        return static_cast<TobrinTimeBox*>(control)->getText();
    if (kind == TobrinFilePathSelector::kKind)
        return static_cast<TobrinFilePathSelector*>(control)->getSelectedPath();
    return QStringLiteral("");
}

void NorvikFormPage::pageCommandGetElementValue(NorvikCommandRunner& runner, const NorvikScopePtr& scope)
{
    if (!scope)
        return;
    const auto& entries = scope->variables();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        // Each entry stands alone: a name the form lacks or a variable the caller lacks changes nothing.
        try {
            QWidget* control = formElement(entry.key());
            if (!control)
                throw NorvikException(QStringLiteral("form element name not found: %1").arg(entry.key()));
            const QString value = valueOf(control);
            const QString variableName = entry.value() ? entry.value()->getVariableName() : QString();
            const NorvikVariableValuePtr target = variableName.isNull() ? nullptr : runner.getParamValue(variableName);
            if (!target)
                throw NorvikException(QStringLiteral("element variable not defined: %1").arg(variableName));
            target->setStringValue(StringUtils::persianToWesternNumbers(value));
        } catch (const std::exception&) {
            // The engine's debug printer writes nothing; the next entry follows.
        }
    }
}
