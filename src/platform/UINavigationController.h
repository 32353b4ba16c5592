// A stack of screens under one navigation bar, as the phone's navigation
// controller shows them: the root screen's view first, views pushed over it
// with a back control that pops them. The bar lies over the top of the content
// the way the modern system lays it (the content runs beneath the bar and keeps
// its own top margin); on an older system version the content starts below it.
//
// The controller is presented over another view's window and dismissed again;
// neither waits for anything. Pushed views belong to the controller and go when
// they are popped or with it; the root view belongs to whoever set it.
#pragma once

#include "platform/BarButtonItem.h"
#include "platform/UIView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class UIButton;
class UILabel;

class UINavigationController : public QObject {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 44;
    // The status strip the modern bar reaches up under.
    static constexpr double kStatusHeight = 20;

    explicit UINavigationController(QObject* parent = nullptr);
    ~UINavigationController() override;

    // The container: the bar and the top view of the stack.
    UIView* view();
    UIView* navigationBar() const { return m_bar; }

    void setRootView(UIView* view, const QString& title);
    // The root screen's two bar buttons (the Today and back buttons of a screen).
    void setLeftBarButtonItem(const BarButtonItemPtr& item);
    void setRightBarButtonItem(const BarButtonItemPtr& item);
    UIButton* leftButton() const { return m_leftButton; }
    UIButton* rightButton() const { return m_rightButton; }
    // The back control of a pushed view; hidden at the root.
    UIButton* backButton() const { return m_backButton; }

    void pushView(UIView* view, const QString& title, bool animated);
    void popViewAnimated(bool animated);
    QList<UIView*> viewStack() const;
    UIView* topView() const;

    // Lays the controller over the presenter's window area and returns at once.
    void presentOver(QWidget* presenter, bool animated);
    // Takes the controller off the screen; its views stay alive with it.
    void dismissAnimated(bool animated);
    bool isPresented() const;

    // The content's top: the whole view with the modern layout, below the bar otherwise.
    double contentTop() const;

private:
    struct Level {
        QPointer<UIView> view;
        QString title;
    };

    void buildBar();
    UIButton* makeBarButton(const QString& title);
    void layoutLevels();
    void refreshBar();
    static bool barOverContent();

    QPointer<UIView> m_view;
    UIView* m_bar = nullptr;
    UIView* m_hairline = nullptr;
    UILabel* m_titleLabel = nullptr;
    UIButton* m_leftButton = nullptr;
    UIButton* m_rightButton = nullptr;
    UIButton* m_backButton = nullptr;
    BarButtonItemPtr m_leftItem;
    BarButtonItemPtr m_rightItem;
    QList<Level> m_levels;
};
