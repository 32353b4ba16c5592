// The older horizontal selector. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "platform/UITextView.h"
#include <QString>
#include <memory>
#include <optional>

class TransparentHorizontalSelector : public UITextView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentHorizontalSelector";
    TransparentHorizontalSelector() : TransparentHorizontalSelector(kKind) {}
    int getState() const { return -1; }
    
    protected:
        explicit TransparentHorizontalSelector(std::string_view kind) : UITextView(kind, nullptr) {}
};
