// The web methods of the sample city that a signed-up user's services call
// once the caller holds a token: a bill inquiry ("GetBillInfo", by the bill's
// id) and the city's events of the day ("GetTodayEvents"). Each answer is the
// content of the method's result element: "<ErrorMessage />" first when the
// call succeeded, the fields (digits Western), and a "Summary" text that a
// page can show as it is (digits Persian).
#pragma once

#include "server/PortalStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class SoapRequest;

class SampleCityMethods {
public:
    explicit SampleCityMethods(const PortalStore& store) : m_store(store) {}

    static QStringList methodNames();
    // The result element's content; nothing for a method the city does not have.
    std::optional<QString> answer(const SoapRequest& call, QDate today) const;

    static QString persianWeekday(int weekday);

private:
    QString billInfo(const SoapRequest& call) const;
    QString todayEvents(QDate today) const;

    const PortalStore& m_store;
};
