// The form page: which control each element becomes, the checks that run
// before the submit command (exact messages, in the order the page lists its
// elements), the number fields' digit filter, and "formGetElementValue"
// writing the controls' values into the caller's variables.
#include "PageFixture.h"

#include "gen/DataSourceDefinitionGenerator.h"
#include "pages/NorvikFormPage.h"
#include "platform/UIScrollView.h"
#include "toolkit/TobrinComboBox.h"
#include "toolkit/TobrinDateBox.h"
#include "toolkit/TobrinListLookup.h"
#include "toolkit/TobrinNumberBox.h"
#include "toolkit/TobrinTextBox.h"
#include "toolkit/TobrinTimeBox.h"
#include "toolkit/TransparentForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kReadBack = QStringLiteral(
    "<pageCommand page='$page' commandName='formGetElementValue'><outputParams>"
    "<p name='name' value='$outName'/><p name='ghost' value='$outGhost'/><p name='age' value='$outAge'/>"
    "<p name='district' value='$outDistrict'/><p name='product' value='$outProduct'/><p name='size' value='$outSize'/>"
    "<p name='day' value='$outDay'/><p name='at' value='$outAt'/><p name='file' value='$outFile'/>"
    "</outputParams></pageCommand>");

// Submit (9) records "submitted"; 5 reads the controls back; a picked product raises "picked".
QString workflow()
{
    QString globals;
    for (const char* name : { "$log", "$outName", "$outGhost", "$outAge", "$outDistrict", "$outProduct", "$outSize",
             "$outDay", "$outAt", "$outFile" })
        globals += QStringLiteral("<v name='%1' type='string'/>").arg(QLatin1String(name));
    return QStringLiteral(
        "<workflow><globalVars>%1<v name='$page' type='action'/><v name='$products' type='datasource'/></globalVars>"
        "<workflowActions><showPage stateId='0' pageId='f'>"
        "<doCommand><set variable='$page' value='$this'/>"
        "<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$products'/></doCommand>"
        "<onCommands><c id='9'><doCommand><set variable='$log' value='submitted'/></doCommand></c>"
        "<c id='5'><doCommand>%2</doCommand></c></onCommands>"
        "<onSignals><s name='picked'><doCommand><set variable='$log' value='picked'/></doCommand></s></onSignals>"
        "</showPage></workflowActions></workflow>").arg(globals, kReadBack);
}

QString pages(const QString& elements)
{
    return QStringLiteral("<pages><form id='f' caption='ثبت شکایت'><generic><commands defaultCommandId='9'>"
                          "<c id='9' caption='ثبت'/><c id='5' caption='خواندن'/></commands></generic>"
                          "<elements>%1</elements></form></pages>").arg(elements);
}

QByteArray productRows()
{
    DataSourceDefinition products;
    products.name = QStringLiteral("Products");
    products.fields = { { QStringLiteral("title"), QStringLiteral("System.String") },
        { QStringLiteral("code"), QStringLiteral("System.Int32") } };
    products.rows = { { QStringLiteral("چای"), 40 }, { QStringLiteral("قهوه"), 55 }, { QStringLiteral("کیک"), 90 } };
    return writeDataSourceDefinitions({ products });
}

// Types each character as a key press, Persian digits included.
void typeInto(QWidget* editor, const QString& text)
{
    for (const QChar unit : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(unit), Qt::NoModifier);
}

QString required(const QString& title)
{
    return QStringLiteral("وارد کردن %1 الزامی است.").arg(title);
}

} // namespace

class FormPageTest : public PageTest {
protected:
    NorvikFormPage* show(const QString& elements)
    {
        closeMessages();
        start(workflow(), pages(elements), productRows());
        auto* page = frontPageAs<NorvikFormPage>();
        EXPECT_TRUE(page) << elements.toStdString() << messages().join(QLatin1Char('|')).toStdString();
        return page;
    }
    template <class Control>
    static Control* control(NorvikFormPage* page, const QString& name)
    {
        QWidget* widget = page->formElement(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return static_cast<Control*>(widget);
    }
    static void type(NorvikFormPage* page, const QString& name, const QString& text)
    {
        auto* field = control<TobrinTextBox>(page, name);
        if (!field)
            return;
        field->lineEdit()->clear();
        typeInto(field->lineEdit(), text);
    }
    // Taps the submit button; answers the message shown, or "" when the submit command ran.
    QString submit(NorvikFormPage* page)
    {
        closeMessages();
        globals()->getVariable(QStringLiteral("$log"))->setStringValue(QString());
        EXPECT_TRUE(tapToolbar(page, 9));
        const QStringList shown = messages();
        const bool ran = globalText(QStringLiteral("$log")) == QLatin1String("submitted");
        EXPECT_NE(ran, !shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        return shown.isEmpty() ? QString() : shown.first();
    }
};

TEST_F(FormPageTest, EachElementBecomesItsControlInDocumentOrder)
{
    NorvikFormPage* page = show(QStringLiteral(
        "<textbox name='name' caption=' نام پدر ' language='english' defaultValue='Ali'/>"
        "<numberbox name='age' caption='سن:  '/>"
        "<lookupList name='district' caption='منطقه'><i id='10' title='یک'/><i id='20' title='دو'/></lookupList>"
        "<combobox name='product' caption='کالا' datasource='$products' displayField='title' defaultValue='-5'/>"
        "<chart name='skipped' caption='نمودار'/>"
        "<datebox name='day' caption='تاریخ' defaultValue='1392/1/5'/>"
        "<timebox name='at' caption='ساعت'/><filePathSelector name='file' caption='پرونده'/>"));
    ASSERT_TRUE(page);
    const QList<QWidget*> items = page->form()->activeItems();
    QStringList kinds;
    for (QWidget* item : items)
        kinds << QString::fromLatin1(UIView::kindOf(item).data(), qsizetype(UIView::kindOf(item).size()));
    EXPECT_EQ(kinds, QStringList({ "TobrinTextBox", "TobrinNumberBox", "TobrinListLookup", "TobrinComboBox", "TobrinDateBox",
                         "TobrinTimeBox", "TobrinFilePathSelector" }));
    EXPECT_FALSE(page->formElement(QStringLiteral("skipped")));

    auto* name = control<TobrinTextBox>(page, QStringLiteral("name"));
    EXPECT_EQ(name->title(), QStringLiteral("نام پدر:"));
    EXPECT_EQ(name->text(), QStringLiteral("Ali"));
    EXPECT_EQ(name->textAlignment(), Qt::AlignLeft);
    EXPECT_EQ(control<TobrinNumberBox>(page, QStringLiteral("age"))->title(), QStringLiteral("سن:"));
    auto* product = control<TobrinComboBox>(page, QStringLiteral("product"));
    EXPECT_EQ(product->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(product->selectedIndex(), 0);
    EXPECT_EQ(control<TobrinDateBox>(page, QStringLiteral("day"))->getText(), QStringLiteral("1392/01/05"));
    // The content reaches half a screen below the last control.
    EXPECT_EQ(page->scvMain()->contentSize(), QSizeF(320, 240 + page->form()->top()));
    savePicture(QStringLiteral("form-page"));
}

TEST_F(FormPageTest, CaptionsEndInOneColon)
{
    const std::pair<const char*, const char*> cases[] = { { "نام", "نام:" }, { "نام:", "نام:" }, { "  نام:  ", "نام:" },
        { " نام ", "نام:" }, { "", ":" } };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(NorvikFormPage::correctCaption(QString::fromUtf8(caption)), QString::fromUtf8(expected)) << caption;
}

TEST_F(FormPageTest, ChecksGiveTheirExactMessages)
{
    struct Case {
        const char* what;
        QString elements;
        std::function<void(NorvikFormPage*)> fill;
        QString message; // empty: the submit command runs
    };
    const auto none = [](NorvikFormPage*) {};
    const Case cases[] = {
        { "empty optional text under its minimum length", "<textbox name='t' caption='کد' minLength='3'/>", none,
            QStringLiteral("حداقل طول برای کد  3 است") },
        { "empty required text", "<textbox name='t' caption='کد' minLength='3' required='true'/>", none, required("کد") },
        { "text over its maximum length", "<textbox name='t' caption='کد' maxLength='4'/>",
            [](NorvikFormPage* p) { type(p, "t", "12345"); }, QStringLiteral("حداکثر طول برای کد  4 است") },
        { "text without a maximum takes any length", "<textbox name='t' caption='کد'/>",
            [](NorvikFormPage* p) { type(p, "t", QString(300, QLatin1Char('x'))); }, QString() },
        { "Persian digits count one unit each", "<textbox name='t' caption='کد' minLength='3' maxLength='3'/>",
            [](NorvikFormPage* p) { type(p, "t", "۱۲۳"); }, QString() },
        { "required only when exactly true", "<textbox name='t' caption='کد' required='True'/>", none, QString() },
        { "number under its minimum", "<numberbox name='n' caption='تعداد' minimum='10'/>",
            [](NorvikFormPage* p) { type(p, "n", "5"); }, QStringLiteral("حداقل مقدار برای تعداد  10 است") },
        { "number over its maximum", "<numberbox name='n' caption='تعداد' maximum='100'/>",
            [](NorvikFormPage* p) { type(p, "n", "150"); }, QStringLiteral("حداکثر مقدار برای تعداد  100 است") },
        { "a maximum of 0 sets no limit", "<numberbox name='n' caption='تعداد' maximum='0'/>",
            [](NorvikFormPage* p) { type(p, "n", "99999"); }, QString() },
        { "Persian digits are the same number", "<numberbox name='n' caption='تعداد' minimum='10'/>",
            [](NorvikFormPage* p) { type(p, "n", "۵۰"); }, QString() },
        { "empty optional number", "<numberbox name='n' caption='تعداد' minimum='10'/>", none, QString() },
        { "empty required number", "<numberbox name='n' caption='تعداد' required='true'/>", none, required("تعداد") },
        { "required combo box with items", "<combobox name='c' caption='رنگ' required='true'><i title='سبز'/></combobox>", none,
            QString() },
        { "required combo box without items", "<combobox name='c' caption='رنگ' required='true' datasource='$none'/>", none,
            required("رنگ") },
        { "required lookup on its empty choice", "<lookupList name='l' caption='شهر' required='true'>"
                                                 "<i id='-1' title='انتخاب کنید'/><i id='4' title='تهران'/></lookupList>",
            none, required("شهر") },
        { "required lookup on a real choice", "<lookupList name='l' caption='شهر' required='true'>"
                                              "<i id='-1' title='انتخاب کنید'/><i id='4' title='تهران'/></lookupList>",
            [](NorvikFormPage* p) { control<TobrinListLookup>(p, "l")->userSelectRow(1, 0); }, QString() },
        { "a required file path names its caption", "<filePathSelector name='p' caption='سند' required='true'/>", none,
            required("سند") },
        { "a time box is never checked", "<timebox name='h' caption='ساعت' required='true'/>", none, QString() },
        { "a date box from its wheels is always valid", "<datebox name='d' caption='تاریخ' required='true'/>", none, QString() },
        { "the first failing element in the page's order, whatever the names",
            "<textbox name='zeta' caption='اول' required='true'/><textbox name='alpha' caption='دوم' required='true'/>"
            "<textbox name='m' caption='سوم' required='true'/><textbox name='b' caption='چهارم' required='true'/>"
            "<textbox name='q' caption='پنجم' required='true'/><textbox name='c' caption='ششم' required='true'/>",
            none, required("اول") },
        { "a later element of the same name takes the name over",
            "<textbox name='x' caption='اول' required='true'/><textbox name='x' caption='دوم'/>", none, QString() },
    };
    for (const Case& c : cases) {
        NorvikFormPage* page = show(c.elements);
        ASSERT_TRUE(page) << c.what;
        c.fill(page);
        EXPECT_EQ(submit(page), c.message) << c.what;
    }
}

TEST_F(FormPageTest, NumberFieldsTakeOnlyDigits)
{
    NorvikFormPage* page = show(QStringLiteral("<numberbox name='n' caption='تعداد'/><textbox name='t' caption='متن'/>"));
    ASSERT_TRUE(page);
    auto* number = control<TobrinNumberBox>(page, QStringLiteral("n"));
    auto* text = control<TobrinTextBox>(page, QStringLiteral("t"));
    struct Case {
        TextField* field;
        QString replacement;
        bool accepted;
    };
    const Case cases[] = { { number, "12a", false }, { number, "۱۲٣4", true }, { number, "", true }, { number, "-1", false },
        { text, "12a", true } };
    for (const Case& c : cases)
        EXPECT_EQ(page->shouldChangeCharactersInRange(c.field, 0, 0, c.replacement), c.accepted) << c.replacement.toStdString();

    typeInto(number->lineEdit(), QStringLiteral("1a۲x٣"));
    EXPECT_EQ(number->text(), QStringLiteral("1۲٣"));
    typeInto(text->lineEdit(), QStringLiteral("ab1"));
    EXPECT_EQ(text->text(), QStringLiteral("ab1"));
}

TEST_F(FormPageTest, ReadBackFillsTheCallersVariablesWithAsciiDigits)
{
    NorvikFormPage* page = show(QStringLiteral(
        "<textbox name='name' caption='نام' defaultValue='رضا ۱۲'/>"
        "<numberbox name='age' caption='سن'/>"
        "<lookupList name='district' caption='منطقه' datasource='$products' displayField='title' valueField='id'/>"
        "<combobox name='product' caption='کالا' datasource='$products' displayField='title' selectedChangeSignal='picked'/>"
        "<lookupList name='size' caption='اندازه' defaultValue='1'><i id='10' title='کوچک'/><i id='20' title='بزرگ'/></lookupList>"
        "<datebox name='day' caption='تاریخ' defaultValue='1392/1/5'/>"
        "<timebox name='at' caption='ساعت' defaultValue='10:30'/><filePathSelector name='file' caption='پرونده'/>"));
    ASSERT_TRUE(page);
    type(page, QStringLiteral("age"), QStringLiteral("۴٢"));
    control<TobrinListLookup>(page, QStringLiteral("district"))->userSelectRow(2, 0);
    EXPECT_EQ(globalText(QStringLiteral("$log")), QString());
    control<TobrinComboBox>(page, QStringLiteral("product"))->userSelectRow(1, 0);
    EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("picked"));
    // The time box opens on its default and the user turns the hour on to 14.
    auto* at = control<TobrinTimeBox>(page, QStringLiteral("at"));
    EXPECT_EQ(at->getText(), QStringLiteral("10:30"));
    at->userSelectRow(14, TobrinTimeBox::HourComponent);
    globals()->getVariable(QStringLiteral("$outGhost"))->setStringValue(QStringLiteral("untouched"));

    ASSERT_TRUE(tapToolbar(page, 5));
    EXPECT_EQ(failureMessages(), 0);
    const std::pair<const char*, const char*> expected[] = { { "$outName", "رضا 12" }, { "$outGhost", "untouched" },
        { "$outAge", "42" }, { "$outDistrict", "3" }, { "$outProduct", "1" }, { "$outSize", "20" },
        { "$outDay", "1392/01/05" }, { "$outAt", "14:30" }, { "$outFile", "" } };
    for (const auto& [variable, value] : expected)
        EXPECT_EQ(globalText(QString::fromLatin1(variable)), QString::fromUtf8(value)) << variable;
    savePicture(QStringLiteral("form-page-filled"));
}

// A page shown over the form takes the keyboard from the field the resident
// typed "ab" in: a key typed on it reaches no field out of sight, and the
// form restored by the next page's back shows "ab" as the resident left it.
// The page left owes the keyboard to nobody: the field has it again only
// when the resident clicks it.
TEST_F(FormPageTest, AFieldUnderThePageShownOverItTakesNoKey)
{
    const QString twoPages = QStringLiteral(
        "<workflow><globalVars><v name='$form' type='action'/></globalVars><workflowActions>"
        "<showPage stateId='0' pageId='f'><doCommand><set variable='$form' value='$this'/></doCommand>"
        "<onCommands><c id='9'><doCommand><goto stateId='1'/></doCommand></c></onCommands></showPage>"
        "<showPage stateId='1' pageId='next'><onCommands><c id='8'><doCommand><restore state='$form'/></doCommand></c>"
        "</onCommands></showPage></workflowActions></workflow>");
    const QString formAndNext = QStringLiteral(
        "<pages><form id='f' caption='ثبت شکایت'><generic><commands><c id='9' caption='بعدی'/></commands></generic>"
        "<elements><textbox name='name' caption='نام'/></elements></form>"
        "<textPage id='next' caption='بررسی'><generic><commands returnCommandId='8'><c id='8' caption='بازگشت'/></commands>"
        "</generic><content><textPart value='متن' alignment='right'/></content></textPage></pages>");
    start(twoPages, formAndNext);
    auto* form = frontPageAs<NorvikFormPage>();
    ASSERT_TRUE(form) << messages().join(QLatin1Char('|')).toStdString();
    QLineEdit* field = control<TobrinTextBox>(form, QStringLiteral("name"))->lineEdit();
    const QPoint onField = field->mapTo(host.get(), field->rect().center());
    const auto fieldInFront = [&] { return host->childAt(onField) == field; };
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, onField);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(host->windowHandle(), 'a');
    QTest::keyClick(host->windowHandle(), 'b');
    ASSERT_EQ(field->text(), QStringLiteral("ab"));

    ASSERT_TRUE(tapToolbar(form, 9));
    Portlet2* next = frontPage();
    ASSERT_TRUE(next != form && !fieldInFront());
    QTest::keyClick(host->windowHandle(), 'x');
    ASSERT_TRUE(tapToolbar(next, 8));
    ASSERT_TRUE(fieldInFront());
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}
