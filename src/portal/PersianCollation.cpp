#include "portal/PersianCollation.h"

#include "foundation/StringUtils.h"

#include <unicode/ucol.h>

namespace {

const UChar* units(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}

} // namespace

PersianCollation::PersianCollation()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("fa", &status);
    if (U_FAILURE(status)) {
        ucol_close(m_collator);
        m_collator = nullptr;
    }
}

PersianCollation::~PersianCollation()
{
    ucol_close(m_collator);
}

bool PersianCollation::less(const QString& a, const QString& b) const
{
    const QString left = a.isNull() ? QString() : StringUtils::arabicToPersianCharachters(a);
    const QString right = b.isNull() ? QString() : StringUtils::arabicToPersianCharachters(b);
    if (m_collator) {
        const UCollationResult order = ucol_strcoll(m_collator, units(left), int32_t(left.size()), units(right), int32_t(right.size()));
        if (order != UCOL_EQUAL)
            return order == UCOL_LESS;
    }
    return a < b;
}
