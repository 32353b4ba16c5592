// A toolbar button item, as pages put them in their bottom toolbar: a title, a
// style, a fixed width, an integer tag and the action it sends to its target
// when tapped. The item is data; the toolbar that shows it makes the button.
#pragma once

#include <QPointer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class BarButtonItem {
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    using Action = std::function<void(BarButtonItem*)>;

    BarButtonItem(const QString& title, Style style, QObject* target, Action action)
        : m_title(title), m_style(style), m_target(target), m_action(std::move(action)) {}

    const QString& title() const { return m_title; }
    Style style() const { return m_style; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    QObject* target() const { return m_target; }

    // What a tap does: the action reaches its target only while the target lives.
    void trigger();

private:
    QString m_title;
    Style m_style { Style::Plain };
    QPointer<QObject> m_target;
    Action m_action;
    int m_tag { 0 };
    int m_width { 0 };
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;
