#include "foundation/IslamicDate.h"

#include "foundation/DateUtils.h"
#include "foundation/GregorianDate.h"

Date IslamicDate::getToday()
{
    return DateUtils::gregorian2Islamic(GregorianDate::getToday());
}
