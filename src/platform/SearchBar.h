// The search bar of the search screens: a tinted strip holding a rounded text
// field and, when asked for, a cancel button at its far (left) end. Editing
// begins when the field takes the focus or the user types into it, and ends
// once when the field loses the focus or the bar resigns it (the phone's
// "hide the keyboard"); the Return key is the keyboard's search key. Each of
// these reaches the delegate; text set by code reaches nobody.
#pragma once

#include "platform/UIView.h"

#include <QColor>
#include <QString>

class QLineEdit;
class QPushButton;
class SearchBarDelegate;

class SearchBar : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "SearchBar";
    static constexpr double kStandardHeight = 44;

    explicit SearchBar(QWidget* parent = nullptr) : SearchBar(kKind, parent) {}

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    QFont textFont() const;
    void setTextFont(const QFont& font);
    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& tint);

    // Not owned.
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    // Gives the field the keyboard focus.
    void becomeFirstResponder();
    // Takes the focus away; editing under way ends and the delegate hears of it.
    void resignFirstResponder();
    bool isEditing() const { return m_editing; }

    // The parts, for tests that type and tap.
    QLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    SearchBar(std::string_view kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void beginEditing();
    void endEditing();
    void layoutParts();

    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_cancelButton = nullptr;
    SearchBarDelegate* m_delegate = nullptr;
    QColor m_tint = QColor(0xB5, 0xBE, 0xC6);
    bool m_showsCancelButton = false;
    bool m_editing = false;
};
