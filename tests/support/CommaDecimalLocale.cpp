// Tries the comma-decimal locales that scripts/deps generates or that a
// machine commonly has, and keeps the first whose decimal point really is a
// comma.

#include "CommaDecimalLocale.h"

#include <clocale>
#include <cstring>

CommaDecimalLocale::CommaDecimalLocale()
{
    if (const char* previous = std::setlocale(LC_NUMERIC, nullptr))
        m_previous = previous;
    for (const char* candidate : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8" }) {
        if (!std::setlocale(LC_NUMERIC, candidate))
            continue;
        if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            m_name = candidate;
            return;
        }
    }
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    if (isActive())
        std::setlocale(LC_NUMERIC, m_previous.c_str());
}

const char* CommaDecimalLocale::skipReason()
{
    return "no comma-decimal locale on this machine (scripts/deps generates de_DE.UTF-8)";
}
