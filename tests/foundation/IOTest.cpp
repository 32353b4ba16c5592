// The binary readers: field kinds, texts and their substitutions, overruns,
// the index reader and writer, and readers that must not disturb each other.
#include "StoreTestFolder.h"

#include "foundation/BinaryDataScanner.h"
#include "foundation/IO.h"
#include "foundation/IOIndexReader.h"
#include "foundation/IOReader.h"
#include "foundation/SoftManager.h"
#include "foundation/calIO.h"
#include "gen/BinaryWriter.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each value is cut to one char, so 0xFF gives the byte 0xFF and the buffer reads back exactly as
// listed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A text field written with raw stored units (count, then units as stored).
constexpr int kCountOfUnits = INT32_MIN;

// Writes a text field in the form IOReader reads: a 4-byte little-endian count, then each unit as
// two bytes, low byte first. With no count given, the number of units is written. An explicit
// count can disagree with the units, so storedUnits({0x42}, 5) claims five units but holds one.
// INT32_MIN is the marker for "no count", so it can't be written as an explicit count.
QByteArray storedUnits(std::initializer_list<int> units, int count = kCountOfUnits)
{
    BinaryWriter w;
    w.writeInt(count == kCountOfUnits ? int(units.size()) : count);
    for (int u : units) {
        w.writeByte(u & 0xFF);
        w.writeByte((u >> 8) & 0xFF);
    }
    return w.bytes();
}

} // namespace

TEST(IOReaderTest, FixedSizeFields)
{
    struct Case {
        const char* what;
        QByteArray in;
        int expected;
        int (*read)(IOReader&);
    };
    // The cases fix the field rules. Ints are little-endian: 78 56 34 12 reads 0x12345678. A
    // colour is three bytes r, g, b giving 0xRRGGBB with a zero top byte. Any nonzero boolean byte
    // is true. Both single-byte reads are unsigned, so 0xFE is 254.
    const Case cases[] = {
        { "int -1", bytes({ 0xFF, 0xFF, 0xFF, 0xFF }), -1, [](IOReader& r) { return int(r.readInt()); } },
        { "int 1", bytes({ 1, 0, 0, 0 }), 1, [](IOReader& r) { return int(r.readInt()); } },
        { "int little-endian", bytes({ 0x78, 0x56, 0x34, 0x12 }), 0x12345678, [](IOReader& r) { return int(r.readInt()); } },
        { "int min", bytes({ 0, 0, 0, 0x80 }), INT32_MIN, [](IOReader& r) { return int(r.readInt()); } },
        { "colour r,g,b", bytes({ 0x12, 0x34, 0x56 }), 0x123456, [](IOReader& r) { return int(r.readColor()); } },
        { "colour top byte 0", bytes({ 0xFF, 0xFF, 0xFF }), 0xFFFFFF, [](IOReader& r) { return int(r.readColor()); } },
        { "boolean 0", bytes({ 0 }), 0, [](IOReader& r) { return int(r.readBoolean()); } },
        { "boolean 2", bytes({ 2 }), 1, [](IOReader& r) { return int(r.readBoolean()); } },
        { "byte2 unsigned", bytes({ 0xFE }), 254, [](IOReader& r) { return r.readByte2(); } },
        { "byte1 unsigned", bytes({ 0x80 }), 128, [](IOReader& r) { return int(r.readByte1()); } },
    };
    for (const Case& c : cases) {
        IOReader reader(c.in);
        EXPECT_EQ(c.read(reader), c.expected) << c.what;
        // This also checks each field's width: four bytes for an int, three for a colour, one for
        // the rest.
        EXPECT_TRUE(reader.atEnd()) << c.what;
    }
}

TEST(IOReaderTest, OverrunRaisesTheDataScanErrorAfterTakingWhatIsLeft)
{
    // Three bytes are one short of an int.
    IOReader reader(bytes({ 1, 2, 3 }));
    try {
        reader.readInt();
        FAIL() << "no error";
    } catch (const DataScanException& error) {
        EXPECT_STREQ(error.what(), "Failure scanning desired information from the bytes.");
    }
    // Bytes are taken one at a time: the three bytes stay consumed.
    EXPECT_EQ(reader.remainingBytes(), 0u);
    // Once the buffer is empty, every read and skip raises the same error instead of giving a
    // default.
    EXPECT_THROW(reader.readBoolean(), DataScanException);
    EXPECT_THROW(reader.readColor(), DataScanException);
    EXPECT_THROW(reader.skip(1), DataScanException);
}

TEST(IOReaderTest, Texts)
{
    struct Case {
        const char* what;
        QByteArray in;
        QString expected;
        uint32_t remainingAfter;
    };
    // A stored unit is one above its character: 0x42 reads 'A', and stored 0x0000 wraps to U+FFFF.
    // Stored 0x24 is '#' and is removed. A count of zero or below takes only its four bytes, so
    // the -3 case leaves its two unit bytes unread. A count past the end, or a cut inside the
    // count, reads empty and consumes what is left.
    const Case cases[] = {
        { "count 0 takes only the count", storedUnits({}) + bytes({ 9 }), QStringLiteral(""), 1 },
        { "negative count takes only the count", storedUnits({ 0x42 }, -3), QStringLiteral(""), 2 },
        { "'#' is dropped", storedUnits({ 0x42, 0x24, 0x43 }), QStringLiteral("AB"), 0 },
        { "stored 0 wraps to U+FFFF", storedUnits({ 0x0000 }), QString(QChar(0xFFFF)), 0 },
        { "Persian text", storedUnits({ 0x0633 + 1, 0x0644 + 1, 0x0627 + 1, 0x0645 + 1 }), QStringLiteral("سلام"), 0 },
        { "count beyond the buffer reads empty", storedUnits({ 0x42, 0x43 }, 5), QStringLiteral(""), 0 },
        { "cut inside the count reads empty", bytes({ 2, 0 }), QStringLiteral(""), 0 },
    };
    for (const Case& c : cases) {
        IOReader reader(c.in);
        const QString text = reader.readString();
        EXPECT_EQ(text, c.expected) << c.what;
        // Empty and failed reads give an empty QString, never a null one.
        EXPECT_FALSE(text.isNull()) << c.what;
        EXPECT_EQ(reader.remainingBytes(), c.remainingAfter) << c.what;
    }
}

TEST(IOReaderTest, TextThatRunsPastTheEndLeavesTheNextReadFailing)
{
    // IOCon sets the one buffer that the static IO reads share.
    IO::IOCon(storedUnits({ 0x42, 0x43 }, 5));
    // The count 5 claims more than the two units present. The text reads empty and takes the rest
    // of the buffer, so the int after it has nothing to read.
    EXPECT_EQ(IO::readString(), QStringLiteral(""));
    EXPECT_THROW(IO::readInt(), DataScanException);
}

TEST(IOReaderTest, TextWithoutErab)
{
    BinaryWriter w;
    // The input mixes ASCII, two Arabic marks (U+064E, U+0651), a '#' and a final U+0633.
    w.writeIOString(QStringLiteral("Gold") + QChar(0x064E) + QStringLiteral("CDFxy#") + QChar(0x0651) + QChar(0x0633));
    IOReader reader(w.bytes());
    // Against the input: "d", "CDF", the '#' and both marks are gone.
    EXPECT_EQ(reader.readStringWithoutErab(), QStringLiteral("Golxy") + QChar(0x0633));

    IOReader shortReader(storedUnits({ 0x42 }, 3));
    // Unlike readString, this read raises when the count runs past the buffer instead of returning
    // an empty text.
    EXPECT_THROW(shortReader.readStringWithoutErab(), DataScanException);
}

TEST(IOReaderTest, ScrambledTexts)
{
    // The same stored unit does not always give the same character. Here 0x42, 0x40 and 0x42 all
    // read as 'A', so a unit's decoding depends on its place in the text.
    IOReader reader(storedUnits({ 0x42, 0x40, 0x42 }));
    EXPECT_EQ(reader.readScrambledString(), QStringLiteral("AAA"));

    const QString text = QStringLiteral("<pages title=\"تلفن‌های ضروری\"/>");
    // BinaryWriter::scrambled produces what readScrambledString undoes, so mixed ASCII and Persian
    // text round-trips.
    IOReader roundTrip(BinaryWriter::scrambled(text));
    EXPECT_EQ(roundTrip.readScrambledString(), text);

    IOReader empty(storedUnits({}, -1));
    EXPECT_EQ(empty.readScrambledString(), QStringLiteral(""));
}

TEST(IOFacadeTest, CalIOKeepsItsOwnPositionAndRaisesOnShortTexts)
{
    BinaryWriter file;
    file.writeInt(7);
    file.writeInt(8);
    // IO and calIO each hold their own buffer and position, so the reads below can interleave
    // without moving each other.
    IO::IOCon(file.bytes());
    calIO::IOCon(storedUnits({ 0x42, 0x24 }) + storedUnits({ 0x42 }, 4));
    EXPECT_EQ(IO::readInt(), 7);
    // calIO also drops '#': stored 0x42 and 0x24 read "A".
    EXPECT_EQ(calIO::readString(), QStringLiteral("A"));
    EXPECT_EQ(IO::readInt(), 8);
    // Where IO::readString gave an empty text for a count past the end, calIO raises.
    EXPECT_THROW(calIO::readString(), DataScanException);
}

TEST(IOFacadeTest, ADefinitionDecodedInsideAnotherFilesReadDoesNotMoveIt)
{
    BinaryWriter outer;
    outer.writeInt(41);
    outer.writeIOString(QStringLiteral("بعدی"));
    IO::IOCon(outer.bytes());
    EXPECT_EQ(IO::readInt(), 41);
    // readEncodedString decodes its own buffer, and IO's position stays after the int.
    EXPECT_EQ(SoftManager::readEncodedString(BinaryWriter::scrambled(QStringLiteral("<w/>"))), QStringLiteral("<w/>"));
    EXPECT_EQ(IO::readString(), QStringLiteral("بعدی"));
}

TEST(BinaryDataScannerTest, DelimitedAndSizedTexts)
{
    // true selects little-endian order, as the word reads in the next test show.
    BinaryDataScanner comma(bytes({ 0x61, 0x62, 0x2C, 0x63 }), true, 4);
    // The delimiter is consumed but not returned: after "ab," only 'c' is left.
    EXPECT_EQ(comma.readStringUntilDelimiter(0x2C), QStringLiteral("ab"));
    EXPECT_EQ(comma.remainingBytes(), 1u);
    EXPECT_EQ(comma.readByte(), 0x63);

    BinaryDataScanner noDelimiter(bytes({ 0x61, 0x62, 0x63 }), true, 4);
    // Without a delimiter the scan raises after taking all three bytes, and a second try raises
    // too.
    EXPECT_THROW(noDelimiter.readStringUntilDelimiter(0x2C), DataScanException);
    EXPECT_EQ(noDelimiter.remainingBytes(), 0u);
    EXPECT_THROW(noDelimiter.readStringUntilDelimiter(0x2C), DataScanException);

    BinaryDataScanner badTerminator(bytes({ 0x61, 0x62, 0x01 }), true, 4);
    // With true, a zero byte must follow the two characters; 0x01 there raises.
    EXPECT_THROW(badTerminator.readStringOfLength(2, true), DataScanException);

    BinaryDataScanner sized(QByteArray("ab\0cd\0", 6), true, 4);
    EXPECT_EQ(sized.readStringOfLength(2, true), QStringLiteral("ab"));
    EXPECT_EQ(sized.readNullTerminatedString(), QStringLiteral("cd"));

    BinaryDataScanner list(QByteArray("x\0\xd8\xa7\0", 5), true, 4);
    // Strings are decoded as UTF-8: D8 A7 is one Arabic letter. Asking for zero strings gives an
    // empty list.
    EXPECT_EQ(list.readArrayOfNullTerminatedStrings(2), QStringList({ "x", QStringLiteral("ا") }));
    EXPECT_TRUE(list.readArrayOfNullTerminatedStrings(0).isEmpty());
}

TEST(BinaryDataScannerTest, WordsByByteOrderAndFailedMovesConsumeNothing)
{
    const QByteArray in = bytes({ 0x01, 0x02, 0x03, 0x04 });
    BinaryDataScanner little(in, true, 4);
    // Little order reads 01 02 as 0x0201; big order reads all four bytes as 0x01020304.
    EXPECT_EQ(little.readWord(), 0x0201);
    BinaryDataScanner big(in, false, 4);
    EXPECT_EQ(big.readDoubleWord(), 0x01020304u);

    BinaryDataScanner scanner(in, true, 4);
    // A move that does not fit raises without moving, so all four bytes remain.
    EXPECT_THROW(scanner.moveBy(0xFFFFFFFFu), DataScanException);
    EXPECT_EQ(scanner.remainingBytes(), 4u);
    scanner.readWord();
    EXPECT_THROW(scanner.readDoubleWord(), DataScanException);
    // Unlike IOReader, a failed read here consumes nothing: after one word two bytes remain, the
    // double word fails, and the pointer stays at 2.
    EXPECT_EQ(scanner.currentPointer(), 2);

    BinaryDataScanner empty(QByteArray(), true, 4);
    EXPECT_THROW(empty.readByte(), DataScanException);
}

TEST(IOIndexTest, WriterAndReaderArePairs)
{
    QByteArray buffer;
    IO::writeString(buffer, QStringLiteral("AB"));
    // The count comes first, then the UTF-16LE units as they are, without the +1 that IOReader
    // removes.
    EXPECT_EQ(buffer, bytes({ 2, 0, 0, 0, 0x41, 0, 0x42, 0 }));

    // The static index readers share one index; resetIndex puts it back at 0.
    IO::resetIndex();
    EXPECT_EQ(IO::readStringAsNsData(buffer), QStringLiteral("AB"));
    // The shared index is now at the buffer's end, so another int raises std::out_of_range, not
    // DataScanException.
    EXPECT_THROW(IO::readIntAsNsData(buffer), std::out_of_range);

    QByteArray table;
    IO::writeInt(table, -5);
    IO::writeString(table, QStringLiteral("#ردیف"));  // no substitution: "#" survives
    // A null QString is written as an empty text and reads back as "".
    IO::writeString(table, QString());
    // IOIndexReader keeps its own index, apart from IO's.
    IOIndexReader reader(table);
    EXPECT_EQ(reader.readIntAsNsData(), -5);
    EXPECT_EQ(reader.readStringAsNsData(), QStringLiteral("#ردیف"));
    EXPECT_EQ(reader.readStringAsNsData(), QStringLiteral(""));
    EXPECT_EQ(reader.position(), table.size());
}

TEST(IOIndexTest, ShortOrLyingCountsRaiseTheRangeErrorAndKeepTheIndex)
{
    const QByteArray lying = bytes({ 9, 0, 0, 0, 0x41, 0 });
    IOIndexReader reader(lying);
    EXPECT_THROW(reader.readStringAsNsData(), std::out_of_range);
    // A count of 9 with one unit present raises and leaves the index at 0.
    EXPECT_EQ(reader.position(), 0);
    const QByteArray huge = bytes({ 0xFF, 0xFF, 0xFF, 0x7F });
    IOIndexReader hugeReader(huge);
    // The largest positive count raises the same range error.
    EXPECT_THROW(hugeReader.readStringAsNsData(), std::out_of_range);
}

TEST(SoftManagerTest, ReadsShippedDefinitionsByNameOrPath)
{
    StoreTestFolder folder;
    const QString workflow = QStringLiteral("<workflow><state id=\"0\" name=\"شروع\"/></workflow>");
    folder.writeResource("w12.x", BinaryWriter::scrambled(workflow));
    // Two bytes only, cut inside the count.
    folder.writeResource("short.x", bytes({ 3, 0 }));
    BinaryWriter cut;
    cut.writeInt(10);
    // mid(4) drops the scrambled text's own count, so the file claims 10 units but holds three.
    cut.writeBytes(BinaryWriter::scrambled(QStringLiteral("abc")).mid(4));
    folder.writeResource("cut.x", cut.bytes());

    EXPECT_EQ(SoftManager::readEncodedPath("w12"), workflow);
    EXPECT_EQ(SoftManager::readEncodedPath("w12.x"), workflow);
    // The name resolves with or without ".x". A "^/" path resolves to the same file by its last
    // part.
    EXPECT_EQ(SoftManager::readEncodedPath("^/some/folder/w12.x"), workflow);
    EXPECT_TRUE(SoftManager::readEncodedPath("w99.x").isNull());
    // A missing file gives a null string, and so does one cut inside its count.
    EXPECT_TRUE(SoftManager::readEncodedPath("short").isNull());
    // A count past the data keeps the units that are there.
    EXPECT_EQ(SoftManager::readEncodedPath("cut"), QStringLiteral("abc"));
    // readPath gives an empty text for this file; readDirectPath gives a non-null one.
    EXPECT_EQ(SoftManager::readPath("w12"), QStringLiteral(""));
    EXPECT_FALSE(SoftManager::readDirectPath("w12").isNull());
}
