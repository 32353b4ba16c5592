// A language: its title and direction as the language table lists them, and in
// the store's one item, the index of the current language.
#pragma once

#include "foundation/StorableObject.h"

#include <QString>

class LanguageItem : public StorableObject {
public:
    LanguageItem() = default;
    LanguageItem(int32_t id, int32_t languageIndex) : StorableObject(id), m_languageIndex(languageIndex) {}

    int32_t languageIndex() const { return m_languageIndex; }
    void setLanguageIndex(int32_t index) { m_languageIndex = index; }
    bool isRightToLeft() const { return m_isRightToLeft; }
    void setIsRightToLeft(bool rightToLeft) { m_isRightToLeft = rightToLeft; }
    // Null when the language has no title.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Writes the id and the language index; the direction and title are not kept.
    void saveObject(DataOutputStream1& writer) override;

private:
    int32_t m_languageIndex { 0 };
    bool m_isRightToLeft { true };
    QString m_title;
};
