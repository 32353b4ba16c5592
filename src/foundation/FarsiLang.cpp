#include "foundation/FarsiLang.h"

QStringList FarsiLang::heldTitles() const
{
    // Every title; the sign-up waiting title is spelled with a lower-case "w".
    QStringList titles = titleNames();
    titles.replace(titles.indexOf(QStringLiteral("MessageWaitUntilSMSCome")), QStringLiteral("MessagewaitUntilSMSCome"));
    return titles;
}
