// One page command: the id that the workflow's onCommands entries name, the
// button caption, and a visibility flag that nothing reads. Commands are made
// once and never changed; pages and action bars share them by pointer, and
// two commands that look alike are still two commands.
#pragma once

#include <QString>

#include <memory>

class Command;
using CommandPtr = std::shared_ptr<Command>;

class Command {
public:
    // The plain command: id -1, no caption, not visible.
    Command() = default;
    Command(int id, const QString& caption) : m_id(id), m_caption(caption), m_visible(true) {}
    // The same, from a UTF-16 character array (null: no caption).
    Command(int id, const char16_t* caption)
        : Command(id, caption ? QString::fromUtf16(caption) : QString()) {}

    static CommandPtr init() { return std::make_shared<Command>(); }
    static CommandPtr init(int id, const QString& caption) { return std::make_shared<Command>(id, caption); }

    int getID() const { return m_id; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString& getCaption() const { return m_caption; }
    const QString& getTitle() const { return m_caption; }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    int m_id { -1 };
    QString m_caption;
    bool m_visible { false };
};
