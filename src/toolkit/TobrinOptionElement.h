// The older option form element. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class TobrinOptionElement {
public:
    void render() {}
};
