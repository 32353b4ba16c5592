#include "foundation/MobileSettings.h"

#include "foundation/DatabaseHelper.h"

std::unique_ptr<MobileSettings> MobileSettings::s_instance;
QString MobileSettings::s_SMS_MESSAGE = QStringLiteral("");
bool MobileSettings::s_DisplayFirstCalendar = true;
const QString MobileSettings::kDefaultDebugMobileNo = QStringLiteral("09120000000");
QString MobileSettings::s_debugMobileNo = MobileSettings::kDefaultDebugMobileNo;
const QString MobileSettings::kDefaultSmsFallbackMessage = QStringLiteral("KouwpkcCdnurwlirxpzWclr");
const QString MobileSettings::kDefaultSmsFallbackNumber = QStringLiteral("30007650");
QString MobileSettings::s_smsFallbackMessage = MobileSettings::kDefaultSmsFallbackMessage;
QString MobileSettings::s_smsFallbackNumber = MobileSettings::kDefaultSmsFallbackNumber;

MobileSettings& MobileSettings::getInstance()
{
    if (s_instance)
        return *s_instance;
    // The record is the instance before it is filled; nothing the filling
    // calls asks for it.
    s_instance = std::make_unique<MobileSettings>();
    DatabaseHelper helper;
    helper.setMobileSettings(*s_instance);
    return *s_instance;
}

void MobileSettings::setInstance(std::unique_ptr<MobileSettings> record)
{
    s_instance = std::move(record);
}

void MobileSettings::resetInstance()
{
    s_instance.reset();
}
