/*
 * A plain value holder. Four int fields are set and read through accessors, every text getter
 * returns an empty string, and every static constant is fixed at -1 or 0.
 */
#pragma once
// An older service package record; nothing creates it.

#include <QString>
#include <QStringList>
#include <optional>

class SoftItem {
public:
    SoftItem() = default;

    // NOINSTALL, INSTALLED and the three content types all return -1, so a comparison against any
    // one of them matches the others too.
    static int SOFT_ITEM_NOINSTALL() { return -1; }
    static int SOFT_ITEM_INSTALLED() { return -1; }
    static int SOFT_CONTENTTYPE_PATH() { return -1; }
    static int SOFT_CONTENTTYPE_CONTENT() { return -1; }
    static int SOFT_CONTENTTYPE_WINDOWS() { return -1; }
    // Every show-place constant returns 0, the same value as a fresh item's m_showPlace, so a new
    // item compares equal to each of them.
    static int SOFT_SHOWPLACE_ElecServices() { return 0; }
    static int SOFT_SHOWPLACE_Info() { return 0; }
    static int SOFT_SHOWPLACE_Social() { return 0; }
    static int SOFT_SHOWPLACE_Library() { return 0; }
    static int SOFT_SHOWPLACE_UrbanInfo() { return 0; }
    static int SOFT_SHOWPLACE_Tour() { return 0; }
    static int SOFT_SHOWPLACE_Help() { return 0; }
    // No list is ever given, so a caller always gets the empty optional.
    static std::optional<QStringList> _ShowPlaceItems() { return std::nullopt; }

    QString version() const { return QStringLiteral(""); }
    QString description() const { return QStringLiteral(""); }
    QString updateMessage() const { return QStringLiteral(""); }
    QString info() const { return QStringLiteral(""); }
    QString path() const { return QStringLiteral(""); }
    QString dataContent() const { return QStringLiteral(""); }
    QString pageContent() const { return QStringLiteral(""); }
    QString workflowContent() const { return QStringLiteral(""); }

    int serverId() const { return m_serverId; }
    void setServerId(int v) { m_serverId = v; }
    int type() const { return m_type; }
    void setType(int v) { m_type = v; }
    int showPlace() const { return m_showPlace; }
    void setShowPlace(int v) { m_showPlace = v; }
    int contentType() const { return m_contentType; }
    void setContentType(int v) { m_contentType = v; }

private:
    // All four start at 0 and change only through their setters.
    int m_serverId = 0;
    int m_type = 0;
    int m_showPlace = 0;
    int m_contentType = 0;
};
