#include "foundation/EnglishLang.h"

QStringList EnglishLang::heldTitles() const
{
    QStringList titles = titleNames();
    titles.replace(titles.indexOf(QStringLiteral("MessageWaitUntilSMSCome")), QStringLiteral("MessagewaitUntilSMSCome"));
    titles.removeAll(QStringLiteral("SahifeContent"));
    return titles;
}
