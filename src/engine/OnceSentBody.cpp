#include "engine/OnceSentBody.h"

#include <algorithm>
#include <cstring>
#include <utility>

OnceSentBody::OnceSentBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    // Unbuffered: what the stack reads is what went out, so that a rewind
    // is refused as soon as a byte of it has gone.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OnceSentBody::seek(qint64 position)
{
    if (m_readFrom && position != m_offset)
        return false;
    if (position < 0 || position > m_bytes.size() || !QIODevice::seek(position))
        return false;
    m_offset = position;
    return true;
}

qint64 OnceSentBody::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, m_bytes.size() - m_offset);
    if (count <= 0)
        return 0;
    std::memcpy(data, m_bytes.constData() + m_offset, size_t(count));
    m_offset += count;
    m_readFrom = true;
    return count;
}
