// The object a text field asks before it takes an edit: the range of units the
// edit replaces and the text that takes its place (empty for a deletion).
#pragma once

#include <QString>

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool shouldChangeCharactersInRange(TextField* field, int location, int length, const QString& replacement) = 0;

protected:
    TextFieldDelegate() = default;
    TextFieldDelegate(const TextFieldDelegate&) = default;
    TextFieldDelegate& operator=(const TextFieldDelegate&) = default;
};
