// The older icon selector. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "platform/UITextView.h"
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class TransparentIconSelector : public UITextView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentIconSelector";
    TransparentIconSelector() : UITextView(kKind, nullptr) {}
    int textboxLeft() const { return m_textboxLeft; }
    void setTextboxLeft(int value) { m_textboxLeft = value; }
    int dotdotWidth() const { return m_dotdotWidth; }
    void setDotdotWidth(int value) { m_dotdotWidth = value; }
    int state() const { return m_state; }
    void setState(int value) { m_state = value; }
    // Kept but never answered.
    std::shared_ptr<void> leftwidth() const { return nullptr; }
    void setLeftwidth(const std::shared_ptr<void>& value) { m_leftwidth = value; }
    // Kept but never answered.
    QString dotdotBinary() const { return QString(); }
    void setDotdotBinary(const QString& value) { m_dotdotBinary = value; }
    // Kept but never answered.
    std::shared_ptr<void> iconImgs() const { return nullptr; }
    void setIconImgs(const std::shared_ptr<void>& value) { m_iconImgs = value; }
    static QImage textboxImgs() { return QImage(); }
    static void setTextboxImgs(const QImage&) {}
    bool keyPressed(int) { return false; }
    bool pointerPressed(int, int) { return false; }
    int getState() const { return -1; }

private:
    int m_textboxLeft { 0 };
    int m_dotdotWidth { 0 };
    int m_state { 0 };
    std::shared_ptr<void> m_leftwidth {};
    QString m_dotdotBinary {};
    std::shared_ptr<void> m_iconImgs {};
};
