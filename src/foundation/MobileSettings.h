#pragma once
// The options record: what the build's options file "s1.bin" says (server
// URL, program type, sign-up SMS, groups, theme, menu, flags) together with
// the user's sign-up state from the store's settings table. One instance for
// the process, made and filled by the first getInstance.

#include "foundation/GroupItem.h"
#include "foundation/Menu.h"
#include "foundation/Theme.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class MobileSettings {
public:
    static constexpr int PROGRAM_BRINDLE0 = 0;
    static constexpr int PROGRAM_BRINDLE1 = 1;
    static constexpr int PROGRAM_BRINDLE2 = 2;

    // The record, created with the defaults and filled on the first call
    // (options file, then the settings table, then the debug flag).
    static MobileSettings& getInstance();
    // The record without creating or filling it; null before the first
    // getInstance or setInstance.
    static MobileSettings* instance() { return s_instance.get(); }
    static void setInstance(std::unique_ptr<MobileSettings> record);
    // Drops the record so the next getInstance makes a new one; for tests.
    static void resetInstance();
    static std::unique_ptr<MobileSettings> init() { return std::make_unique<MobileSettings>(); }

    static QString SMS_MESSAGE() { return s_SMS_MESSAGE; }
    static void setSMS_MESSAGE(const QString& text) { s_SMS_MESSAGE = text; }
    static bool _DisplayFirstCalendar() { return s_DisplayFirstCalendar; }
    static void set_DisplayFirstCalendar(bool v) { s_DisplayFirstCalendar = v; }

    // The mobile number that the debug flag signs the user up with.
    static QString debugMobileNo() { return s_debugMobileNo; }
    static void setDebugMobileNo(const QString& number) { s_debugMobileNo = number; }
    static const QString kDefaultDebugMobileNo;

    // What "SMSSend" sends, and to whom, when its message is empty.
    static QString smsFallbackMessage() { return s_smsFallbackMessage; }
    static void setSmsFallbackMessage(const QString& text) { s_smsFallbackMessage = text; }
    static QString smsFallbackNumber() { return s_smsFallbackNumber; }
    static void setSmsFallbackNumber(const QString& number) { s_smsFallbackNumber = number; }
    static const QString kDefaultSmsFallbackMessage;
    static const QString kDefaultSmsFallbackNumber;

    static void saveSettings(const MobileSettings&) {}

    QString smsNumber() const { return m_smsNumber; }
    void setSmsNumber(const QString& v) { m_smsNumber = v; }
    int calandarId() const { return m_calandarId; }
    void setCalandarId(int v) { m_calandarId = v; }
    bool showChat() const { return m_showChat; }
    void setShowChat(bool v) { m_showChat = v; }
    bool DoDebug() const { return m_DoDebug; }
    void setDoDebug(bool v) { m_DoDebug = v; }
    QString defURL() const { return m_defURL; }
    void setDefURL(const QString& v) { m_defURL = v; }
    QString buildDate() const { return m_buildDate; }
    void setBuildDate(const QString& v) { m_buildDate = v; }
    int rotationMode() const { return m_rotationMode; }
    void setRotationMode(int v) { m_rotationMode = v; }
    int showProgressBar() const { return m_showProgressBar; }
    void setShowProgressBar(int v) { m_showProgressBar = v; }
    bool showUpdateNotification() const { return m_showUpdateNotification; }
    void setShowUpdateNotification(bool v) { m_showUpdateNotification = v; }
    int pinchZoomImage() const { return m_pinchZoomImage; }
    void setPinchZoomImage(int v) { m_pinchZoomImage = v; }
    QString mobileNo() const { return m_mobileNo; }
    void setMobileNo(const QString& v) { m_mobileNo = v; }
    QString licenseKey() const { return m_licenseKey; }
    void setLicenseKey(const QString& v) { m_licenseKey = v; }
    QString smsServerNum() const { return m_smsServerNum; }
    void setSmsServerNum(const QString& v) { m_smsServerNum = v; }
    int smsPort() const { return m_smsPort; }
    void setSmsPort(int v) { m_smsPort = v; }
    bool activate() const { return m_activate; }
    void setActivate(bool v) { m_activate = v; }
    // Whether activate() was read from the store: false when the store could
    // not be read, and a user who has not signed up is then not known to be new.
    bool activateKnown() const { return m_activateKnown; }
    void setActivateKnown(bool v) { m_activateKnown = v; }
    QString regNo() const { return m_regNo; }
    void setRegNo(const QString& v) { m_regNo = v; }
    QString profileFileName() const { return m_profileFileName; }
    void setProfileFileName(const QString& v) { m_profileFileName = v; }
    QString styleFileName() const { return m_styleFileName; }
    void setStyleFileName(const QString& v) { m_styleFileName = v; }
    QString defaultDownloadURL() const { return m_defaultDownloadURL; }
    void setDefaultDownloadURL(const QString& v) { m_defaultDownloadURL = v; }
    bool useProxy() const { return m_useProxy; }
    void setUseProxy(bool v) { m_useProxy = v; }
    int splashDelayTime() const { return m_splashDelayTime; }
    void setSplashDelayTime(int v) { m_splashDelayTime = v; }
    bool hasSms() const { return m_hasSms; }
    void setHasSms(bool v) { m_hasSms = v; }
    QString smsMessage() const { return m_smsMessage; }
    void setSmsMessage(const QString& v) { m_smsMessage = v; }
    QString helpText() const { return m_helpText; }
    void setHelpText(const QString& v) { m_helpText = v; }
    int programType() const { return m_programType; }
    void setProgramType(int v) { m_programType = v; }
    QString marqueeNewsUrl() const { return m_marqueeNewsUrl; }
    void setMarqueeNewsUrl(const QString& v) { m_marqueeNewsUrl = v; }
    bool hasMem() const { return m_hasMem; }
    void setHasMem(bool v) { m_hasMem = v; }
    QString memDescription() const { return m_memDescription; }
    void setMemDescription(const QString& v) { m_memDescription = v; }
    QString memNumber() const { return m_memNumber; }
    void setMemNumber(const QString& v) { m_memNumber = v; }
    QString bannerMessage() const { return m_bannerMessage; }
    void setBannerMessage(const QString& v) { m_bannerMessage = v; }
    // None until the options file's menu block has been read.
    const std::optional<Menu>& defaultMenu() const { return m_defaultMenu; }
    void setDefaultMenu(const std::optional<Menu>& v) { m_defaultMenu = v; }
    // None until the group block or the groups table has given a list.
    const std::optional<QList<GroupItem>>& groupItems() const { return m_groupItems; }
    void setGroupItems(const std::optional<QList<GroupItem>>& v) { m_groupItems = v; }
    // None until the options file's theme block has been read.
    const std::optional<Theme>& defaultTheme() const { return m_defaultTheme; }
    void setDefaultTheme(const std::optional<Theme>& v) { m_defaultTheme = v; }
    int widgetModuleId() const { return m_widgetModuleId; }
    void setWidgetModuleId(int v) { m_widgetModuleId = v; }
    QString widgetTextFileName() const { return m_widgetTextFileName; }
    void setWidgetTextFileName(const QString& v) { m_widgetTextFileName = v; }
    QString widgetBitmapFileName() const { return m_widgetBitmapFileName; }
    void setWidgetBitmapFileName(const QString& v) { m_widgetBitmapFileName = v; }
    int defaultModule() const { return m_defaultModule; }
    void setDefaultModule(int v) { m_defaultModule = v; }

private:
    QString m_smsNumber;
    int m_calandarId = 0;
    bool m_showChat = false;
    bool m_DoDebug = false;
    QString m_defURL;
    QString m_buildDate;
    int m_rotationMode = 0;
    int m_showProgressBar = 0;
    bool m_showUpdateNotification = false;
    int m_pinchZoomImage = 0;
    QString m_mobileNo;
    QString m_licenseKey = QStringLiteral("");
    QString m_smsServerNum;
    int m_smsPort = 0;
    bool m_activate = false;
    bool m_activateKnown = true;
    QString m_regNo;
    QString m_profileFileName;
    QString m_styleFileName;
    QString m_defaultDownloadURL;
    bool m_useProxy = false;
    int m_splashDelayTime = 0;
    bool m_hasSms = false;
    QString m_smsMessage;
    QString m_helpText = QStringLiteral("");
    int m_programType = 0;
    QString m_marqueeNewsUrl = QStringLiteral("");
    bool m_hasMem = false;
    QString m_memDescription;
    QString m_memNumber;
    QString m_bannerMessage = QStringLiteral("");
    std::optional<Menu> m_defaultMenu;
    std::optional<QList<GroupItem>> m_groupItems;
    std::optional<Theme> m_defaultTheme;
    int m_widgetModuleId = 0;
    QString m_widgetTextFileName;
    QString m_widgetBitmapFileName;
    int m_defaultModule = 1000000;

    static std::unique_ptr<MobileSettings> s_instance;
    static QString s_SMS_MESSAGE;
    static bool s_DisplayFirstCalendar;
    static QString s_debugMobileNo;
    static QString s_smsFallbackMessage;
    static QString s_smsFallbackNumber;
};
