#include "platform/BarButtonItem.h"

void BarButtonItem::trigger()
{
    if (!m_target || !m_action)
        return;
    m_action(this);
}
