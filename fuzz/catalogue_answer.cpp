// The catalogue server's answers: the service list, the groups list, a
// service's attributes, its scrambled pages and workflow streams (and the
// texts they hold, checked as the engine would load them) and its
// data-source definition, every reader over the same bytes.
#include "support/FuzzTarget.h"

#include "portal/CatalogueReader.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    seeds.add(QStringLiteral("list.xml"),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Services><Service><id>1004</id><version>1.1</version>"
        "<runningKernel>1</runningKernel><description>\xd8\xa7\xd8\xae\xd8\xa8\xd8\xa7\xd8\xb1</description></Service>"
        "<Service><id>2001</id><version>1.0</version><runningKernel>1</runningKernel><description>p</description>"
        "</Service></Services>");
    seeds.add(QStringLiteral("groups.xml"),
        "<Groups><Group><id>7</id><title>t</title><pic>iVBORw0KGgo=</pic></Group><Group><id>1</id><title>a</title>"
        "<pic></pic></Group></Groups>");
    seeds.add(QStringLiteral("attributes.xml"),
        "<ServiceInfo><Service><id>2001</id><version>1.0</version><runningKernel>1</runningKernel>"
        "<description>d</description><info>i</info><showPlace>7</showPlace><Icon></Icon></Service></ServiceInfo>");
    for (const char* name : { "p1001.x", "w1001.x", "d1001.x", "w1005.x" })
        seeds.addSampleFile(QString::fromLatin1(name));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        "<Services>", "<Service>", "</Service>", "<id>", "</id>", "<version>", "<runningKernel>", "<description>",
        "<Groups>", "<Group>", "<title>", "<pic>", "<ServiceInfo>", "<info>", "<Icon>", "<showPlace>",
        "<?xml", "<!DOCTYPE", "&amp;", "&#", "1.10", "1.9", "\xdb\x8c", "\xd9\x8a",
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\xff\xff\xff\x7f", 4),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    CatalogueReader::serviceList(bytes);
    CatalogueReader::groups(bytes);
    CatalogueReader::serviceAttributes(bytes);
    if (const std::optional<QString> text = CatalogueReader::scrambledText(bytes))
        CatalogueReader::isDefinitionText(*text);
    CatalogueReader::isDataSourceDefinition(bytes);
    return 0;
}
