// Values, scopes and parameter binding: the copy by the target's type,
// declarations, and binding that shares the caller's objects.

#include "EngineFixture.h"

#include "engine/NorvikException.h"
#include "engine/NorvikXMLUtils.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <random>
#include <vector>

using VariablesTest = EngineTest;

TEST_F(VariablesTest, DeclarationTypeNames)
{
    const std::pair<QString, int> cases[] = {
        { QStringLiteral("int"), 0 }, { QStringLiteral("string"), 1 }, { QStringLiteral("float"), 2 },
        { QStringLiteral("action"), 3 }, { QStringLiteral("datasource"), 4 }, { QStringLiteral("datasourceRow"), 5 },
        { QStringLiteral("xmlvalue"), 6 }, { QStringLiteral("object"), 7 }, { QStringLiteral("boolean"), 8 },
        { QStringLiteral("image"), 9 }, { QStringLiteral("xmlpath"), 10 }, { QStringLiteral("String"), 10 },
        { QStringLiteral("strnig"), 10 }, { QString(), 10 },
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(NorvikVariableValue::getTypeFromString(name), code) << name.toStdString();
}

TEST_F(VariablesTest, SetValueCopiesByThisValuesType)
{
    auto source = NorvikVariableValue::fromString(QStringLiteral("text"));
    source->setXmlValue(XmlNode::element(QStringLiteral("n")));
    for (int type = 0; type <= 10; ++type) {
        auto target = NorvikVariableValue::init(type);
        target->setValue(*source);
        const bool textual = type == 0 || type == 1 || type == 2 || type == 8;
        if (textual)
            EXPECT_EQ(target->getStringValue(), QStringLiteral("text")) << type;
        else if (type == NorvikVariableValue::_IMAGE)
            EXPECT_EQ(target->getStringValue(), QStringLiteral("null"));
        else
            EXPECT_TRUE(target->getStringValue().isNull()) << type;
        EXPECT_EQ(bool(target->getXmlValue()), type == 6 || type == 10) << type;
    }
    auto image = NorvikVariableValue::init(NorvikVariableValue::_IMAGE);
    image->setImageValue(QImage(2, 3, QImage::Format_RGB32));
    auto text = NorvikVariableValue::init(NorvikVariableValue::_STRING);
    text->setValue(*image);
    EXPECT_EQ(text->getStringValue(), image->getStringValue());
    EXPECT_FALSE(text->getStringValue().isEmpty());
}

TEST_F(VariablesTest, NumberConversions)
{
    auto value = NorvikVariableValue::fromString(QStringLiteral("12"));
    EXPECT_EQ(value->getIntValue(), 12);
    for (const char* bad : { "1.5", "12a", "", " 1", "99999999999" }) {
        value->setStringValue(QLatin1String(bad));
        EXPECT_THROW(value->getIntValue(), NorvikNumberFormatException) << bad;
    }
    const std::pair<const char*, const char*> truncations[] = { { "3.5", "3" }, { "-2.5", "-2" }, { "-0.5", "0" }, { "7", "7" } };
    for (const auto& [from, to] : truncations) {
        value->setType(NorvikVariableValue::_STRING);
        value->setStringValue(QLatin1String(from));
        value->convertFromFloatToInt();
        EXPECT_EQ(value->getStringValue(), QLatin1String(to)) << from;
        EXPECT_EQ(value->getType(), NorvikVariableValue::_INT);
    }
    value->setStringValue(QStringLiteral("abc"));
    EXPECT_THROW(value->convertFromFloatToInt(), NorvikNumberFormatException);
}

// Numbers are written as QString::number(x, 'g', 16) writes them (a value
// halfway between two 16-digit numbers goes away from zero) and an integer
// part as QString::number(x, 'f', 0): Qt is the reference here, over values
// of every kind.
TEST_F(VariablesTest, NumbersAreWrittenAsQtWritesThem)
{
    std::vector<double> values = { 0.0, -0.0, 3.0, 3.5, -10, 0.1, 1e-4, 1e-5, 1e15, 1e16, 1e20, 1e300, 5e-324,
        4179538170019864.5, -3131336832328724.5, 89476238070273.625, 665200457475700.25, -775812177268.90625,
        0.30000000000000004, 2.9999999999999996, HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("") };
    std::mt19937_64 random(13);
    for (int i = 0; i < 100000; ++i) {
        const quint64 bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
        values.push_back(double(qint64(random() >> 12)) + 0.5);
        values.push_back(double(qint64(random() % 2000000001) - 1000000000) / 10.0);
    }
    int differing = 0;
    const auto compare = [&](const QString& ours, const QString& qt, const char* what, double x) {
        if (ours != qt && differing++ < 5)
            ADD_FAILURE() << what << " of " << std::setprecision(17) << x << ": " << ours.toStdString() << ", Qt " << qt.toStdString();
    };
    for (const double x : values) {
        auto value = NorvikVariableValue::init(NorvikVariableValue::_STRING);
        value->setDoubleValue(x);
        const QString text = QString::number(x, 'g', 16);
        compare(value->getStringValue(), text, "%.16g", x);
        if (!std::isfinite(x))
            continue;
        value->setStringValue(text);
        value->convertFromFloatToInt();
        const double whole = std::trunc(text.toDouble());
        compare(value->getStringValue(), QString::number(whole == 0 ? 0.0 : whole, 'f', 0), "the integer part", x);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(VariablesTest, ScopeLookupsAndAssignment)
{
    auto scope = NorvikLocalVariableProvidor::init();
    scope->initVariablesFromXML(NorvikXMLUtils::parseXMLFromString(QStringLiteral(
        "<vars><v name='$n' type='int'/><v name='$n' type='string'/><v type='int'/><v name='$p' type='xmlpath'/>"
        "<v name='$m'/></vars>")).get());
    EXPECT_EQ(scope->getVariable(QStringLiteral("$n"))->getType(), NorvikVariableValue::_INT);
    EXPECT_EQ(scope->getVariable(QStringLiteral("$p"))->getType(), NorvikVariableValue::_XML_PATH);
    EXPECT_EQ(scope->getVariable(QStringLiteral("$m"))->getType(), NorvikVariableValue::_XML_PATH);
    EXPECT_EQ(scope->getParamNames().size(), 3);

    EXPECT_FALSE(scope->getValueByXMLName(QStringLiteral("$undeclared")));
    EXPECT_EQ(scope->getValueByXMLName(QStringLiteral("literal"))->getStringValue(), QStringLiteral("literal"));
    const auto empty = scope->getValueByXMLName(QStringLiteral(""));
    EXPECT_TRUE(empty->getStringValue().isEmpty() && !empty->getStringValue().isNull());
    EXPECT_THROW(scope->getValueByXMLName(QString()), NorvikNullReferenceException);
    EXPECT_THROW(scope->setVariable(QString(), NorvikVariableValue::init(1)), NorvikNullReferenceException);
    EXPECT_THROW(scope->setVariable(QStringLiteral("$x"), nullptr), NorvikNullReferenceException);

    const auto held = scope->getVariable(QStringLiteral("$n"));
    scope->setVariable(QStringLiteral("$n"), NorvikVariableValue::fromString(QStringLiteral("not a number")));
    EXPECT_EQ(scope->getVariable(QStringLiteral("$n")), held);
    EXPECT_EQ(held->getStringValue(), QStringLiteral("not a number"));
}

TEST_F(VariablesTest, NamesMeetWhicheverYehTheyAreWrittenWith)
{
    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$n") + QChar(0x06CC), NorvikVariableValue::fromString(QStringLiteral("v")));
    EXPECT_TRUE(scope->getValueByXMLName(QStringLiteral("$n") + QChar(0x064A)));
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$n") + QChar(0x06CC)));
}

// A loop looks a variable up by the same text object on every pass, and the
// scope remembers such lookups: what it remembers must follow every change of
// the scope's names.
TEST_F(VariablesTest, ARememberedLookupFollowsTheScope)
{
    auto scope = NorvikLocalVariableProvidor::init();
    const QString name = QStringLiteral("$a");
    EXPECT_FALSE(scope->getValueByXMLName(name));
    scope->setVariable(name, NorvikVariableValue::fromString(QStringLiteral("declared")));
    const auto declared = scope->getValueByXMLName(name);
    ASSERT_TRUE(declared);

    auto other = NorvikLocalVariableProvidor::init();
    other->setVariable(QStringLiteral("$a"), NorvikVariableValue::fromString(QStringLiteral("passed")));
    scope->copyVariables(other.get());
    EXPECT_EQ(scope->getValueByXMLName(name), other->getVariable(QStringLiteral("$a")));

    scope->clear();
    EXPECT_FALSE(scope->getValueByXMLName(name));
    EXPECT_FALSE(scope->getVariable(name));
}

TEST_F(VariablesTest, BindingSharesReferencesAndCopiesNothing)
{
    load(QStringLiteral("<w><globalVars><v name='$g' type='string'/></globalVars><workflowActions/></w>"));
    auto caller = scopeOf(QStringLiteral("$a:int"));
    const auto params = NorvikXMLUtils::parseXMLFromString(QStringLiteral(
        "<outputParams><p name='$x' value='$a'/><p name='$lit' value='hello'/><p name='$g' value='into global'/></outputParams>"));
    const auto bound = NorvikXMLUtils::prepareOutputParams(params.get(), caller, item.get());
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->getVariable(QStringLiteral("$x")), caller->getVariable(QStringLiteral("$a")));
    EXPECT_EQ(caller->getVariable(QStringLiteral("$a"))->getVariableName(), QStringLiteral("$a"));
    EXPECT_EQ(textOf(bound, QStringLiteral("$lit")), QStringLiteral("hello"));
    EXPECT_EQ(bound->getVariable(QStringLiteral("$lit"))->getVariableName(), QStringLiteral("hello"));
    // A parameter named like a global writes into that global.
    EXPECT_EQ(textOf(globals(), QStringLiteral("$g")), QStringLiteral("into global"));
    EXPECT_EQ(bound->getVariable(QStringLiteral("$g")), globals()->getVariable(QStringLiteral("$g")));

    const auto withoutGlobals = NorvikXMLUtils::prepareOutputParams(
        NorvikXMLUtils::parseXMLFromString(QStringLiteral("<o><p name='$x' value='$a'/></o>")).get(), caller, false, item.get());
    ASSERT_TRUE(withoutGlobals);
    EXPECT_FALSE(withoutGlobals->getVariable(QStringLiteral("$g")));
}

TEST_F(VariablesTest, AFailedBindingYieldsNoScope)
{
    auto caller = scopeOf(QStringLiteral("$a:int"));
    const char* params[] = {
        "<o><p name='$x' value='$a'/><p name='$y' value='$missing'/></o>",
        "<o><p name='$x'/></o>",
        "<o><p value='1'/></o>",
    };
    for (const char* text : params)
        EXPECT_FALSE(NorvikXMLUtils::prepareOutputParams(NorvikXMLUtils::parseXMLFromString(QLatin1String(text)).get(), caller, item.get())) << text;
    EXPECT_TRUE(NorvikXMLUtils::prepareOutputParams(nullptr, caller, item.get()));
}
