// The language object of interface language 3. Each title field is a text; its getters answer the empty text.
#pragma once

#include "foundation/LM.h"

class LatinLang : public LM {
protected:
    QStringList heldTitles() const override;
    QString titleGetterResult() const override { return QStringLiteral(""); }
};
