// The splash of a book: its cover picture over the whole screen for 2.0 s,
// laid on the page host's view; then the splash comes off and the book's
// index is presented over that view. The book id alone picks cover and index:
// "verselin" the poems, "nahj" the sermons, anything else the supplications.
#pragma once

#include "content/ContentScreen.h"

#include <QPointer>
#include <QTimer>

class BooksSplashPage : public ContentScreen {
    Q_OBJECT
public:
    static constexpr int kSplashMs = 2000;

    explicit BooksSplashPage(QObject* parent = nullptr);

    // Picks the index (made at once) and the cover; the image name is not used.
    void setBack(const QString& imageName, const QString& book);
    // Lays the splash on the page host's view; the timer starts.
    void showOnHost(QWidget* hostView);
    // Takes the splash off and presents the index over the page host's view.
    void showBook();

    const QString& imageName() const { return m_imageName; }
    ContentScreen* index() const { return m_index; }

protected:
    UIView* loadView() override;
    void buildContent(UIView*, const QRectF&) override {}

private:
    QPointer<ContentScreen> m_index;
    QPointer<QWidget> m_hostView;
    QString m_imageName;
    QTimer m_timer;
};
