// The files of the three books (poems "verselin<n>.bin", sermon titles and
// texts "<category>.t" and "<side>-<category>-<item>.t", supplications
// "<n>.bin"): every reader over the same bytes, then the search's
// normalisation and match over what they read.
#include "support/FuzzTarget.h"

#include "content/BookFiles.h"
#include "content/BookSearchText.h"

namespace {

void search(const QString& text)
{
    for (const auto letters : { BookSearchText::Letters::Kept, BookSearchText::Letters::LowercaseAtoFDropped,
             BookSearchText::Letters::AtoFDropped }) {
        const QString normalised = BookSearchText::normalise(text, letters);
        BookSearchText::contains(normalised, QStringView(normalised).left(3));
        BookSearchText::contains(normalised, QStringView(normalised).right(2));
    }
    BookSearchText::withoutErabAndLowercaseAtoF(text);
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& name : { QStringLiteral("verselin1.bin"), QStringLiteral("verselin2.bin"), QStringLiteral("1.t"),
             QStringLiteral("1-1-1.t"), QStringLiteral("2-1-1.t"), QStringLiteral("1.bin"), QStringLiteral("85.bin") })
        seeds.addSampleFile(name);
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4),
        "+", "\r", "\xd9\x8b", "\xdb\x8c", "\xd9\x8a", "\xdb\xb1", "\xd9\xa1", // tanwin, yehs, Persian and Arabic one
        storedUnits(QStringLiteral("\r")), storedUnits(QStringLiteral("#")), storedUnits(QString(QChar(0x064B))),
        storedUnits(QStringLiteral("a")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString poem = BookFiles::poemText(bytes);
    BookFiles::poemLines(poem);
    search(poem);
    BookFiles::titles(bytes);
    search(BookFiles::utf8Text(bytes));
    search(BookFiles::supplicationText(bytes));
    search(BookFiles::supplicationTextWithoutErab(bytes));
    return 0;
}
