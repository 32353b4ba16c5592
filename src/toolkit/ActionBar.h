// The command bar of one page: a left menu that is never shown, a right menu
// whose commands become the page's toolbar buttons, and the page's submit
// command (what list, gallery and tree pages run when a row is chosen).
#pragma once

#include "platform/BarButtonItem.h"
#include "toolkit/Command.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>

#include <optional>

class ActionBar {
public:
    static constexpr int LeftPos = 0;
    static constexpr int RightPos = 1;

    ActionBar() = default;

    // A null command is not a command and is not added.
    void addLeftMenu(const CommandPtr& command) { if (command) m_leftMenu.append(command); }
    void addRightMenu(const CommandPtr& command) { if (command) m_rightMenu.append(command); }
    // Removes that very object (its first occurrence); others that look the same stay.
    void removeLeftMenu(const CommandPtr& command) { m_leftMenu.removeOne(command); }
    void removeRightMenu(const CommandPtr& command) { m_rightMenu.removeOne(command); }
    void clearLeftMenu() { m_leftMenu.clear(); }
    void clearRightMenu() { m_rightMenu.clear(); }

    const QList<CommandPtr>& leftMenu() const { return m_leftMenu; }
    const QList<CommandPtr>& rightMenu() const { return m_rightMenu; }
    QList<CommandPtr>& leftMenu() { return m_leftMenu; }
    QList<CommandPtr>& rightMenu() { return m_rightMenu; }

    void setSubmitCommand(const CommandPtr& command) { m_submitCommand = command; }
    const CommandPtr& submitCommand() const { return m_submitCommand; }
    // Kept as the system has it: this getter answers nothing; pages read submitCommand().
    CommandPtr getSubmitCommand() const { return nullptr; }

    // The first right-menu command with that id, or null.
    CommandPtr getMenuItemById(int id) const;
    // The options item (id -1, the interface language's options title) at the head of the right menu.
    void addOptionsMenuItem();

    // The toolbar buttons of the right menu; no list at all when it is empty.
    std::optional<QList<BarButtonItemPtr>> getMenuItems(const BarButtonItem::Action& action, QObject* target) const;

    // Drawn-bar leftovers: they answer fixed values and change nothing.
    void render() {}
    bool isOpened() const { return false; }
    bool keyPressed(int, bool) { return false; }
    bool pointerReleased(int, int) { return false; }
    int size() const { return 0; }
    int getHeight() const { return 0; }
    void setHighlightImagePath(const QString&) {}
    void setActionBarImg(const QImage&) {}

    // Class-level drawing settings that no component sets or reads.
    static bool DrawTopLine() { return s_drawTopLine; }
    static void setDrawTopLine(bool on) { s_drawTopLine = on; }
    static int TopLineColor() { return s_topLineColor; }
    static void setTopLineColor(int color) { s_topLineColor = color; }
    static bool ActionBarShadow() { return s_actionBarShadow; }
    static void setActionBarShadow(bool on) { s_actionBarShadow = on; }
    static int MenuBodyColor() { return s_menuBodyColor; }
    static void setMenuBodyColor(int color) { s_menuBodyColor = color; }
    static int MenuBorderColor() { return s_menuBorderColor; }
    static void setMenuBorderColor(int color) { s_menuBorderColor = color; }
    static int ActionBarTextColor() { return s_actionBarTextColor; }
    static void setActionBarTextColor(int color) { s_actionBarTextColor = color; }
    static int Height() { return s_height; }
    static void setHeight(int height) { s_height = height; }
    static const QImage& actionBarImg() { return s_actionBarImg; }
    static void setActionBarImgClass(const QImage& image) { s_actionBarImg = image; }
    static const QFont& font() { return s_font; }
    static void setFont(const QFont& font) { s_font = font; }

private:
    // Width of each toolbar button for n right-menu commands on a screen W points wide.
    static int buttonWidth(int n, double screenWidth);

    QList<CommandPtr> m_leftMenu;
    QList<CommandPtr> m_rightMenu;
    CommandPtr m_submitCommand;

    static inline bool s_drawTopLine { false };
    static inline int s_topLineColor { 0 };
    static inline bool s_actionBarShadow { false };
    static inline int s_menuBodyColor { 0 };
    static inline int s_menuBorderColor { 0 };
    static inline int s_actionBarTextColor { 0 };
    static inline int s_height { 0 };
    static inline QImage s_actionBarImg;
    static inline QFont s_font;
};
