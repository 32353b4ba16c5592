#include "foundation/ArabicLang.h"

QStringList ArabicLang::heldTitles() const
{
    // The same titles as the Farsi object.
    QStringList titles = titleNames();
    titles.replace(titles.indexOf(QStringLiteral("MessageWaitUntilSMSCome")), QStringLiteral("MessagewaitUntilSMSCome"));
    return titles;
}
