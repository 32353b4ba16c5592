#include "SettingsBinGenerator.h"

#include "BinaryWriter.h"

#include <QJsonArray>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& key, const char* expected)
{
    throw std::runtime_error(("settings: \"" + key + "\" must be " + expected).toStdString());
}

QString textOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        fail(key, "a text");
    return v.toString();
}

qint32 intOf(const QJsonObject& o, const QString& key, qint32 fallback = 0)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        fail(key, "a number");
    return static_cast<qint32>(v.toInteger());
}

bool boolOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return false;
    if (!v.isBool())
        fail(key, "true or false");
    return v.toBool();
}

quint32 colorOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return 0;
    if (v.isDouble())
        return static_cast<quint32>(v.toInteger()) & 0xFFFFFF;
    const QString text = v.toString();
    bool ok = false;
    const quint32 rgb = text.mid(1).toUInt(&ok, 16);
    if (!text.startsWith(QLatin1Char('#')) || text.size() != 7 || !ok)
        fail(key, "a colour \"#RRGGBB\"");
    return rgb;
}

// The older theme block that current readers skip: one text, 9 colours,
// 2 int32, 1 colour, 16 texts, 2 colours, 4 int32.
void writeOldTheme(BinaryWriter& w)
{
    w.writeIOString(QStringLiteral("old"));
    for (int i = 0; i < 9; ++i)
        w.writeColor(0x102030 + i);
    w.writeInt(1);
    w.writeInt(2);
    w.writeColor(0x405060);
    for (int i = 0; i < 16; ++i)
        w.writeIOString(QStringLiteral("old%1").arg(i));
    w.writeColor(0x708090);
    w.writeColor(0xA0B0C0);
    for (int i = 0; i < 4; ++i)
        w.writeInt(i);
}

// The older menu block: one text, 1 int32, 3 colours, 1 int32.
void writeOldMenu(BinaryWriter& w)
{
    w.writeIOString(QStringLiteral("old menu"));
    w.writeInt(1);
    for (int i = 0; i < 3; ++i)
        w.writeColor(0x010203 * (i + 1));
    w.writeInt(2);
}

void writeMenuSection(BinaryWriter& w, const QJsonObject& s)
{
    w.writeIOString(textOf(s, "title"));
    w.writeInt(intOf(s, "type", 3));
    // The file stores one less than the number of columns.
    w.writeInt(intOf(s, "columnCount", 3) - 1);
    w.writeBool(boolOf(s, "showOghat"));
    w.writeColor(colorOf(s, "firstDateColor"));
    w.writeColor(colorOf(s, "ghamariDateColor"));
    w.writeColor(colorOf(s, "dateTimeColors"));
}

void writeTheme(BinaryWriter& w, const QJsonObject& t)
{
    w.writeIOString(textOf(t, "name"));
    w.writeInt(intOf(t, "staticMenuState"));
    for (const char* key : { "textColor", "titleColor", "marqueeBackColor", "marqueeForeColor",
                             "menuBackColorLow", "menuBackColorHi", "menuTextColor" })
        w.writeColor(colorOf(t, key));
    for (const char* key : { "mainMenuFont", "listMenuFont", "titleFont", "textFont" })
        w.writeIOString(textOf(t, key));
    for (const char* key : { "listBackColor", "listTextColor", "menuSeBackColorLow", "menuSeBackColorHi",
                             "menuSeTextColor", "extraColor1", "extraColor2" })
        w.writeColor(colorOf(t, key));
}

class FieldWriter {
public:
    explicit FieldWriter(FieldOffsets* offsets) : m_offsets(offsets) {}
    BinaryWriter& at(const char* field)
    {
        if (m_offsets)
            m_offsets->append({ QString::fromLatin1(field), m_writer.bytes().size() });
        return m_writer;
    }
    const QByteArray& bytes() const { return m_writer.bytes(); }

private:
    BinaryWriter m_writer;
    FieldOffsets* m_offsets;
};

} // namespace

QByteArray buildGroupBlock(const QJsonArray& groups)
{
    BinaryWriter w;
    w.writeInt(static_cast<qint32>(groups.size()));
    for (const QJsonValue& g : groups) {
        if (!g.isObject())
            fail("groups", "a list of {title, id}");
        w.writeIOString(textOf(g.toObject(), "title"));
        w.writeInt(intOf(g.toObject(), "id"));
    }
    return w.bytes();
}

QByteArray buildThemeBlock(const QJsonValue& theme, const QJsonValue& oldTheme)
{
    BinaryWriter w;
    const bool hasOld = oldTheme.isBool() ? oldTheme.toBool() : oldTheme.isObject();
    w.writeBool(hasOld);
    if (hasOld)
        writeOldTheme(w);
    w.writeBool(theme.isObject());
    if (theme.isObject())
        writeTheme(w, theme.toObject());
    return w.bytes();
}

QByteArray buildMenuBlock(const QJsonObject& menu)
{
    BinaryWriter w;
    const bool hasOld = boolOf(menu, "old");
    w.writeBool(hasOld);
    if (hasOld)
        writeOldMenu(w);
    for (const char* section : { "sectionA", "sectionB" }) {
        const QJsonValue s = menu.value(section);
        w.writeBool(s.isObject());
        if (s.isObject())
            writeMenuSection(w, s.toObject());
    }
    return w.bytes();
}

QByteArray buildSettingsBin(const QJsonObject& s, FieldOffsets* offsets)
{
    FieldWriter f(offsets);
    f.at("defURL").writeIOString(textOf(s, "defURL"));
    f.at("calandarId").writeInt(intOf(s, "calandarId"));
    f.at("showChat").writeBool(boolOf(s, "showChat"));
    f.at("DoDebug").writeBool(boolOf(s, "DoDebug"));
    f.at("programType").writeInt(intOf(s, "programType"));
    f.at("defaultModule").writeInt(intOf(s, "defaultModule", 1000000));
    f.at("groups").writeBytes(buildGroupBlock(s.value("groups").toArray()));
    f.at("theme").writeBytes(buildThemeBlock(s.value("theme"), s.value("oldTheme")));
    f.at("menu").writeBytes(buildMenuBlock(s.value("menu").toObject()));
    f.at("marqueeNewsUrl").writeIOString(textOf(s, "marqueeNewsUrl"));
    f.at("hasMem").writeBool(boolOf(s, "hasMem"));
    f.at("memDescription").writeIOString(textOf(s, "memDescription"));
    f.at("memNumber").writeIOString(textOf(s, "memNumber"));
    f.at("hasSms").writeBool(boolOf(s, "hasSms"));
    f.at("smsMessage").writeIOString(textOf(s, "smsMessage"));
    f.at("smsNumber").writeIOString(textOf(s, "smsNumber"));
    f.at("smsPort").writeInt(intOf(s, "smsPort"));
    f.at("helpText").writeIOString(textOf(s, "helpText"));
    f.at("buildDate").writeIOString(textOf(s, "buildDate"));
    f.at("rotationMode").writeInt(intOf(s, "rotationMode"));
    f.at("progressBar").writeInt(intOf(s, "progressBar"));
    f.at("pinchZoomImage").writeInt(intOf(s, "pinchZoomImage"));
    f.at("showUpdateNotification").writeBool(boolOf(s, "showUpdateNotification"));
    f.at("profileFileName").writeIOString(textOf(s, "profileFileName"));
    f.at("styleFileName").writeIOString(textOf(s, "styleFileName"));
    f.at("defaultDownloadURL").writeIOString(textOf(s, "defaultDownloadURL"));
    f.at("useProxy").writeBool(boolOf(s, "useProxy"));
    f.at("splashDelayTime").writeInt(intOf(s, "splashDelayTime"));
    f.at("widgetModuleId").writeInt(intOf(s, "widgetModuleId"));
    f.at("widgetTextFileName").writeIOString(textOf(s, "widgetTextFileName"));
    f.at("widgetBitmapFileName").writeIOString(textOf(s, "widgetBitmapFileName"));
    if (offsets)
        offsets->append({ QStringLiteral("end"), f.bytes().size() });
    return f.bytes();
}

void generateSettingsBin(const QJsonObject& source, const QString& outPath)
{
    writeFileBytes(outPath, buildSettingsBin(source));
}
