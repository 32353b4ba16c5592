#include "foundation/LanguageManager.h"

#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"
#include "platform/PlatformPaths.h"

#include <QDebug>
#include <QFile>

#include <string_view>

namespace {

// Keys compare unit by unit on their 16-bit code units: no locale, no normalisation.
std::u16string_view unitsOf(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}

// A count that more records than the bytes left could hold is a cut file, not
// a reason to reserve memory for it.
void requireRoom(const IOReader& reader, int64_t count, int64_t smallestRecord)
{
    if (count > 0 && count * smallestRecord > int64_t(reader.remainingBytes()))
        throw DataScanException();
}

QString withoutCarets(QString text)
{
    text.remove(QLatin1Char('^'));
    return text;
}

// Whether a text is already trimmed and lower-case, as the table's keys are.
// ASCII is judged unit by unit; a text beyond it as Qt's own lower-case
// folding judges it.
bool isTrimmedLowerCase(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80)
            return text.isLower();
        if (unit >= u'A' && unit <= u'Z')
            return false;
    }
    return true;
}

// A text in the form the keys are compared in: trimmed and lower-case. A text
// already in that form is taken as it is, without a copy.
QString comparedKey(const QString& text)
{
    return isTrimmedLowerCase(text) ? text : text.trimmed().toLower();
}

} // namespace

LanguageManager::LanguageManager()
    : ObjectManager(QStringLiteral("Language"), std::make_shared<LanguageItem>(-1, 0), true)
{
    loadOptionsFromFile();
}

LanguageManager* LanguageManager::getInstance()
{
    if (!s_instance)
        s_instance.reset(new LanguageManager());
    return s_instance.get();
}

void LanguageManager::resetForTesting()
{
    s_instance.reset();
    s_keys.reset();
    s_languages.reset();
    s_trimmedKeyUnits.clear();
    s_trimmedKeySpans.clear();
    s_keySlots.clear();
    s_slotLanguage = -1;
    s_sdcardFilePath = QStringLiteral("");
}

std::optional<LanguageManager::Table> LanguageManager::parseTable(const QByteArray& bytes, QString* error)
{
    // Every field is read strictly: a file cut anywhere yields no table at all
    // rather than a list without keys or keys without texts.
    try {
        IOReader reader(bytes);
        Table table;
        const int32_t languageCount = reader.readInt();
        requireRoom(reader, languageCount, 4 + 1);
        for (int32_t i = 0; i < languageCount; ++i) {
            auto language = std::make_shared<LanguageItem>();
            language->setTitle(withoutCarets(reader.readStringOrThrow()));
            language->setIsRightToLeft(reader.readBoolean());
            table.languages.append(language);
        }
        const int32_t keyCount = reader.readInt();
        const int32_t valueCount = std::max<int32_t>(languageCount, 0);
        requireRoom(reader, keyCount, 4 + 4 * int64_t(valueCount));
        for (int32_t k = 0; k < keyCount; ++k) {
            const QString key = withoutCarets(reader.readStringOrThrow()).toLower();
            QStringList values;
            values.reserve(valueCount);
            for (int32_t i = 0; i < valueCount; ++i)
                values.append(withoutCarets(reader.readStringOrThrow()));
            table.keys.append(LanguageKey(key, values));
        }
        return table;
    } catch (const DataScanException& scanError) {
        if (error)
            *error = QString::fromUtf8(scanError.what());
        return std::nullopt;
    }
}

void LanguageManager::loadOptionsFromFile()
{
    s_sdcardFilePath = PlatformPaths::instance().pathForResource(QStringLiteral("L"), QStringLiteral("bin"));
    if (s_languages || s_keys)
        return;
    if (s_sdcardFilePath.trimmed().isEmpty())
        return;
    QFile file(s_sdcardFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "LanguageManager: cannot read" << s_sdcardFilePath << file.errorString();
        return;
    }
    QString error;
    std::optional<Table> table = parseTable(file.readAll(), &error);
    if (!table) {
        // Every "@" text then reads as the empty text, as with no table at all.
        qWarning() << "LanguageManager: the language table" << s_sdcardFilePath << "is cut short:" << error;
        return;
    }
    s_languages = table->languages;
    setKeys(table->keys);
}

void LanguageManager::setKeys(const std::optional<QList<LanguageKey>>& keys)
{
    s_keys = keys;
    s_trimmedKeyUnits.clear();
    s_trimmedKeySpans.clear();
    s_keySlots.clear();
    s_slotLanguage = -1;
    if (!keys)
        return;
    // The trimmed keys side by side in one buffer: the search touches few cache lines.
    s_trimmedKeySpans.reserve(keys->size());
    for (const LanguageKey& key : *keys) {
        const QString trimmed = key.getKey().trimmed();
        s_trimmedKeySpans.append({ s_trimmedKeyUnits.size(), size_t(trimmed.size()) });
        s_trimmedKeyUnits.append(unitsOf(trimmed));
    }
    indexKeyPositions();
}

void LanguageManager::indexKeyPositions()
{
    // Out of order or doubled, a table answers what its binary search happens
    // to find; only a table in strict order gets the index that agrees with it.
    const std::u16string_view units(s_trimmedKeyUnits);
    auto keyAt = [&](qsizetype i) {
        const auto [offset, length] = s_trimmedKeySpans.at(i);
        return units.substr(offset, length);
    };
    for (qsizetype i = 1; i < s_trimmedKeySpans.size(); ++i) {
        if (keyAt(i - 1).compare(keyAt(i)) >= 0)
            return;
    }
    // A key that is not in compared form is never asked for: a probe always is.
    s_keySlots.reserve(s_keys->size());
    for (qsizetype i = 0; i < s_keys->size(); ++i) {
        const QString key = s_keys->at(i).getKey().trimmed();
        if (isTrimmedLowerCase(key))
            s_keySlots.insert(key, KeySlot { i, QString() });
    }
}

void LanguageManager::fillSlotValues(int languageIndex)
{
    for (KeySlot& slot : s_keySlots)
        slot.value = s_keys->at(slot.position).getKeyValue(languageIndex);
    s_slotLanguage = languageIndex;
}

QString LanguageManager::getKeyValue(const QString& text)
{
    return getKeyValue(text, currentLanguageIndex());
}

QString LanguageManager::getKeyValue(const QString& text, int languageIndex)
{
    if (!s_languages || !s_keys || languageIndex < 0 || languageIndex >= s_languages->size())
        return QStringLiteral("");
    if (!s_keySlots.isEmpty()) {
        if (s_slotLanguage != languageIndex)
            fillSlotValues(languageIndex);
        // Every indexed key is in compared form, so a text found as it stands
        // is in that form too: the common case reads the text only to hash it.
        if (const auto slot = s_keySlots.constFind(text); slot != s_keySlots.cend())
            return slot->value;
        if (isTrimmedLowerCase(text))
            return text;
        const QString probe = text.trimmed().toLower();
        const auto slot = s_keySlots.constFind(probe);
        return slot == s_keySlots.cend() ? probe : slot->value;
    }
    const QString probe = comparedKey(text);
    const qsizetype found = findKey(probe);
    // A missing key stands for itself in every language.
    return found < 0 ? probe : s_keys->at(found).getKeyValue(languageIndex);
}

LanguageKey LanguageManager::getLanguageKey(const QString& text) const
{
    const QString probe = comparedKey(text);
    const qsizetype found = findKey(probe);
    if (found >= 0)
        return s_keys->at(found);
    return LanguageKey(probe, getEmptyValues(probe));
}

qsizetype LanguageManager::findKey(const QString& probe)
{
    if (!s_keys)
        return -1;
    if (!s_keySlots.isEmpty()) {
        const auto slot = s_keySlots.constFind(probe);
        return slot == s_keySlots.cend() ? -1 : slot->position;
    }
    qsizetype lo = 0;
    qsizetype hi = s_keys->size() - 1;
    while (hi >= lo) {
        const qsizetype mid = (lo + hi) / 2;
        const auto [offset, length] = s_trimmedKeySpans.at(mid);
        const int order = std::u16string_view(s_trimmedKeyUnits).substr(offset, length).compare(unitsOf(probe));
        if (order == 0)
            return mid;
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

const std::shared_ptr<StorableObject>* LanguageManager::firstStored() const
{
    // The first item an enumeration of the store would give, read in place.
    const StorableItems& stored = items();
    for (int32_t id = 1; id < nextId(); ++id) {
        if (const auto found = stored.constFind(id); found != stored.cend())
            return &found.value();
    }
    return nullptr;
}

int LanguageManager::currentLanguageIndex() const
{
    // The same item getFirst answers, without making a default one or
    // sharing the item: this runs for every "@" text.
    const std::shared_ptr<StorableObject>* first = firstStored();
    const auto* item = first ? dynamic_cast<const LanguageItem*>(first->get()) : nullptr;
    return item ? item->languageIndex() : 0;
}

QStringList LanguageManager::getEmptyValues(const QString& text) const
{
    const qsizetype count = s_languages ? s_languages->size() : 0;
    QStringList values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(text);
    return values;
}

std::shared_ptr<LanguageItem> LanguageManager::getFirst() const
{
    if (const std::shared_ptr<StorableObject>* first = firstStored()) {
        if (auto item = std::dynamic_pointer_cast<LanguageItem>(*first))
            return item;
    }
    return std::make_shared<LanguageItem>(-1, 0);
}

std::shared_ptr<LanguageItem> LanguageManager::findLang(int index) const
{
    if (!s_languages || index < 0 || index >= s_languages->size())
        return nullptr;
    return s_languages->at(index);
}
