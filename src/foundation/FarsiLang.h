// The language object of interface language 0. Each title field is an array of 16-bit units; its getters answer none.
#pragma once

#include "foundation/LM.h"

class FarsiLang : public LM {
protected:
    QStringList heldTitles() const override;
    QString titleGetterResult() const override { return {}; }
};
