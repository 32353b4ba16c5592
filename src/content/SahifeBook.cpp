#include "content/SahifeBook.h"

#include "content/BookSearch.h"
#include "content/SahifeContent.h"
#include "content/VerselinSearcher.h"

#include <iterator>

namespace {

// The titles as the book's own index writes them, Arabic yeh and all.
const char16_t* const kTitles[] = {
    u"دعا در ستايش خداي عزوجل",
    u"دعاي آن‌حضرت در درود بر پيامبر و خاندانش",
    u"دعاي آن‌حضرت بر حاملان عرش",
    u"دعاي آن‌حضرت در درود بر پيروان پيامبران",
    u"دعاي آن‌حضرت براي خود و خاندانش",
    u"دعاي آن‌حضرت در بامداد و شامگاه",
    u"دعاي آن‌حضرت هنگام روي آوردن گرفتاري‌ها",
    u"دعاي آن‌حضرت در پناه بردن به خدا از ناپسندي‌ها",
    u"دعاي آن‌حضرت در اشتياق به آمرزش",
    u"دعاي آن‌حضرت در پناه جستن به خدا",
    u"دعاي آن‌حضرت براي نيك فرجامي",
    u"دعاي آن‌حضرت در اعتراف به گناه و توبه",
    u"دعاي آن‌حضرت در طلب حاجت‌ها",
    u"دعاي آن‌حضرت در دادخواهي از ستمگران",
    u"دعاي آن‌حضرت هنگام بيماري",
    u"دعاي آن‌حضرت در طلب گذشت از گناهان",
    u"دعاي آن‌حضرت هنگام ياد شيطان",
    u"دعاي آن‌حضرت هنگام دور شدن بلاها",
    u"دعاي آن‌حضرت در طلب باران",
    u"دعاي آن‌حضرت در مكارم اخلاق",
    u"دعاي آن‌حضرت هنگام اندوه",
    u"دعاي آن‌حضرت در سختي و دشواري",
    u"دعاي آن‌حضرت در طلب عافيت",
    u"دعاي آن‌حضرت براي پدر و مادر",
    u"دعاي آن‌حضرت براي فرزندان",
    u"دعاي آن‌حضرت براي همسايگان و دوستان",
    u"دعاي آن‌حضرت براي مرزداران",
    u"دعاي آن‌حضرت در پناه بردن به خدا",
    u"دعاي آن‌حضرت در تنگي روزي",
    u"دعاي آن‌حضرت در ياري بر اداي وام",
    u"دعاي آن‌حضرت در توبه",
    u"دعاي آن‌حضرت در نماز شب",
    u"دعاي آن‌حضرت در طلب خير",
    u"دعاي آن‌حضرت هنگام گرفتاري",
    u"دعاي آن‌حضرت در خشنودي به قضا",
    u"دعاي آن‌حضرت هنگام شنيدن بانگ رعد",
    u"دعاي آن‌حضرت در سپاسگزاري",
    u"دعاي آن‌حضرت در عذرخواهي",
    u"دعاي آن‌حضرت در طلب عفو و رحمت",
    u"دعاي آن‌حضرت هنگام ياد مرگ",
    u"دعاي آن‌حضرت در طلب پرده‌پوشي",
    u"دعاي آن‌حضرت هنگام ختم قرآن",
    u"دعاي آن‌حضرت هنگام ديدن ماه نو",
    u"دعاي آن‌حضرت در آغاز ماه رمضان",
    u"دعاي آن‌حضرت در وداع ماه رمضان",
    u"دعاي آن‌حضرت در روز عيد فطر و جمعه",
    u"دعاي آن‌حضرت در روز عرفه",
    u"دعاي آن‌حضرت در روز عيد قربان و جمعه",
    u"دعاي آن‌حضرت در دفع مكر دشمنان",
    u"دعاي آن‌حضرت در بيم از خدا",
    u"دعاي آن‌حضرت در زاري و فروتني",
    u"دعاي آن‌حضرت در اصرار در طلب از خدا",
    u"دعاي آن‌حضرت در اظهار فروتني",
    u"دعاي آن‌حضرت در رفع اندوه‌ها",
};

QString persianNumber(int n)
{
    QString digits = QString::number(n);
    for (QChar& c : digits)
        c = QChar(u'\u06F0' + (c.unicode() - u'0'));
    return digits;
}

} // namespace

SahifeBook::SahifeBook(QObject* parent)
    : ContentListScreen(QStringLiteral("صحیفه سجادیه"), RowLook::Strip, parent)
{
    setRows(titles());
}

const QStringList& SahifeBook::titles()
{
    static const QStringList rows = [] {
        QStringList made;
        int n = 0;
        for (const char16_t* title : kTitles)
            made.append(persianNumber(++n) + QStringLiteral(" - ") + QString::fromUtf16(title));
        return made;
    }();
    return rows;
}

QString SahifeBook::titleOf(int supplication)
{
    if (supplication < 1 || supplication > int(std::size(kTitles)))
        return QStringLiteral("");
    return QString::fromUtf16(kTitles[supplication - 1]);
}

void SahifeBook::buildContent(UIView* view, const QRectF& area)
{
    ContentListScreen::buildContent(view, area);
    addToolbarButton(QStringLiteral("جستجوی ترجمه"), [this] { gotoSearchPage(); });
    addToolbarButton(QStringLiteral("جستجوی متن"), [this] { gotoSearchPageMatn(); });
}

void SahifeBook::didSelectRow(int row)
{
    auto* supplication = new SahifeContent(row + 1);
    supplication->presentOver(this);
}

void SahifeBook::gotoSearchPage()
{
    auto* searcher = new VerselinSearcher(BookSearch::SupplicationTranslations);
    searcher->presentOver(this);
}

void SahifeBook::gotoSearchPageMatn()
{
    auto* searcher = new VerselinSearcher(BookSearch::SupplicationTexts);
    searcher->presentOver(this);
}
