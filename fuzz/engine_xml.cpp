// The engine's XML front end, which reads every pages and workflow text: the
// parse, then a walk over the whole tree as the engine reads it (names,
// attributes, texts) and its dump.
#include "support/FuzzTarget.h"

#include "engine/NorvikXMLUtils.h"
#include "foundation/SoftManager.h"

namespace {

void walk(const XmlNode& node)
{
    for (const QString& name : node.getAttributeNames())
        node.getAttribute(name);
    node.getChildNodeByTag(QStringLiteral("doCommand"));
    for (const XmlNodePtr& child : node.children()) {
        if (child)
            walk(*child);
    }
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& pattern : { QStringLiteral("w*.x"), QStringLiteral("p*.x") }) {
        for (const QString& name : seeds.sampleFiles(pattern))
            seeds.add(name, SoftManager::readEncodedString(seeds.sampleFile(name)).toUtf8());
    }
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        "<", ">", "</", "/>", "=\"", "\"", "<?xml version=\"1.0\" encoding=\"utf-16\"?>", "<!--", "-->",
        "<![CDATA[", "]]>", "<!DOCTYPE", "<!ENTITY", "&amp;", "&#x", "&#", ";", "xmlns:", "workflow", "state",
        "showPage", "action", "doCommand", "onSignals", "onCommands", "set", "if", "while", "for", "pages",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const XmlNodePtr root = NorvikXMLUtils::parseXMLFromString(QString::fromUtf8(fuzz::bytesOf(data, size)));
    if (!root)
        return 0;
    walk(*root);
    root->description();
    return 0;
}
