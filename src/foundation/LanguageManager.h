// The language table "L.bin" and the current language. A text that begins with
// "@" is a key; getKeyValue answers its text in the current language. The table
// belongs to the class and is read once, whole or not at all; the store of this
// object (named "Language") holds only the current language, which every launch
// starts at index 0, right to left.
#pragma once

#include "foundation/LanguageItem.h"
#include "foundation/LanguageKey.h"
#include "foundation/ObjectManager.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class LanguageManager : public ObjectManager {
public:
    using Languages = QList<std::shared_ptr<LanguageItem>>;

    static LanguageManager* getInstance();
    // The prefix of a language key.
    static inline const QString _RESURCE_START_STRING { QStringLiteral("@") };

    // The text of a key in the current language.
    QString getKeyValue(const QString& text);
    // The text of a key in a language; the empty text when no table is loaded
    // or the index lies outside the language list.
    QString getKeyValue(const QString& text, int languageIndex);
    // The key found by binary search, or a made-up key that stands for the
    // trimmed, lower-cased text in every language.
    LanguageKey getLanguageKey(const QString& text) const;
    QStringList getEmptyValues(const QString& text) const;

    // The stored current language, or a fresh default (index 0, right to left)
    // that is not stored.
    std::shared_ptr<LanguageItem> getFirst() const;
    bool langIsRightToleft() const { return getFirst()->isRightToLeft(); }
    // The listed language at that position, or null.
    std::shared_ptr<LanguageItem> findLang(int index) const;

    const std::optional<Languages>& getLanguages() const { return s_languages; }
    void setLanguages(const std::optional<Languages>& languages) { s_languages = languages; }
    const std::optional<QList<LanguageKey>>& getKeys() const { return s_keys; }
    // Keeps its own copy of the keys.
    void setKeys(const std::optional<QList<LanguageKey>>& keys);
    QString getLangPath() const { return QStringLiteral("L.bin"); }

    void loadOptionsFromFile();

    static const QString& sdcardFilePath() { return s_sdcardFilePath; }
    static void setSdcardFilePath(const QString& path) { s_sdcardFilePath = path; }

    // Drops the manager and the table, as in a fresh process.
    static void resetForTesting();

    // The parsed table of an "L.bin" image, or nothing (with the reason) when the
    // bytes end before the table does.
    struct Table {
        Languages languages;
        QList<LanguageKey> keys;
    };
    static std::optional<Table> parseTable(const QByteArray& bytes, QString* error = nullptr);

private:
    LanguageManager();
    // The position of the probe in the key table, or -1.
    static qsizetype findKey(const QString& probe);
    static void indexKeyPositions();
    // The store's first item, or null when it holds none.
    const std::shared_ptr<StorableObject>* firstStored() const;
    int currentLanguageIndex() const;

    static inline std::unique_ptr<LanguageManager> s_instance;
    static inline std::optional<QList<LanguageKey>> s_keys;
    static inline std::optional<Languages> s_languages;
    static inline QString s_sdcardFilePath { QStringLiteral("") };
    // The stored keys trimmed once, in table order, for the search: their units
    // in one buffer and each key's offset and length in it.
    static inline std::u16string s_trimmedKeyUnits;
    static inline QList<std::pair<size_t, size_t>> s_trimmedKeySpans;
    // Each trimmed key's position and its text in one language, built beside
    // the table when the table is in strict order (as a good "L.bin" is): it
    // finds what the binary search finds, without the search, and answers
    // from the slot itself. The keys are the table's own texts, so a lookup
    // compares two strings as any string hash does; the texts are those of
    // s_slotLanguage, refilled when another language is asked.
    struct KeySlot {
        qsizetype position = -1;
        QString value;
    };
    static void fillSlotValues(int languageIndex);
    static inline QHash<QString, KeySlot> s_keySlots;
    static inline int s_slotLanguage = -1;
};
