// The hand-written screens of the built-in content (the books and the city
// guide) share one frame: the list background picture, a header picture with
// the caption in "BYekan" 18 in the theme's title colour, a toolbar tinted
// with the theme's _MenuBackColorHi whose back button takes the right half of
// the screen (the screen's other buttons share the left half), and the
// screen's own controls between them. On a tablet the header is twice as
// tall and the content starts at 126 points.
//
// A screen is shown in one of two ways: presented over the window that shows
// the presenting screen (or the page host), or laid as a subview on another
// screen's view. Either way its back button takes its view off and the screen
// goes with it once the event is over; screens shown from it go too.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class UIButton;
class UITextView;
class UIView;

class ContentScreen : public QObject {
    Q_OBJECT
public:
    ~ContentScreen() override;

    // Built on first use.
    UIView* view();
    const QString& caption() const { return m_caption; }

    // Laid over the whole window that shows the presenter; the presenter owns this screen.
    void presentOver(ContentScreen* presenter);
    // The same over the window that shows a view (the page host's), which owns this screen.
    void presentOverView(QWidget* presenterView);
    // Added on top of the other screen's view, which owns this screen.
    void showOn(ContentScreen* below);
    // Added on top of a view (the page host's), which owns this screen.
    void showOnView(QWidget* superview);

    // The back button: the view comes off and the screen is deleted after the event.
    virtual void prevPage();

    UIView* tbrMain() const { return m_tbrMain; }
    UIButton* backButton() const { return m_backButton; }
    // The toolbar's other buttons, right to left; null past the last.
    UIButton* actionButton(int index = 0) const { return m_actionButtons.value(index); }
    UITextView* captionLabel() const { return m_captionLabel; }

    // The text font of the book screens: "BYekan" 22 on a phone, 27 on a tablet.
    static QFont textFont();
    // A text as shown: Persian digits and letters.
    static QString shownText(const QString& text);

protected:
    explicit ContentScreen(const QString& caption, QObject* parent = nullptr);

    // Builds the view; the default is the common frame around buildContent.
    virtual UIView* loadView();
    // The size the view is built in: that of the view it is laid on or over
    // (below the status bar the page host is shorter than the screen), the
    // screen's until it is shown.
    QSizeF viewSize() const;
    // The screen's own controls, within the area between header and toolbar.
    virtual void buildContent(UIView* view, const QRectF& area) = 0;
    // Deletes the view now. A screen whose views call back into it (a table's
    // data source, a bar's delegate) does so first thing in its destructor,
    // while it is still whole.
    void deleteView();
    // Called when the screen closes, before its view comes off (stop work here).
    virtual void closing() {}
    // One more button on the toolbar's left half, after (left of) the others.
    UIButton* addToolbarButton(const QString& title, std::function<void()> action);

private:
    void place(QWidget* superview);
    UIButton* toolbarButton(const QString& title, const QRectF& frame, std::function<void()> action);
    void layoutActionButtons();

    QString m_caption;
    QSizeF m_viewSize;
    QPointer<UIView> m_view;
    UIView* m_tbrMain = nullptr;
    UIButton* m_backButton = nullptr;
    QList<UIButton*> m_actionButtons;
    UITextView* m_captionLabel = nullptr;
    bool m_closing = false;
};
