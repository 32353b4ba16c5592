// The parse itself is pugixml's, in place over the UTF-8 text; what is ours
// is what it lets through that a definition must not have: references to
// entities only a DTD could declare (pugixml leaves them in the text), a
// document type declaration, text before the root, and nesting past the
// bound. Comments and processing instructions are not kept, nor anything
// after the root element.

#include "engine/GenericXmlParser.h"

#include "engine/NorvikException.h"
#include "engine/XmlDocument.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

namespace {

bool isXmlCharacter(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

int digitValue(char character, bool hexadecimal)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (hexadecimal && character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (hexadecimal && character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

// Whether the "&" at `at` begins one of the five entity references of XML or
// a character reference to a character XML allows.
bool isXmlReference(std::string_view text, size_t at)
{
    for (const std::string_view named : { "&lt;", "&gt;", "&amp;", "&apos;", "&quot;" }) {
        if (text.substr(at, named.size()) == named)
            return true;
    }
    if (text.substr(at, 2) != "&#")
        return false;
    size_t index = at + 2;
    const bool hexadecimal = index < text.size() && text[index] == 'x';
    if (hexadecimal)
        ++index;
    std::uint32_t code = 0;
    size_t digits = 0;
    for (; index < text.size() && text[index] != ';'; ++index, ++digits) {
        const int digit = digitValue(text[index], hexadecimal);
        if (digit < 0)
            return false;
        code = code * (hexadecimal ? 16 : 10) + std::uint32_t(digit);
        if (code > 0x10FFFF)
            return false;
    }
    return index < text.size() && digits > 0 && isXmlCharacter(code);
}

// Every "&" outside comments, CDATA sections and processing instructions
// must begin a reference that XML itself defines.
void refuseEntityReferences(std::string_view text)
{
    size_t at = 0;
    while ((at = text.find_first_of("&<", at)) != std::string_view::npos) {
        if (text[at] == '&') {
            if (!isXmlReference(text, at))
                throw NorvikDefinitionException(QStringLiteral("XML: an entity reference that the document cannot resolve"));
            ++at;
            continue;
        }
        std::string_view close;
        if (text.substr(at, 4) == "<!--")
            close = "-->";
        else if (text.substr(at, 9) == "<![CDATA[")
            close = "]]>";
        else if (text.substr(at, 2) == "<?")
            close = "?>";
        if (close.empty()) {
            ++at;
            continue;
        }
        const size_t end = text.find(close, at + 2);
        if (end == std::string_view::npos)
            return; // the parser refuses the unclosed section
        at = end + close.size();
    }
}

// pugixml passes over text outside the root element; before the root, it is
// refused, as the start of a document that is not XML. Only markup and white
// space may come first.
void refuseTextBeforeTheRoot(std::string_view text)
{
    size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        const char character = text[at];
        if (character == ' ' || character == '\t' || character == '\n' || character == '\r') {
            ++at;
            continue;
        }
        if (character != '<')
            throw NorvikDefinitionException(QStringLiteral("XML: text before the root element"));
        std::string_view close;
        if (text.substr(at, 2) == "<?")
            close = "?>";
        else if (text.substr(at, 4) == "<!--")
            close = "-->";
        if (close.empty())
            return; // the root, or a declaration the parser reports
        const size_t end = text.find(close, at + 2);
        if (end == std::string_view::npos)
            return;
        at = end + close.size();
    }
}

void refuseDocumentTypes(const pugi::xml_document& document)
{
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype)
            throw NorvikDefinitionException(QStringLiteral("XML: document type declarations are not read"));
    }
}

// Nesting is bounded without visiting every element. An element whose text
// takes n bytes has fewer than n / 7 levels below it, since every level takes
// at least a start tag "<a>" and an end tag "</a>"; so the walk goes down
// only into elements long enough to hide nesting past the bound, which for a
// service's texts are the root and its list of states. An element's text
// runs from its name, which pugixml leaves in place in the parsed text, to
// the name of the next element beside it (or the end of its parent's).
class NestingBound {
public:
    explicit NestingBound(const QByteArray& text)
        : m_begin(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    void check(pugi::xml_node root) const { check(root, 1, m_end); }

private:
    static constexpr qsizetype kBytesPerLevel = 7;

    static pugi::xml_node nextElement(pugi::xml_node node)
    {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }

    void check(pugi::xml_node element, int depth, const char* textEnd) const
    {
        if (depth > GenericXmlParser::kMaxDepth)
            throw NorvikDefinitionException(QStringLiteral("XML: elements nested too deeply"));
        const char* textBegin = element.name();
        if (textBegin < m_begin || textBegin > textEnd)
            throw NorvikDefinitionException(QStringLiteral("XML: an element outside its text"));
        if (depth + (textEnd - textBegin) / kBytesPerLevel <= GenericXmlParser::kMaxDepth)
            return;
        for (pugi::xml_node child = nextElement(element.first_child()); child;) {
            const pugi::xml_node next = nextElement(child.next_sibling());
            check(child, depth + 1, next ? next.name() : textEnd);
            child = next;
        }
    }

    const char* m_begin;
    const char* m_end;
};

// The text as UTF-8 in a buffer of exactly its size. toUtf8() takes room
// for three bytes a unit and keeps it: for a long definition that is twice
// the text again, held while the service runs, and enough to make the
// allocator hand the heap's top back to the system when the service ends
// and take it again, page by page, for the next. The room it took is given
// back at once, before the parser asks for its own.
QByteArray exactUtf8(const QString& text)
{
    const QByteArray roomy = text.toUtf8();
    return QByteArray(roomy.constData(), roomy.size());
}

} // namespace

XmlNodePtr GenericXmlParser::parseXML(const QString& text, bool dropWhitespace)
{
    return parseUtf8(exactUtf8(text), dropWhitespace);
}

XmlNodePtr GenericXmlParser::parseUtf8(QByteArray text, bool dropWhitespace)
{
    return parse(std::move(text), dropWhitespace, false);
}

XmlNodePtr GenericXmlParser::parseRecords(QByteArray text)
{
    return parse(std::move(text), true, true);
}

XmlNodePtr GenericXmlParser::parse(QByteArray text, bool dropWhitespace, bool textsInElements)
{
    auto document = std::make_shared<XmlDocument>(std::move(text));
    const QByteArray& utf8 = document->text();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    refuseTextBeforeTheRoot(bytes);
    if (utf8.contains('&'))
        refuseEntityReferences(bytes);
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute
        | pugi::parse_doctype;
    if (!dropWhitespace)
        options |= pugi::parse_ws_pcdata;
    if (textsInElements)
        options |= pugi::parse_embed_pcdata;
    const pugi::xml_parse_result result = document->parse(options);
    if (!result)
        throw NorvikDefinitionException(QStringLiteral("XML: ") + QString::fromUtf8(result.description()));
    refuseDocumentTypes(document->document());
    const pugi::xml_node root = document->document().document_element();
    if (!root)
        throw NorvikDefinitionException(QStringLiteral("XML: no root element"));
    NestingBound(document->text()).check(root);
    return XmlNode::element(document, root.internal_object());
}

bool GenericXmlParser::isReadable(const QString& text)
{
    // The tree's nodes are made only when walked, so reading is the check.
    try {
        return bool(parseXML(text, true));
    } catch (const std::exception&) {
        return false;
    }
}
