#include "LanguageTableGenerator.h"

#include "BinaryWriter.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

[[noreturn]] void fail(const QString& why)
{
    throw std::runtime_error(("language table: " + why).toStdString());
}

QString sortKey(const QString& key)
{
    return key.trimmed().toLower();
}

bool unitLess(const QString& a, const QString& b)
{
    const std::u16string_view left(reinterpret_cast<const char16_t*>(a.utf16()), size_t(a.size()));
    const std::u16string_view right(reinterpret_cast<const char16_t*>(b.utf16()), size_t(b.size()));
    return left < right;
}

} // namespace

LanguageTableSource languageTableFromJson(const QJsonObject& source)
{
    LanguageTableSource table;
    for (const QJsonValue& value : source.value("languages").toArray()) {
        const QJsonObject language = value.toObject();
        if (!language.value("title").isString())
            fail("a language without a title");
        table.languages.append({ language.value("title").toString(), language.value("rightToLeft").toBool(true) });
    }
    const QJsonObject keys = source.value("keys").toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        LanguageTableSource::Entry entry { it.key(), {} };
        for (const QJsonValue& text : it.value().toArray()) {
            if (!text.isString())
                fail("key " + it.key() + " has a value that is not a text");
            entry.values.append(text.toString());
        }
        table.keys.append(entry);
    }
    return table;
}

QByteArray buildLanguageTable(const LanguageTableSource& table)
{
    QList<LanguageTableSource::Entry> keys = table.keys;
    QSet<QString> seen;
    for (const LanguageTableSource::Entry& entry : keys) {
        if (!entry.key.trimmed().startsWith(QLatin1Char('@')))
            fail("key " + entry.key + " does not begin with @");
        if (entry.values.size() != table.languages.size())
            fail("key " + entry.key + " does not have one text per language");
        if (seen.contains(sortKey(entry.key)))
            fail("key " + entry.key + " is given twice");
        seen.insert(sortKey(entry.key));
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return unitLess(sortKey(a.key), sortKey(b.key));
    });

    BinaryWriter writer;
    writer.writeInt(qint32(table.languages.size()));
    for (const LanguageTableSource::Language& language : table.languages) {
        writer.writeIOString(language.title);
        writer.writeBool(language.rightToLeft);
    }
    writer.writeInt(qint32(keys.size()));
    for (const LanguageTableSource::Entry& entry : keys) {
        writer.writeIOString(entry.key);
        for (const QString& value : entry.values)
            writer.writeIOString(value);
    }
    return writer.bytes();
}

void generateLanguageTable(const QJsonObject& source, const QString& outPath)
{
    writeFileBytes(outPath, buildLanguageTable(languageTableFromJson(source)));
}
