// The parse in place and the table of shared names.

#include "engine/XmlDocument.h"

pugi::xml_parse_result XmlDocument::parse(unsigned options)
{
    return m_document.load_buffer_inplace(m_text.data(), size_t(m_text.size()), options, pugi::encoding_utf8);
}

const QString& XmlDocument::name(const char* utf8)
{
    const std::string_view key(utf8);
    const auto found = m_names.find(key);
    if (found != m_names.end())
        return found->second;
    return m_names.emplace(key, QString::fromUtf8(key.data(), qsizetype(key.size()))).first->second;
}
