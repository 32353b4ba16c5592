#pragma once
// A service group of the home screen, and the class-level group list that
// the home screen's group buttons are built from. Two fixed entries follow
// the groups: update (_UpdateId) and exit (_ExitId), whose ids are the
// largest group id of the list in force plus 1 and plus 2, so a downloaded
// group never takes their id.

#include <QByteArray>
#include <QList>
#include <QString>

#include <limits>

class IOReader;

class GroupItem {
public:
    static const QString kUpdateTitle;  // "به‌روزرسانی"
    static const QString kExitTitle;    // "خروج"

    GroupItem() = default;
    GroupItem(int id, const QString& title) : m_GroupId(id), m_Title(title) {}
    static GroupItem init() { return GroupItem(); }
    static GroupItem init(int id, const QString& title) { return GroupItem(id, title); }

    int _GroupId() const { return m_GroupId; }
    void set_GroupId(int id) { m_GroupId = id; }
    QString _Title() const { return m_Title; }
    void set_Title(const QString& title) { m_Title = title; }
    // Null when the group has no icon.
    QByteArray _Base64Icon() const { return m_Base64Icon; }
    void set_Base64Icon(const QByteArray& icon) { m_Base64Icon = icon; }

    // The largest group id that leaves room for the two fixed ids above it.
    static constexpr int kLargestGroupId = std::numeric_limits<int>::max() - 2;

    // Reads the group block of the options file: replaces the class-level
    // list with the file's groups and returns it. A short file, or a group id
    // above kLargestGroupId, raises DataScanException, leaving the groups read
    // so far in the list and the fixed ids above them.
    static QList<GroupItem> load(IOReader& stream);

    static const QList<GroupItem>& list() { return s_list; }
    // Replaces the list and recomputes the fixed entries' ids from it (from
    // the ids up to kLargestGroupId: the fixed ids always fit in an int).
    static void setList(const QList<GroupItem>& groups);

    static int getCount() { return int(s_list.size()); }
    static GroupItem getAtPosition(int position);
    static int getSelectedId(int position);
    static QString getTitle(int id);
    static bool checkIsAvailable(int id);

    static int _UpdateId() { return s_UpdateId; }
    static void set_UpdateId(int id) { s_UpdateId = id; }
    static int _ExitId() { return s_ExitId; }
    static void set_ExitId(int id) { s_ExitId = id; }

    // Back to the state at start-up (no list, ids 0); for tests.
    static void reset();

private:
    static void recomputeFixedIds();

    int m_GroupId = 0;
    QString m_Title = QStringLiteral("");
    QByteArray m_Base64Icon;

    static QList<GroupItem> s_list;
    static int s_UpdateId;
    static int s_ExitId;
};
