// One point group of the venue map, kept in the map's group store: the group
// number that points refer to, its title, its icon path and zoom steps from
// the map file, and the icon that a map page gives its markers.
#pragma once

#include "foundation/StorableObject.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class GroupsItem;
using GroupsItemPtr = std::shared_ptr<GroupsItem>;

class GroupsItem : public StorableObject {
public:
    GroupsItem(int32_t storeId, int32_t groupNumber, const QString& title, const QString& iconPath,
        std::optional<QList<int32_t>> steps)
        : StorableObject(storeId)
        , m_MapGroupID(groupNumber)
        , m_Title(title)
        , m_IconPath(iconPath)
        , m_StepAccess(std::move(steps))
    {
    }

    int32_t _MapGroupID() const { return m_MapGroupID; }
    void set_MapGroupID(int32_t number) { m_MapGroupID = number; }
    const QString& _Title() const { return m_Title; }
    const QString& _IconPath() const { return m_IconPath; }
    // None when the group belongs to no step.
    const std::optional<QList<int32_t>>& _StepAccess() const { return m_StepAccess; }
    int32_t _IconLen() const { return m_IconLen; }
    const QByteArray& _IconContent() const { return m_IconContent; }
    void set_IconContent(const QByteArray& bytes) { m_IconContent = bytes; }
    const QImage& icon() const { return m_icon; }
    void setIcon(const QImage& image) { m_icon = image; }

    // The store record: store id, group number, icon length, then the icon bytes when there are any.
    void saveObject(DataOutputStream1& writer) override;

private:
    int32_t m_MapGroupID = -1;
    QString m_Title;
    QString m_IconPath;
    std::optional<QList<int32_t>> m_StepAccess;
    int32_t m_IconLen = 0;
    QByteArray m_IconContent;
    QImage m_icon;
};
