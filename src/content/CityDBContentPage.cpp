#include "content/CityDBContentPage.h"

CityDBContentPage::CityDBContentPage(const citydb::CityInfoItem& cityInfo, QObject* parent)
    : ContentTextScreen(cityInfo.UnitName, detailsText(cityInfo), parent)
    , m_cityInfo(cityInfo)
{
}

QString CityDBContentPage::detailsText(const citydb::CityInfoItem& unit)
{
    QString text;
    if (!unit.UnitName.isEmpty())
        text += QStringLiteral("نام: ") + unit.UnitName + QChar(u'\n');
    if (!unit.Phone.isEmpty())
        text += QStringLiteral("شماره تماس: ") + unit.Phone + QChar(u'\n');
    if (!unit.ADDR.isEmpty())
        text += QStringLiteral("آدرس: ") + unit.ADDR;
    return QChar(0x202B) + text;
}

QString CityDBContentPage::textShown() const
{
    // The number reads left to right inside the Persian line: without the
    // isolate its groups would come out in reverse order ("1234-031").
    citydb::CityInfoItem shown = m_cityInfo;
    if (!shown.Phone.isEmpty())
        shown.Phone = QChar(0x2066) + shown.Phone + QChar(0x2069);
    return shownText(detailsText(shown));
}
