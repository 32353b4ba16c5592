// The three books on screen, on the generated sample set, driven by taps:
// the splash and the index each book id opens, the poems index and reading
// screen, the sermons book's category order, item and translation screens,
// the supplications with their translations, and the search screens with
// their results. Every screen is saved as a picture (content-pictures/).
#include "ContentScreenFixture.h"

#include "content/BookFiles.h"
#include "content/BookSearch.h"
#include "content/BooksSplashPage.h"
#include "content/NahjContent.h"
#include "content/NahjIndex.h"
#include "content/NahjTitles.h"
#include "content/NahjTranslation.h"
#include "content/SahifeBook.h"
#include "content/SahifeContent.h"
#include "content/SahifeSearchedContent.h"
#include "content/SahifeTranslation.h"
#include "content/SearchInNahj.h"
#include "content/SearchInSahife.h"
#include "content/SearchInVerselin.h"
#include "content/VerselinContent.h"
#include "content/VerselinIndex.h"
#include "content/VerselinSearcher.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "gen/BooksGenerator.h"
#include "pages/UITableView.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/ScrollingTextView.h"
#include "platform/SearchBar.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

QString fileText(const QString& name)
{
    return BookFiles::utf8Text(BookFiles::resource(name, QStringLiteral("t")));
}

QString storedText(int file)
{
    return BookFiles::supplicationText(BookFiles::resource(QString::number(file), QStringLiteral("bin")));
}

// The Arabic yeh, alef maksura and kaf written as the Persian letters.
QString withPersianLetters(QString text)
{
    return text.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0649), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
}

QList<int> numbersOf(const QList<BookSearch::Hit>& hits)
{
    QList<int> numbers;
    for (const BookSearch::Hit& hit : hits)
        numbers.append(hit.number);
    return numbers;
}

} // namespace

class BookScreensTest : public ContentScreenTest {
protected:
    // Opens a book as the portal's command does and waits out its splash.
    template <class Index>
    Index* openBook(const QString& book)
    {
        auto* splash = new BooksSplashPage();
        splash->setBack(QStringLiteral("co_na.jpg"), book);
        splash->showOnHost(hostView());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !shown<Index>().isEmpty(); }, BooksSplashPage::kSplashMs + kComesWithinMs));
        flushDeletes();
        return only<Index>();
    }

    // Types the query into the search screen and presses the keyboard's search key.
    void search(VerselinSearcher* searcher, const QString& query)
    {
        QLineEdit* field = searcher->searchBar()->lineEdit();
        typeText(field, query);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(BookScreensTest, EachBookIdOpensItsSplashThenItsIndex)
{
    struct Case {
        const char* book;
        const char* cover;
        const char* index;
    };
    const Case cases[] = {
        { "verselin", "co_ve.jpg", "VerselinIndex" },
        { "nahj", "co_na.jpg", "NahjIndex" },
        { "sahife", "co_sa.jpg", "SahifeBook" },
        { "Nahj", "co_sa.jpg", "SahifeBook" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        auto* splash = new BooksSplashPage();
        // The image name the command passes has no effect: the book id picks the cover.
        splash->setBack(QStringLiteral("co_ve.jpg"), QString::fromUtf8(c.book));
        splash->showOnHost(hostView());
        EXPECT_EQ(splash->imageName(), QString::fromUtf8(c.cover));
        QPointer<UIImageView> cover = qobject_cast<UIImageView*>(splash->view());
        ASSERT_TRUE(cover);
        EXPECT_FALSE(cover->image().isNull());
        EXPECT_EQ(cover->frame(), QRectF(0, 0, 320, 480));
        EXPECT_EQ(hostView()->findChildren<UIImageView*>().count(cover.data()), 1);
        if (QLatin1String(c.book) == QLatin1String("verselin"))
            savePicture(QStringLiteral("book-splash"));
        ContentScreen* index = splash->index();
        ASSERT_TRUE(index);
        EXPECT_STREQ(index->metaObject()->className(), c.index);
        EXPECT_FALSE(index->view()->isVisibleTo(host.get())) << "the index waits for the splash";
        ASSERT_TRUE(QTest::qWaitFor([&] { return index->view()->isVisibleTo(host.get()); }, BooksSplashPage::kSplashMs + kComesWithinMs));
        EXPECT_TRUE(!cover || !cover->isVisibleTo(host.get())) << "the splash is gone";
        EXPECT_EQ(index->view()->parentWidget(), host.get()) << "presented over the whole window";
        tapBack(index);
        EXPECT_TRUE(host->findChildren<ContentScreen*>().isEmpty()) << "dismissing the index ends the book";
    }
}

TEST_F(BookScreensTest, PoemsIndexOpensEachPoemInItsLines)
{
    auto* index = openBook<VerselinIndex>(QStringLiteral("verselin"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->table()->numberOfRows(), 496);
    EXPECT_EQ(index->rows().first(), QStringLiteral("غزل شماره 1"));
    EXPECT_EQ(index->rows().last(), QStringLiteral("غزل شماره 496"));
    savePicture(QStringLiteral("poems-index"));

    tapRow(index->table(), 495);
    auto* poem = only<VerselinContent>();
    ASSERT_TRUE(poem);
    const QString text = VerselinIndex::getTextContent(496);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(poem->arrayContent(), text.split(QChar(u'\r')));
    EXPECT_EQ(poem->table()->numberOfRows(), poem->arrayContent().size());
    EXPECT_EQ(poem->caption(), QStringLiteral("غزل شماره 496"));
    savePicture(QStringLiteral("poem-reading"));

    tapBack(poem);
    EXPECT_TRUE(shown<VerselinContent>().isEmpty());
    EXPECT_EQ(shown<VerselinIndex>().size(), 1);
}

TEST_F(BookScreensTest, PoemLinesAlignRightAndEveryThirdLeft)
{
    auto* poem = new VerselinContent(QStringLiteral("غزل"), BookFiles::poemLines(QStringLiteral("a\rb\r\rc")));
    poem->presentOverView(hostView());
    ASSERT_EQ(poem->table()->numberOfRows(), 4);
    const Qt::Alignment expected[] = { Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight };
    const char* const texts[] = { "a", "b", "", "c" };
    for (int row = 0; row < 4; ++row) {
        UITableViewCell* cell = poem->table()->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell);
        auto* label = cell->contentView()->findChild<UITextView*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(texts[row])) << row;
        EXPECT_EQ(label->textAlignment(), expected[row]) << row;
    }
    // Selecting a row does nothing.
    tapRow(poem->table(), 0);
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { poem });
}

TEST_F(BookScreensTest, SermonsIndexOpensCategoriesInTheirOrder)
{
    auto* index = openBook<NahjIndex>(QStringLiteral("nahj"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->rows(), (QStringList { "خطبه‌ها", "نامه‌ها", "حکمت‌ها", "کلمات غریب", "جستجو در متن", "جستجو در ترجمه" }));
    savePicture(QStringLiteral("sermons-index"));

    // The second row, the letters, is category 3.
    tapRow(index->table(), 1);
    auto* titles = only<NahjTitles>();
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->selectedPosition(), 3);
    EXPECT_EQ(titles->rows(), fileText(QStringLiteral("3")).split(QLatin1Char('+')));
    EXPECT_EQ(titles->rows().size(), 79);
    EXPECT_EQ(titles->view()->parentWidget(), index->view()) << "laid over the index";
    savePicture(QStringLiteral("sermons-titles"));

    tapRow(titles->table(), 0);
    auto* item = only<NahjContent>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->mainContent(), fileText(QStringLiteral("2-3-1")));
    EXPECT_EQ(item->translationContent(), fileText(QStringLiteral("1-3-1")));
    savePicture(QStringLiteral("sermons-item"));

    tap(item->actionButton());
    auto* translation = only<NahjTranslation>();
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->content(), fileText(QStringLiteral("1-3-1")));
    savePicture(QStringLiteral("sermons-translation"));

    // Each back button takes off the top screen only.
    tapBack(translation);
    EXPECT_EQ(shown<NahjContent>().size(), 1);
    tapBack(item);
    tapBack(titles);
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { index });
}

TEST_F(BookScreensTest, SermonItemExchangesBracketsButNotItsTranslation)
{
    const QString text = QStringLiteral("قال >عليه السلام<: العلم");
    auto* item = new NahjContent(QStringLiteral("حكمت"), text, QStringLiteral("(ترجمه) <و> متن"));
    item->presentOverView(hostView());
    EXPECT_EQ(item->text()->text(), ContentScreen::shownText(QStringLiteral("قال (عليه السلام): العلم")));
    savePicture(QStringLiteral("sermons-saying"));
    tap(item->actionButton());
    auto* translation = only<NahjTranslation>();
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->text()->text(), ContentScreen::shownText(QStringLiteral("(ترجمه) <و> متن")));
}

TEST_F(BookScreensTest, SupplicationsOpenTheirTextAndTranslation)
{
    auto* index = openBook<SahifeBook>(QStringLiteral("sahife"));
    ASSERT_TRUE(index);
    ASSERT_EQ(index->table()->numberOfRows(), 54);
    EXPECT_EQ(index->rows().at(0), QStringLiteral("۱ - دعا در ستايش خداي عزوجل"));
    EXPECT_EQ(index->rows().at(2), QStringLiteral("۳ - دعاي آن‌حضرت بر حاملان عرش"));
    EXPECT_EQ(index->rows().at(52), QStringLiteral("۵۳ - دعاي آن‌حضرت در اظهار فروتني"));
    EXPECT_EQ(index->rows().at(53), QStringLiteral("۵۴ - دعاي آن‌حضرت در رفع اندوه‌ها"));
    savePicture(QStringLiteral("supplications-index"));

    struct Case {
        int row;
        int textFile;
        int translationFile;
    };
    for (const Case& c : { Case { 0, 1, 85 }, Case { 53, 54, 138 } }) {
        SCOPED_TRACE(c.row);
        tapRow(index->table(), c.row);
        auto* supplication = only<SahifeContent>();
        ASSERT_TRUE(supplication);
        EXPECT_EQ(supplication->content(), storedText(c.textFile));
        EXPECT_FALSE(supplication->content().isEmpty());
        if (c.row == 0)
            savePicture(QStringLiteral("supplication"));
        tap(supplication->actionButton());
        auto* translation = only<SahifeTranslation>();
        ASSERT_TRUE(translation);
        EXPECT_EQ(translation->content(), storedText(c.translationFile));
        if (c.row == 0)
            savePicture(QStringLiteral("supplication-translation"));
        tapBack(translation);
        tapBack(supplication);
        EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { index });
    }
}

TEST_F(BookScreensTest, PoemSearchListsHitsThatOpenThePoem)
{
    auto* index = openBook<VerselinIndex>(QStringLiteral("verselin"));
    ASSERT_TRUE(index);
    tap(index->actionButton());
    auto* searcher = only<VerselinSearcher>();
    ASSERT_TRUE(searcher);
    EXPECT_EQ(searcher->searchType(), BookSearch::Poems);
    savePicture(QStringLiteral("poems-search"));

    // Every poem that holds the word, with the Arabic and Persian yeh and kaf as one letter.
    QList<int> expected;
    for (int n = 1; n <= BookFiles::kPoemCount; ++n) {
        if (withPersianLetters(VerselinIndex::getTextContent(n)).contains(QStringLiteral("شیراز")))
            expected.append(n);
    }
    ASSERT_FALSE(expected.isEmpty());
    // Typed with the Persian yeh and kaf; found however the files write them.
    search(searcher, QStringLiteral("شیراز"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInVerselin>().isEmpty(); }, kComesWithinMs));
    auto* results = only<SearchInVerselin>();
    ASSERT_TRUE(results);
    EXPECT_EQ(numbersOf(results->hits()), expected);
    EXPECT_EQ(results->table()->numberOfRows(), results->hits().size());
    EXPECT_FALSE(results->emptyLabel()->isVisibleTo(host.get()));
    savePicture(QStringLiteral("poems-results"));

    tapRow(results->table(), 0);
    auto* poem = only<VerselinContent>();
    ASSERT_TRUE(poem);
    EXPECT_EQ(poem->arrayContent(), VerselinIndex::getTextContent(results->hits().first().number).split(QChar(u'\r')));
    tapBack(poem);
    tapBack(results);
    // Back on the search screen with its text; a new search replaces the hits.
    EXPECT_EQ(searcher->searchBar()->text(), QStringLiteral("شیراز"));

    // Typed with the Arabic yeh: the same poems.
    searcher->searchBar()->lineEdit()->clear();
    search(searcher, QStringLiteral("شيراز"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInVerselin>().isEmpty(); }, kComesWithinMs));
    results = only<SearchInVerselin>();
    ASSERT_TRUE(results);
    EXPECT_EQ(numbersOf(results->hits()), expected);
    tapBack(results);

    // Nothing found says so in the results area.
    searcher->searchBar()->lineEdit()->clear();
    search(searcher, QStringLiteral("زرافه"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInVerselin>().isEmpty(); }, kComesWithinMs));
    results = only<SearchInVerselin>();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->hits().isEmpty());
    ASSERT_TRUE(results->emptyLabel());
    EXPECT_TRUE(results->emptyLabel()->isVisibleTo(host.get()));
    EXPECT_EQ(results->emptyLabel()->text(), QStringLiteral("موردی یافت نشد."));
    savePicture(QStringLiteral("poems-results-nothing"));
    tapBack(results);
    tapBack(searcher);
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { index });
}

TEST_F(BookScreensTest, SermonSearchesOpenTextOrTranslationFirst)
{
    auto* index = openBook<NahjIndex>(QStringLiteral("nahj"));
    ASSERT_TRUE(index);
    struct Case {
        int row;
        int type;
        const char* query;
        bool translationFirst;
    };
    // The text query carries diacritics the files write differently; the
    // translation query is typed with Persian letters the files write as Arabic.
    const Case cases[] = {
        { 4, BookSearch::SermonTexts, "الْعَقْل", false },
        { 5, BookSearch::SermonTranslations, "خرد کامل", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        tapRow(index->table(), c.row);
        auto* searcher = only<VerselinSearcher>();
        ASSERT_TRUE(searcher);
        EXPECT_EQ(searcher->searchType(), c.type);
        search(searcher, QString::fromUtf8(c.query));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInNahj>().isEmpty(); }, kComesWithinMs));
        auto* results = only<SearchInNahj>();
        ASSERT_TRUE(results);
        ASSERT_FALSE(results->hits().isEmpty());
        EXPECT_EQ(results->isTranslation(), c.translationFirst);
        savePicture(c.translationFirst ? QStringLiteral("sermons-results-translation") : QStringLiteral("sermons-results-text"));
        const BookSearch::Hit first = results->hits().first();
        tapRow(results->table(), 0);
        auto* item = only<NahjContent>();
        ASSERT_TRUE(item);
        const QString text = fileText(BookFiles::itemTextName(first.category, first.number));
        const QString translation = fileText(BookFiles::itemTranslationName(first.category, first.number));
        EXPECT_EQ(item->mainContent(), c.translationFirst ? translation : text);
        EXPECT_EQ(item->translationContent(), c.translationFirst ? text : translation);
        tapBack(item);
        tapBack(results);
        tapBack(searcher);
    }
}

TEST_F(BookScreensTest, SupplicationSearchesOpenTheMatchingFile)
{
    auto* index = openBook<SahifeBook>(QStringLiteral("sahife"));
    ASSERT_TRUE(index);
    struct Case {
        int button;
        bool translation;
        const char* query;
    };
    const Case cases[] = { { 0, true, "پدر و مادر" }, { 1, false, "الرؤوف" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        tap(index->actionButton(c.button));
        auto* searcher = only<VerselinSearcher>();
        ASSERT_TRUE(searcher);
        search(searcher, QString::fromUtf8(c.query));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInSahife>().isEmpty(); }, kComesWithinMs));
        auto* results = only<SearchInSahife>();
        ASSERT_TRUE(results);
        ASSERT_FALSE(results->hits().isEmpty());
        if (c.translation)
            savePicture(QStringLiteral("supplications-results"));
        const int pos = results->hits().first().number;
        tapRow(results->table(), 0);
        if (c.translation) {
            auto* found = only<SahifeSearchedContent>();
            ASSERT_TRUE(found);
            EXPECT_EQ(found->selectedPosition(), pos + 84);
            EXPECT_EQ(found->content(), storedText(pos + 84));
            tapBack(found);
        } else {
            auto* found = only<SahifeContent>();
            ASSERT_TRUE(found);
            EXPECT_EQ(found->selectedPosition(), pos);
            tapBack(found);
        }
        tapBack(results);
        tapBack(searcher);
    }
}

TEST_F(BookScreensTest, EndingTheEditingOfAnEmptyBarClosesTheSearch)
{
    auto* index = openBook<VerselinIndex>(QStringLiteral("verselin"));
    ASSERT_TRUE(index);
    tap(index->actionButton());
    auto* searcher = only<VerselinSearcher>();
    ASSERT_TRUE(searcher);
    SearchBar* bar = searcher->searchBar();
    bar->becomeFirstResponder();
    // The cancel button only hides the keyboard.
    tap(bar->cancelButton());
    flushDeletes();
    ASSERT_EQ(shown<VerselinSearcher>().size(), 1);
    EXPECT_FALSE(bar->isEditing());

    bar->becomeFirstResponder();
    bar->resignFirstResponder();
    flushDeletes();
    EXPECT_TRUE(shown<VerselinSearcher>().isEmpty());
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { index });
}

// A search runs on the main loop after the confirmation: leaving the screen,
// or the wait box's cancel button, stops it before it shows anything. The
// box stands for the search from its start, so the screen's own back button
// takes no tap meanwhile, even before the box shows.
TEST_F(BookScreensTest, LeavingOrCancellingStopsTheSearch)
{
    // Without the launch's program type the wait box would show only after a second.
    MobileSettings::getInstance().setProgramType(1);
    auto* searcher = new VerselinSearcher(BookSearch::SermonTexts);
    searcher->presentOverView(hostView());
    QPointer<VerselinSearcher> alive = searcher;
    search(searcher, QStringLiteral("الله"));
    EXPECT_TRUE(searcher->isSearching());
    tapBack(searcher);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(searcher->isSearching());
    searcher->prevPage();
    flushDeletes();
    EXPECT_FALSE(alive);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown<ContentScreen>().isEmpty());
    ASSERT_TRUE(ZeltoUtils::waitBox());
    EXPECT_FALSE(ZeltoUtils::waitBox()->isVisible());

    searcher = new VerselinSearcher(BookSearch::SermonTexts);
    searcher->presentOverView(hostView());
    search(searcher, QStringLiteral("الله"));
    ASSERT_TRUE(searcher->isSearching());
    ZeltoUtils::waitBox()->buttonAtIndex(0)->click();
    EXPECT_FALSE(searcher->isSearching());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { searcher });
    // The screen stays for another search, which finds what the first would have.
    QTest::keyClick(searcher->searchBar()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<SearchInNahj>().isEmpty(); }, kComesWithinMs));
    EXPECT_FALSE(only<SearchInNahj>()->hits().isEmpty());
}

// On a tablet the header is twice as tall, the content starts at 126 points
// and the book text is 27 points.
TEST_F(BookScreensTest, TabletLayout)
{
    DeviceInfo::instance().setIdiom(DeviceIdiom::Tablet);
    // The tablet's window: a window keeps the size it was made with, so the test gives it the tablet's.
    host->setFixedSize(768, 1024);
    auto* supplication = new SahifeContent(1);
    supplication->presentOverView(hostView());
    EXPECT_EQ(supplication->view()->frame(), QRectF(0, 0, 768, 1024));
    EXPECT_EQ(supplication->text()->frame(), QRectF(0, 126, 768, 1024 - 44 - 126));
    EXPECT_EQ(supplication->text()->textFont().pixelSize(), 27);
    EXPECT_EQ(supplication->captionLabel()->frame(), QRectF(10, 20, 748, 80));
    EXPECT_EQ(supplication->tbrMain()->frame(), QRectF(0, 980, 768, 44));
    EXPECT_EQ(supplication->backButton()->frame(), QRectF(384, 0, 384, 44));
    savePicture(QStringLiteral("supplication-tablet"));
}
