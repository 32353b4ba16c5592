// The language object of interface language 2. Each title field is a text; its getters answer the empty text.
#pragma once

#include "foundation/LM.h"

class EnglishLang : public LM {
protected:
    QStringList heldTitles() const override;
    QString titleGetterResult() const override { return QStringLiteral(""); }
};
