// The column of a form page: for each element a caption line and, below it,
// the element, stacked top to bottom across the screen in one host view. The
// host view is process-wide: the form made last owns it, and every form adds
// to whichever host was set last. `top` tells the page how tall the column is.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class UITextView;

class TransparentForm {
public:
    // The caption whose element gets the tall (comment) box.
    static inline const QString kCommentCaption = QStringLiteral("ثبت نظر:");
    static constexpr int kCaptionHeight = 50;
    static constexpr int kCaptionAdvance = 54;
    static constexpr int kElementHeight = 30;
    static constexpr int kCommentHeight = 80;
    static constexpr int kElementGap = 7;
    // Room that a text field's border and padding take above and below its line.
    static constexpr int kFieldBorder = 6;

    // A form over that host view; the view becomes the process-wide host.
    explicit TransparentForm(QWidget* hostView);
    // A form that leaves the host as it was.
    TransparentForm() = default;

    // Adds the caption view and the element view to the host (the host takes
    // them) and the element to activeItems.
    void addElement(QWidget* view, const QString& caption);

    int top() const { return m_top; }
    int getItemsCount() const { return int(m_activeItems.size()); }
    // Null outside the elements added.
    QWidget* getElement(int index) const;
    // Raises NullReferenceException before the first element is added.
    QWidget* getSelectedElement() const;
    const QList<QWidget*>& activeItems() const { return m_activeItems; }
    int selectedItemIndex() const { return m_selectedItemIndex; }
    bool dirty() const { return m_dirty; }
    bool doRenderList() const { return m_doRenderList; }

    static QWidget* hostView() { return s_hostView; }

    // Drawn-form leftovers: they do nothing or answer fixed values.
    void setAfterChangeEvent(void*) {}
    void setSelected(int) {}
    void render() {}
    void focus() {}
    void blur() {}
    void removeElement(QWidget*) {}
    void moveDown() {}
    void removeAllElements() {}
    void pointerDragged(int, int) {}
    QWidget* getElementAt(int, int) const { return nullptr; }
    void* getGraphics() const { return nullptr; }
    void* getBounds() const { return nullptr; }
    bool isfocused() const { return false; }
    bool pointerPressed(int, int) { return false; }
    bool pointerReleased(int, int) { return false; }
    bool keyPressed(int) { return false; }

    static int LowBackColor() { return s_lowBackColor; }
    static void setLowBackColor(int c) { s_lowBackColor = c; }
    static int LowHighlightColor() { return s_lowHighlightColor; }
    static void setLowHighlightColor(int c) { s_lowHighlightColor = c; }
    static int LowHighlightBorderColor() { return s_lowHighlightBorderColor; }
    static void setLowHighlightBorderColor(int c) { s_lowHighlightBorderColor = c; }
    static int itemHeight() { return s_itemHeight; }
    static void setItemHeight(int h) { s_itemHeight = h; }

private:
    static UITextView* makeCaptionView(const QString& caption);
    static void place(QWidget* view, const QRectF& frame);

    int m_top { 0 };
    QList<QWidget*> m_activeItems;
    bool m_activeItemsMade { false };
    int m_selectedItemIndex { 0 };
    bool m_dirty { true };
    bool m_doRenderList { false };

    static inline QPointer<QWidget> s_hostView;
    static inline int s_lowBackColor { 0 };
    static inline int s_lowHighlightColor { 0 };
    static inline int s_lowHighlightBorderColor { 0 };
    static inline int s_itemHeight { 0 };
};
