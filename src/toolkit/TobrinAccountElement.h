// The older money-amount form element. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "platform/UITextView.h"
#include <QString>
#include <memory>
#include <optional>

class TobrinAccountElement : public UITextView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinAccountElement";
    TobrinAccountElement() : UITextView(kKind, nullptr) {}
    // Kept but never answered.
    QString shDate() const { return QString(); }
    void setShDate(const QString& value) { m_shDate = value; }
    static int priceFontColor() { return -1; }
    static void setPriceFontColor(int) {}
    void setRegion(int, int, int, int) {}
    void focus() {}
    void showCursor() {}
    void render() {}
    void renderTitle() {}
    void setPrice(const QString&) {}
    QString getMoneyFormat(const QString&) const { return QString(); }
    bool keyPressed(int) { return false; }

private:
    QString m_shDate {};
};
