// A push button whose title is shown as written. Qt reads an "&" in a
// button's text as the mark of its shortcut: the letter after it is
// underlined, the "&" is not drawn, and Alt with that letter clicks the
// button through the window's shortcuts, past every filter that holds a
// page's input. A title that comes from a service (a command's caption, an
// alert's button) is any text the service chose, "ثبت & ارسال" among them:
// here every "&" is a character like any other, and no title makes a
// shortcut.
#pragma once

#include <QPushButton>
#include <QString>

class PlainTextButton : public QPushButton {
    Q_OBJECT
public:
    explicit PlainTextButton(const QString& title, QWidget* parent = nullptr);

    // The title as written ("&" included); text() holds it as Qt draws it.
    QString title() const { return m_title; }

private:
    QString m_title;
};
