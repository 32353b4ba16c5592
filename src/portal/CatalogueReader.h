// The catalogue server's answers read from their bytes: the service list,
// the groups list, and the four parts of one service (its attributes, its
// pages and workflow texts in the scrambled stream, its data-source
// definition). Every reader is a plain function of the bytes, refuses what
// is not in its format by giving nothing, and never raises.
//
// The XML answers are UTF-8 text read by the engine's XML reader, with every
// Persian yeh made Arabic first, as every catalogue text is. A service-list
// entry that lacks what the portal needs of it (an id, a version, a title) is
// passed over and the rest are offered; a group without an id or a title
// refuses the whole groups list, which replaces the stored one.
#pragma once

#include "foundation/GroupItem.h"
#include "foundation/MobileServiceItem.h"
#include "portal/CatalogueEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class XmlChildElements;

// A service list read a slice of records at a time, so that a long list can
// be read between the other events of the main thread. The document is
// parsed when the reader is opened; each slice then reads the next records
// straight from it, with the same entries and the same skipping as
// CatalogueReader::serviceList.
class CatalogueListReader {
public:
    // Nothing when the answer is not a list document (not UTF-8, not XML).
    // The bytes are taken whole, as CatalogueReader takes them.
    static std::unique_ptr<CatalogueListReader> open(QByteArray answer);
    ~CatalogueListReader();

    // Reads up to `count` more records, handing each usable entry to
    // `take` in the list's order; false once every record has been read.
    bool readSome(int count, const std::function<void(CatalogueEntry&&)>& take);
    bool atEnd() const;
    // The records of the list, usable or not.
    int recordCount() const;

private:
    explicit CatalogueListReader(std::unique_ptr<XmlChildElements> records);

    // They keep the parsed document.
    std::unique_ptr<XmlChildElements> m_records;
    int m_next = 0;
};

class CatalogueReader {
public:
    // The answers are taken whole: bytes handed over (moved) are read where
    // they stand, with no copy of a list that can run to megabytes.
    // The usable entries of the service list, in the catalogue's order.
    static std::optional<QList<CatalogueEntry>> serviceList(QByteArray answer);
    // The groups, in display order, each with its decoded icon bytes (none
    // for an empty or missing `pic`).
    static std::optional<QList<GroupItem>> groups(QByteArray answer);
    // The service record that the attributes document describes: content
    // type SERVICE_INTERNET, its ids, title, info, version, running kernel and
    // icon; the texts and data bytes are not in it.
    static std::optional<MobileServiceItem> serviceAttributes(QByteArray answer);
    // The text of a scrambled stream: an int32 count of 16-bit units, then
    // exactly that many units, stored one above (even positions) and one
    // below (odd positions) their value. Nothing when the bytes are not that.
    static std::optional<QString> scrambledText(const QByteArray& part);
    // Whether a pages or workflow text is XML the engine can load (from its
    // first "<", as the service is loaded).
    static bool isDefinitionText(const QString& text);
    // Whether bytes are a data-source definition that reads cleanly to its end.
    static bool isDataSourceDefinition(const QByteArray& bytes);

    static QString withArabicYeh(QString text);
};
