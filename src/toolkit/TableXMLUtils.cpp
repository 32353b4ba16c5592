#include "toolkit/TableXMLUtils.h"

#include "foundation/ZeltoXmlParser.h"

#include <QXmlStreamReader>

std::shared_ptr<ZeltoXmlNode> TableXMLUtils::parseXMLFromString(const QString& text)
{
    if (text.isNull())
        return nullptr;
    QXmlStreamReader reader(text.toUtf8());
    return parseXML(reader);
}

std::shared_ptr<ZeltoXmlNode> TableXMLUtils::parseXML(QXmlStreamReader& reader)
{
    try {
        return ZeltoXmlParser::parseXML(reader, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}
