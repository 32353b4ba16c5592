// A unit's details: its name, telephone and address, each on a line of its
// own and left out when empty, in a right-to-left embedding.
#pragma once

#include "content/CityInfoItem.h"
#include "content/ContentTextScreen.h"

class CityDBContentPage : public ContentTextScreen {
    Q_OBJECT
public:
    explicit CityDBContentPage(const citydb::CityInfoItem& cityInfo, QObject* parent = nullptr);

    const citydb::CityInfoItem& cityInfo() const { return m_cityInfo; }
    static QString detailsText(const citydb::CityInfoItem& unit);

protected:
    QString textShown() const override;

private:
    citydb::CityInfoItem m_cityInfo;
};
