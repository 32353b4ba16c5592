// The older English text box. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "platform/UITextView.h"
#include <QString>
#include <memory>
#include <optional>

class TransparentEngTextBox : public UITextView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentEngTextBox";
    TransparentEngTextBox() : UITextView(kKind, nullptr) {}
    explicit TransparentEngTextBox(const QString&) : TransparentEngTextBox() {}
    TransparentEngTextBox(const QString&, int) : TransparentEngTextBox() {}
};
