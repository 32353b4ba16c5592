#include "foundation/LanguageItem.h"

#include "foundation/DataOutputStream1.h"

void LanguageItem::saveObject(DataOutputStream1& writer)
{
    writer.writeInt(id_());
    writer.writeInt(m_languageIndex);
}
