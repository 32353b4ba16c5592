#pragma once
// One service (module) as the store and the seed list know it: its ids,
// group, content type, title, texts and data bytes. This is the record part
// only; the portal shell derives from it (or adds beside it) to run the
// service. A fresh record has every number 0, every flag false and every
// text null.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class MobileServiceItem;
using MobileServiceItemPtr = std::shared_ptr<MobileServiceItem>;

class MobileServiceItem {
public:
    // Where the definitions live.
    static constexpr int SERVICE_INTERNET = 1;  // texts and data bytes in the store
    static constexpr int SERVICE_INTERNAL = 3;  // shipped "p%i.x", "w%i.x", "d%i.x"

    MobileServiceItem() = default;
    virtual ~MobileServiceItem() = default;
    MobileServiceItem(const MobileServiceItem&) = default;
    MobileServiceItem& operator=(const MobileServiceItem&) = default;

    // Every record that the store or the seed list makes comes from here, so
    // the portal can register a factory of its own, richer records.
    static MobileServiceItemPtr create();
    static void setFactory(std::function<MobileServiceItemPtr()> factory);

    int serverID() const { return m_serverID; }
    void setServerID(int v) { m_serverID = v; }
    int showPlace() const { return m_showPlace; }
    void setShowPlace(int v) { m_showPlace = v; }
    int contentType() const { return m_contentType; }
    void setContentType(int v) { m_contentType = v; }
    QString description() const { return m_description; }
    void setDescription(const QString& v) { m_description = v; }
    QString _KEY() const { return m_KEY; }
    void set_KEY(const QString& v) { m_KEY = v; }
    int type() const { return m_type; }
    void setType(int v) { m_type = v; }
    QString info() const { return m_info; }
    void setInfo(const QString& v) { m_info = v; }
    QString dataCPath() const { return m_dataCPath; }
    void setDataCPath(const QString& v) { m_dataCPath = v; }
    QString pageContent() const { return m_pageContent; }
    void setPageContent(const QString& v) { m_pageContent = v; }
    QString workflowContent() const { return m_workflowContent; }
    void setWorkflowContent(const QString& v) { m_workflowContent = v; }
    QString version() const { return m_version; }
    void setVersion(const QString& v) { m_version = v; }
    QString runningKernel() const { return m_runningKernel; }
    void setRunningKernel(const QString& v) { m_runningKernel = v; }
    // Null when the service has no data bytes.
    QByteArray dataSContent() const { return m_dataSContent; }
    void setDataSContent(const QByteArray& v) { m_dataSContent = v; }
    bool hasIcon() const { return m_hasIcon; }
    void setHasIcon(bool v) { m_hasIcon = v; }
    // The icon as Base64 text; null when none.
    QString icon() const { return m_icon; }
    void setIcon(const QString& v) { m_icon = v; }
    int dataSLen() const { return m_dataSLen; }
    void setDataSLen(int v) { m_dataSLen = v; }
    int order() const { return m_order; }
    void setOrder(int v) { m_order = v; }

private:
    int m_serverID = 0;
    int m_showPlace = 0;
    int m_contentType = 0;
    QString m_description;
    QString m_KEY;
    int m_type = 0;
    QString m_info;
    QString m_dataCPath;
    QString m_pageContent;
    QString m_workflowContent;
    QString m_version;
    QString m_runningKernel;
    QByteArray m_dataSContent;
    bool m_hasIcon = false;
    QString m_icon;
    int m_dataSLen = 0;
    int m_order = 0;
};
