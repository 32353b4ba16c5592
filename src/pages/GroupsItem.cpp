#include "pages/GroupsItem.h"

#include "foundation/DataOutputStream1.h"

void GroupsItem::saveObject(DataOutputStream1& writer)
{
    writer.writeInt(id_());
    writer.writeInt(m_MapGroupID);
    m_IconLen = int32_t(m_IconContent.size());
    writer.writeInt(m_IconLen);
    if (m_IconLen >= 1)
        writer.write(m_IconContent);
}
