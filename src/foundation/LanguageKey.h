// One key of the language table ("@" included, lower-cased) with its text in
// every listed language.
#pragma once

#include <QString>
#include <QStringList>

class LanguageKey {
public:
    LanguageKey() = default;
    LanguageKey(const QString& key, const QStringList& values) : m_key(key), m_values(values) {}

    const QString& getKey() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    const QStringList& getKeyValues() const { return m_values; }
    void setKeyValues(const QStringList& values) { m_values = values; }

    // The text at that index; the empty text outside the values.
    QString getKeyValue(int index) const;

private:
    QString m_key;
    QStringList m_values;
};
