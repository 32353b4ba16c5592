#pragma once
// The prayer page: today's Jalali date and its six prayer times, laid over
// the page host by the system command that opens it. Its back button takes
// the view off and leaves through "backToPortal", which the portal registers.

#include "platform/UIView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class UIButton;
class UIImageView;
class UITextView;

class OwghatPage : public QObject {
    Q_OBJECT
public:
    explicit OwghatPage(QObject* parent = nullptr);
    ~OwghatPage() override;

    // Builds the view (the "OwghatPage" layout, in code) and fills the text.
    UIView* view();
    // Takes the view off, leaves for the portal, and deletes the page once the event is over.
    void prevPage();

    // What leaving runs after the view is off ("backToPortal").
    static void setBackToPortal(std::function<void()> back) { s_backToPortal = std::move(back); }

    // The times text for today (tests read it).
    static QString timesText();

    UITextView* text() const { return m_text; }
    UITextView* captionLabel() const { return m_captionLabel; }
    UIImageView* headerImage() const { return m_headerImage; }
    UIView* tbrMain() const { return m_tbrMain; }
    UIButton* backButton() const { return m_backButton; }

private:
    void viewDidLoad();

    QPointer<UIView> m_view;
    UITextView* m_text = nullptr;
    UITextView* m_captionLabel = nullptr;
    UIImageView* m_headerImage = nullptr;
    UIView* m_tbrMain = nullptr;
    UIButton* m_backButton = nullptr;

    static inline std::function<void()> s_backToPortal;
};
