#include "content/BookSearchText.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isDiacritic(char16_t unit)
{
    return (unit >= 0x064B && unit <= 0x065F) || unit == 0x0670;
}

bool dropped(char16_t unit, BookSearchText::Letters letters)
{
    switch (letters) {
    case BookSearchText::Letters::Kept:
        return false;
    case BookSearchText::Letters::LowercaseAtoFDropped:
        return unit >= u'a' && unit <= u'f';
    case BookSearchText::Letters::AtoFDropped:
        return (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F') || unit == u'#';
    }
    return false;
}

char16_t folded(char16_t unit)
{
    switch (unit) {
    case 0x06CC: // Persian yeh
    case 0x0649: // alef maksura
        return 0x064A;
    case 0x06A9: // keheh
        return 0x0643;
    default:
        break;
    }
    if (unit >= 0x06F0 && unit <= 0x06F9)
        return char16_t(u'0' + (unit - 0x06F0));
    if (unit >= 0x0660 && unit <= 0x0669)
        return char16_t(u'0' + (unit - 0x0660));
    return unit;
}

} // namespace

QString BookSearchText::normalise(QStringView text, Letters letters)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (isDiacritic(unit) || dropped(unit, letters))
            continue;
        out[length++] = folded(unit);
    }
    result.truncate(length);
    return result;
}

bool BookSearchText::contains(QStringView text, QStringView query)
{
    const qsizetype m = query.size();
    if (m == 0 || m > text.size())
        return false;
    const char16_t* q = query.utf16();
    const char16_t* at = text.utf16();
    // One past the last place the query can start.
    const char16_t* const end = at + (text.size() - m) + 1;
    const char16_t first = q[0];
    const char16_t last = q[m - 1];
    // The units between the first and the last (none for a query of one or two).
    auto matchesAt = [&](const char16_t* place) { return m <= 2 || std::equal(q + 1, q + m - 1, place + 1); };
    // The first and the last unit rule out nearly every place at once (eight
    // places a step where the processor can); only where both fit is the
    // query compared whole. Persian text repeats a few letters so often that
    // looking for the first unit alone stops every few places.
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    for (; end - at >= 8; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, firsts), _mm_cmpeq_epi16(ends, lasts))));
        for (; mask != 0; mask &= mask - 1) {
            // Two mask bits per unit: the lower one names the place.
            const unsigned bit = unsigned(std::countr_zero(mask));
            if (bit % 2 == 0 && matchesAt(at + bit / 2))
                return true;
        }
    }
#endif
    for (; at < end; ++at) {
        if (*at == first && at[m - 1] == last && matchesAt(at))
            return true;
    }
    return false;
}

QString BookSearchText::withoutErabAndLowercaseAtoF(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit >= 0x064B && unit <= 0x0652) || (unit >= u'a' && unit <= u'f'))
            continue;
        result.append(c);
    }
    return result;
}
