#include "foundation/LanguageKey.h"

QString LanguageKey::getKeyValue(int index) const
{
    if (index < 0 || index >= m_values.size())
        return QStringLiteral("");
    return m_values.at(index);
}
