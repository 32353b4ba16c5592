// A leaf of a laid-out profile: an image, a text and a transparent button on
// top of each other, all sharing the item's frame. The text comes from the
// element (literal, a scope variable, or an "@" key) and is marked to run right
// to left; the button runs the element's command, or selects a list or tree row,
// on touch down. A marquee style scrolls the text around the item every 0.1 s
// for as long as the item is on screen.
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"
#include "platform/UIView.h"
#include "toolkit/NorvikProfileElement.h"

class Portlet2Interface;
class QTimer;
class UIButton;
class UIImageView;
class UITextView;

class ZeltoLayoutItem : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "ZeltoLayoutItem";
    static constexpr int kMarqueeIntervalMs = 100;
    static constexpr char16_t kRightToLeftMark = 0x200F;
    static constexpr char16_t kRightToLeftEmbedding = 0x202B;

    explicit ZeltoLayoutItem(QWidget* parent = nullptr);

    // Builds the leaf; `siblingCount` is the number of children of its parent element.
    void initUI(NorvikProfileElement& element, const NorvikScopePtr& scope, int pw, int ph, int siblingCount,
        Portlet2Interface* page, int index);

    // One step of the marquee.
    void marqueeText();
    bool isMarqueeRunning() const;

    UIButton* button() const { return m_button; }
    UITextView* text() const { return m_text; }
    UIImageView* image() const { return m_image; }

    // The text a leaf shows before it is marked: a scope variable named by the
    // element's text (an "@" value looked up), an "@" key, or the text itself.
    static QString resolveText(const QString& elementText, const NorvikScopePtr& scope);
    // A "$" style names a scope variable holding the style name; a variable the
    // scope lacks (or no scope) gives no name.
    static QString resolveStyleName(const QString& elementStyle, const NorvikScopePtr& scope);
    // The command id of a leaf: the element's text as a number (-1 when
    // absent), or the number held by the scope variable of that name.
    static int resolveCommandId(const QString& commandid, const NorvikScopePtr& scope);
    // A right-to-left mark in front, an embedding after every line feed.
    static QString markRightToLeft(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startMarquee(int fontSize);
    void bindButton(int commandId, Portlet2Interface* page, int index);

    UIButton* m_button = nullptr;
    UITextView* m_text = nullptr;
    UIImageView* m_image = nullptr;
    QTimer* m_marqueeTimer = nullptr;
};
