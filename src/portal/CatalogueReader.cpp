#include "portal/CatalogueReader.h"

#include "engine/GenericXmlParser.h"
#include "engine/NorvikDataSourceManager.h"
#include "engine/XmlChildElements.h"
#include "engine/XmlNode.h"
#include "foundation/ZeltoUtils.h"

#include <QByteArrayView>
#include <QtEndian>

#include <cstring>
#include <exception>
#include <limits>

namespace {

const QChar kPersianYeh(0x06CC);
const QChar kArabicYeh(0x064A);

// The text of the first child of a record's first field of that name; null
// when the record lacks the field, an empty text when the field has no text.
QString fieldText(const XmlChildElements& records, int index, const char* name)
{
    const QByteArray utf8 = records.childTextUtf8(index, name);
    return utf8.isNull() ? QString() : QString::fromUtf8(utf8);
}

bool hasText(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// The leading decimal digits of a kernel number (none: 0); a missing or
// empty element names no kernel.
int kernelOf(const QString& text)
{
    if (!hasText(text))
        return CatalogueEntry::kUnknownKernel;
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    for (QChar unit : trimmed) {
        if (unit < u'0' || unit > u'9')
            break;
        value = std::min<qint64>(value * 10 + (unit.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return int(value);
}

// The answer as the engine's reader takes it: UTF-8 without a leading
// byte-order mark, with every Persian yeh made Arabic. Both letters take two
// bytes, and in UTF-8 their bytes cannot stand for anything else, so they are
// swapped where they stand. Nothing when the bytes are not UTF-8.
std::optional<QByteArray> catalogueUtf8(QByteArray bytes)
{
    if (!QByteArrayView(bytes).isValidUtf8())
        return std::nullopt;
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : std::move(bytes);
    char* at = text.data();
    char* const end = at + text.size();
    while ((at = static_cast<char*>(std::memchr(at, '\xDB', size_t(end - at)))) && end - at > 1) {
        if (at[1] == '\x8C') {
            at[0] = '\xD9';
            at[1] = '\x8A';
        }
        ++at;
    }
    return text;
}

XmlNodePtr documentRoot(QByteArray answer)
{
    std::optional<QByteArray> text = catalogueUtf8(std::move(answer));
    if (!text)
        return nullptr;
    XmlNodePtr root;
    try {
        root = GenericXmlParser::parseRecords(std::move(*text));
    } catch (const std::exception&) {
        return nullptr;
    }
    return root && root->isElement() ? root : nullptr;
}

std::optional<CatalogueEntry> entryOf(const XmlChildElements& records, int index)
{
    CatalogueEntry entry;
    const QString id = fieldText(records, index, "id");
    entry.version = fieldText(records, index, "version");
    entry.description = fieldText(records, index, "description");
    if (!hasText(id) || !hasText(entry.version) || !hasText(entry.description))
        return std::nullopt;
    entry.id = ZeltoUtils::toInt32(id);
    entry.runningKernel = kernelOf(fieldText(records, index, "runningKernel"));
    return entry;
}

} // namespace

QString CatalogueReader::withArabicYeh(QString text)
{
    return text.replace(kPersianYeh, kArabicYeh);
}

std::unique_ptr<CatalogueListReader> CatalogueListReader::open(QByteArray answer)
{
    const XmlNodePtr root = documentRoot(std::move(answer));
    if (!root)
        return nullptr;
    // Read straight from the parsed text: no node is made for an entry.
    return std::unique_ptr<CatalogueListReader>(new CatalogueListReader(std::make_unique<XmlChildElements>(*root)));
}

CatalogueListReader::CatalogueListReader(std::unique_ptr<XmlChildElements> records)
    : m_records(std::move(records))
{
}

CatalogueListReader::~CatalogueListReader() = default;

bool CatalogueListReader::readSome(int count, const std::function<void(CatalogueEntry&&)>& take)
{
    const int end = m_next + std::min(count, m_records->size() - m_next);
    for (; m_next < end; ++m_next) {
        if (std::optional<CatalogueEntry> entry = entryOf(*m_records, m_next))
            take(std::move(*entry));
    }
    return !atEnd();
}

int CatalogueListReader::recordCount() const
{
    return m_records->size();
}

bool CatalogueListReader::atEnd() const
{
    return m_next >= m_records->size();
}

std::optional<QList<CatalogueEntry>> CatalogueReader::serviceList(QByteArray answer)
{
    const std::unique_ptr<CatalogueListReader> reader = CatalogueListReader::open(std::move(answer));
    if (!reader)
        return std::nullopt;
    QList<CatalogueEntry> entries;
    entries.reserve(reader->recordCount());
    reader->readSome(std::numeric_limits<int>::max(), [&](CatalogueEntry&& entry) { entries.append(std::move(entry)); });
    return entries;
}

std::optional<QList<GroupItem>> CatalogueReader::groups(QByteArray answer)
{
    const XmlNodePtr root = documentRoot(std::move(answer));
    if (!root)
        return std::nullopt;
    const XmlChildElements records(*root);
    QList<GroupItem> groups;
    for (int i = 0; i < records.size(); ++i) {
        const QString id = fieldText(records, i, "id");
        const QString title = fieldText(records, i, "title");
        if (!hasText(id) || !hasText(title))
            return std::nullopt;
        GroupItem group = GroupItem::init();
        group.set_Title(title);
        group.set_GroupId(ZeltoUtils::toInt32(id));
        const QByteArray icon = ZeltoUtils::dataFromBase64EncodedString(fieldText(records, i, "pic"));
        group.set_Base64Icon(icon.isEmpty() ? QByteArray() : icon);
        groups.append(group);
    }
    return groups;
}

std::optional<MobileServiceItem> CatalogueReader::serviceAttributes(QByteArray answer)
{
    const XmlNodePtr root = documentRoot(std::move(answer));
    if (!root)
        return std::nullopt;
    const XmlChildElements records(*root);
    if (records.size() == 0)
        return std::nullopt;
    const auto field = [&](const char* name) { return fieldText(records, 0, name); };
    const QString version = field("version");
    const QString kernel = field("runningKernel");
    const QString id = field("id");
    const QString description = field("description");
    if (!hasText(version) || !hasText(kernel) || !hasText(id) || !hasText(description))
        return std::nullopt;

    MobileServiceItem item;
    const QString info = field("info");
    item.setInfo(info.isNull() ? QStringLiteral("") : info);
    const QString icon = field("Icon");
    if (hasText(icon)) {
        item.setIcon(icon);
        item.setHasIcon(true);
    }
    item.setVersion(version);
    item.setRunningKernel(kernel);
    item.setServerID(ZeltoUtils::toInt32(id));
    item.setContentType(MobileServiceItem::SERVICE_INTERNET);
    item.setDescription(description);
    item.setShowPlace(ZeltoUtils::toInt32(field("showPlace")));
    return item;
}

std::optional<QString> CatalogueReader::scrambledText(const QByteArray& part)
{
    if (part.size() < 4)
        return std::nullopt;
    const qint32 count = qFromLittleEndian<qint32>(part.constData());
    if (count < 0 || qint64(part.size()) != 4 + 2 * qint64(count))
        return std::nullopt;
    QString text(count, Qt::Uninitialized);
    const char* units = part.constData() + 4;
    for (qint32 i = 0; i < count; ++i) {
        const quint16 stored = qFromLittleEndian<quint16>(units + 2 * i);
        text[i] = QChar(quint16(i % 2 == 0 ? stored - 1 : stored + 1));
    }
    return text;
}

bool CatalogueReader::isDefinitionText(const QString& text)
{
    const qsizetype start = text.indexOf(QLatin1Char('<'));
    if (start < 0)
        return false;
    // Read as the engine reads it: over characters, so a declared encoding changes nothing.
    return GenericXmlParser::isReadable(text.mid(start));
}

bool CatalogueReader::isDataSourceDefinition(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const auto definitions = std::make_shared<NorvikDataSourceManager>();
    definitions->init(bytes, QStringLiteral(""));
    return definitions->definitionError().isNull();
}
