// The older horizontal selector form element. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/TransparentHorizontalSelector.h"
#include <QString>
#include <memory>
#include <optional>

class TobrinHorizontalSelector : public TransparentHorizontalSelector {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinHorizontalSelector";
    TobrinHorizontalSelector() : TransparentHorizontalSelector(kKind) {}
    void render() {}
};
