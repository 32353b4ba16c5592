// The language table "L.bin" from its readable source (data/language.json):
//   { "languages": [ { "title": "فارسی", "rightToLeft": true }, ... ],
//     "keys": { "@key": [ "text in language 0", "text in language 1", ... ], ... } }
// Keys are written in ascending order of their trimmed, lower-cased text compared
// unit by unit, the order the reader's binary search expects.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct LanguageTableSource {
    struct Language {
        QString title;
        bool rightToLeft { true };
    };
    struct Entry {
        QString key;
        QStringList values;
    };
    QList<Language> languages;
    QList<Entry> keys;
};

// Throws std::runtime_error when the source is malformed (a key without "@",
// a key given twice, a value list of the wrong length).
LanguageTableSource languageTableFromJson(const QJsonObject& source);
// The file image with the keys sorted; throws as above.
QByteArray buildLanguageTable(const LanguageTableSource& table);
void generateLanguageTable(const QJsonObject& source, const QString& outPath);
