// The multi-content page (also "textPage" and "search"): text parts run
// together into blocks, paragraph breaks and pictures split them, pictures
// are centred at their natural size or scaled to the width asked for, and a
// missing picture is skipped.
#include "PageFixture.h"

#include "pages/NorvikMultiContentPage.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// One view from the page's scroll area: either a text block with its text and alignment, or a
// picture with only its frame.
struct Block {
    char kind; // 'T' text, 'I' picture
    QRect frame;
    QString text;
    Qt::Alignment alignment;
};

// Keeps the scroll area's subview order; views that are neither text nor picture are skipped.
std::vector<Block> blocksOf(Portlet2* page)
{
    std::vector<Block> blocks;
    for (QWidget* view : page->scvMain()->subviews()) {
        if (auto* text = qobject_cast<UITextView*>(view))
            blocks.push_back({ 'T', text->frame().toRect(), text->text(), text->textAlignment() });
        else if (auto* picture = qobject_cast<UIImageView*>(view))
            blocks.push_back({ 'I', picture->frame().toRect(), QString(), {} });
    }
    return blocks;
}

// One state, 0, shows page "m". The globals argument lets a test declare variables the page reads.
QString workflow(const QString& globals = QString())
{
    return QStringLiteral("<workflow><globalVars>%1</globalVars><workflowActions><showPage stateId='0' pageId='m'/>"
                          "</workflowActions></workflow>").arg(globals);
}

// The element name is the page type, so the same content can be shown as "multiContentPage",
// "textPage" or "search".
QString pages(const QString& content, const QString& type = QStringLiteral("multiContentPage"))
{
    return QStringLiteral("<pages><%1 id='m' caption='درباره شهر'><content>%2</content></%1></pages>").arg(type, content);
}

// A null alignment leaves the attribute out altogether, which differs from an empty one.
QString text(const QString& value, const QString& alignment = QString())
{
    const QString align = alignment.isNull() ? QString() : QStringLiteral(" alignment='%1'").arg(alignment);
    return QStringLiteral("<textPart value='%1'%2/>").arg(value, align);
}

// On the phone the page takes mediumImage, the src given here, and on the tablet largeImage.
// smallImage points to a file that is never installed.
QString picture(const QString& src, const QString& width = QString())
{
    const QString w = width.isNull() ? QString() : QStringLiteral(" width='%1'").arg(width);
    return QStringLiteral("<image%1><smallImage src='none.png'/><mediumImage src='%2'/><largeImage src='large.png'/></image>")
        .arg(w, src);
}

// U+200F is the right-to-left mark and U+202C pops directional formatting. Right-aligned blocks
// are expected to be wrapped in this pair.
const QString kRtl = QStringLiteral("\u200F");
const QString kPop = QStringLiteral("\u202C");

} // namespace

class MultiContentPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // wide.png is 2:1, so a scaled width gives half that height. large.png is what the tablet
        // shows.
        installImage(QStringLiteral("wide.png"), solidImage(QSize(40, 20), QColor(0x3A, 0x7D, 0x44)));
        installImage(QStringLiteral("large.png"), solidImage(QSize(60, 30), QColor(0x88, 0x44, 0x22)));
    }
    // Uses EXPECT rather than ASSERT, so a missing page comes back null and each caller asserts on
    // it.
    NorvikMultiContentPage* show(const QString& content, const QString& type = QStringLiteral("multiContentPage"))
    {
        start(workflow(), pages(content, type));
        auto* page = frontPageAs<NorvikMultiContentPage>();
        EXPECT_TRUE(page) << content.toStdString();
        return page;
    }
};

TEST_F(MultiContentPageTest, TextPartsRunTogetherUntilABreakAPictureOrTheEnd)
{
    struct Case {
        const char* what;
        QString content;
        std::vector<std::pair<QString, Qt::Alignment>> expected;
    };
    // Left or centred text comes with no marks, while right or no alignment is wrapped in the
    // right-to-left pair. A literal backslash-n inside a value becomes a newline followed by
    // U+202B in the same block.
    const Case cases[] = {
        { "three parts make one block with the last alignment",
            text("a", "center") + text("b") + text("c", "left"), { { "abc", Qt::AlignLeft } } },
        { "a paragraph break makes two right-aligned blocks",
            text("a") + text("\\n") + text("b"), { { kRtl + "a" + kPop, Qt::AlignRight }, { kRtl + "b" + kPop, Qt::AlignRight } } },
        { "a backslash-n pair inside a value is a line break",
            text("x\\ny"), { { kRtl + "x\n\u202By" + kPop, Qt::AlignRight } } },
        { "alignment words are compared without regard to case",
            text("a", "CENTER"), { { "a", Qt::AlignHCenter } } },
        { "an unknown alignment keeps the view's own and adds no marks",
            text("a", "justify"), { { "a", UITextView().textAlignment() } } },
        { "a picture closes the block before it; text after the last picture still shows",
            text("a") + picture("wide.png") + text("b"), { { kRtl + "a" + kPop, Qt::AlignRight }, { kRtl + "b" + kPop, Qt::AlignRight } } },
        { "unknown children and pictures without this scale's child add nothing",
            "<video src='x'/><image width='50'><largeImage src='wide.png'/></image>" + text("z"),
            { { kRtl + "z" + kPop, Qt::AlignRight } } },
    };
    for (const Case& c : cases) {
        NorvikMultiContentPage* page = show(c.content);
        ASSERT_TRUE(page);
        std::vector<std::pair<QString, Qt::Alignment>> texts;
        for (const Block& block : blocksOf(page)) {
            if (block.kind == 'T') {
                texts.emplace_back(block.text, block.alignment);
                // Every text block spans the full 320-point width from x 0.
                EXPECT_EQ(block.frame.x(), 0) << c.what;
                EXPECT_EQ(block.frame.width(), 320) << c.what;
                EXPECT_GT(block.frame.height(), 0) << c.what;
            }
        }
        EXPECT_EQ(texts, c.expected) << c.what;
    }
}

// Every line of a paragraph lies inside its block, at every length from one
// word to several lines (the river sentence of the sample service among them).
TEST_F(MultiContentPageTest, EveryLineOfAParagraphFitsItsBlock)
{
    const QStringList words = QStringLiteral(
        "زاینده‌رود از کوه‌های زاگرس سرچشمه می‌گیرد و از میان اصفهان می‌گذرد. "
        "سی و سه پل در دوره شاه عباس اول ساخته شد و سی و سه دهانه دارد. "
        "پل خواجو در دوره شاه عباس دوم ساخته شد و هم پل است و هم سد.").split(QLatin1Char(' '));
    QString content;
    // Paragraph n holds the first n words and ends in a break, giving one block per word count;
    // the last check counts them.
    for (int n = 1; n <= words.size(); ++n)
        content += text(words.mid(0, n).join(QLatin1Char(' '))) + text("\\n");
    NorvikMultiContentPage* page = show(content);
    ASSERT_TRUE(page);
    int checked = 0;
    for (QWidget* view : page->scvMain()->subviews()) {
        const auto* block = qobject_cast<UITextView*>(view);
        if (!block)
            continue;
        ++checked;
        // The drawn ink of the text must fit within the block's frame height, or its last line
        // would be cut.
        EXPECT_LE(textInkHeight(*block), block->frame().height()) << block->text().toStdString();
    }
    EXPECT_EQ(checked, words.size());
}

// The lines of a right-aligned paragraph all start at its right edge: the
// blank a line is broken after never shows at the start of a line, whether the
// paragraph opens the text or follows a break.
TEST_F(MultiContentPageTest, TheLinesOfAParagraphStartAtOneEdge)
{
    const QString paragraph = QStringLiteral(
        "خط دوم قطار شهری اصفهان از میدان امام حسین تا پایانه زاینده‌رود از امروز مسافر می‌پذیرد. "
        "قطارها هر ده دقیقه از ساعت شش صبح تا ده شب حرکت می‌کنند و در ایستگاه‌ها نمی‌مانند.");
    NorvikMultiContentPage* page = show(text(QStringLiteral("عنوان"), "center") + text("\\n")
        + text(paragraph + QStringLiteral("\\n") + paragraph, "right"));
    ASSERT_TRUE(page);
    savePicture(QStringLiteral("text-lines-start-at-one-edge"));
    UITextView* block = nullptr;
    // Keeps the last right-aligned text view, which is the paragraph block and not the centred
    // title.
    for (QWidget* view : page->scvMain()->subviews()) {
        if (auto* shown = qobject_cast<UITextView*>(view); shown && shown->textAlignment() == Qt::AlignRight)
            block = shown;
    }
    ASSERT_TRUE(block);
    // Rendered on white so that dark pixels are ink.
    QImage drawn(block->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    block->render(&drawn);
    // The rightmost ink of each line, a line being a band of the line height.
    const QFontMetricsF metrics(block->textFont());
    // Each band is one line: font height plus leading, rounded.
    const int band = int(std::lround(metrics.height() + metrics.leading()));
    QList<int> starts;
    for (int top = 0; top + band <= drawn.height(); top += band) {
        int right = -1;
        // Only the middle half of each band is scanned, which keeps out the ascenders and
        // descenders of the lines above and below.
        for (int y = top + band / 4; y < top + band * 3 / 4; ++y) {
            // The scan stops at the rightmost ink found so far, so `right` ends as the rightmost
            // dark pixel over the whole middle half.
            for (int x = drawn.width() - 1; x > right; --x) {
                // A grey level under 128 counts as ink.
                if (qGray(drawn.pixel(x, y)) < 128) {
                    right = x;
                    break;
                }
            }
        }
        if (right >= 0)
            starts << right;
    }
    ASSERT_GE(starts.size(), 6) << "two paragraphs of three lines or more";
    const auto [least, most] = std::minmax_element(starts.begin(), starts.end());
    // A blank is about six pixels wide in this font; the first letters' own
    // shapes differ by up to four.
    EXPECT_LE(*most - *least, 4) << "line starts: " << testing::PrintToString(starts);
}

TEST_F(MultiContentPageTest, PicturesAreCentredAndScaledAndBlocksStack)
{
    struct Case {
        const char* what;
        QString content;
        std::vector<QRect> pictures;
        QSize contentSize;
    };
    // 50% of 320 is 160 wide and, at 2:1, 80 high, centred at x (320 − 160) / 2 = 80. The next
    // picture starts at 80 + 15 = 95 and the last at 95 + 50 + 15 = 160, so the content height is
    // 160 + 20 + 15 = 195. References with a directory or '^' still find wide.png. In these cases
    // the content width is 40 after a final natural-size picture and 320 otherwise.
    const Case cases[] = {
        { "50% of a 320 screen, then 100 points, then natural size",
            picture("wide.png", "50%") + picture("img/^wide.png", "100") + picture("a/b/wi^de.png"),
            { QRect(80, 0, 160, 80), QRect(110, 95, 100, 50), QRect(140, 160, 40, 20) }, QSize(40, 195) },
        { "a lone natural-size picture makes the content as wide as itself",
            picture("wide.png"), { QRect(140, 0, 40, 20) }, QSize(40, 35) },
        { "a missing picture is skipped whether or not it has a width",
            picture("missing.png", "50%") + picture("missing.png") + picture("wide.png", "80"),
            { QRect(120, 0, 80, 40) }, QSize(320, 55) },
        { "a picture reference that is empty adds nothing", picture(""), {}, QSize(320, 0) },
    };
    for (const Case& c : cases) {
        NorvikMultiContentPage* page = show(c.content);
        ASSERT_TRUE(page);
        std::vector<QRect> frames;
        for (const Block& block : blocksOf(page))
            frames.push_back(block.frame);
        EXPECT_EQ(frames, c.pictures) << c.what;
        EXPECT_EQ(page->scvMain()->contentSize().toSize(), c.contentSize) << c.what;
    }

    // Text and a picture: each block starts where the one above ended (pictures add 15 below).
    NorvikMultiContentPage* page = show(text("بالا") + picture("wide.png", "100") + text("پایین"));
    ASSERT_TRUE(page);
    const std::vector<Block> blocks = blocksOf(page);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].frame.y(), 0);
    EXPECT_EQ(blocks[1].frame, QRect(110, blocks[0].frame.height(), 100, 50));
    // QRect::bottom() is the last row inside, so bottom() + 1 is where the picture ends; the next
    // block starts 15 below that.
    EXPECT_EQ(blocks[2].frame.y(), blocks[1].frame.bottom() + 1 + 15);
    // The content ends at the last text block, with no 15-point margin after text.
    EXPECT_EQ(page->scvMain()->contentSize(), QSizeF(320, blocks[2].frame.bottom() + 1));
}

TEST_F(MultiContentPageTest, PicturesComeFromImageVariablesAndTheTabletUsesItsOwnScale)
{
    // "$empty" is declared but never given a picture, and "$nobody" is not declared; neither adds
    // a view.
    load(workflow(QStringLiteral("<v name='$pic' type='image'/><v name='$empty' type='image'/>")),
        pages(picture("$pic", "100") + picture("$empty", "100") + picture("$nobody")));
    // The picture is set before state 0 runs, since the page reads the variable when it is built.
    globals()->getVariable(QStringLiteral("$pic"))->setImageValue(solidImage(QSize(50, 25), Qt::red));
    engine().runState(0, nullptr);
    auto* page = frontPageAs<NorvikMultiContentPage>();
    ASSERT_TRUE(page);
    std::vector<QRect> frames;
    for (const Block& block : blocksOf(page))
        frames.push_back(block.frame);
    // 50 × 25 scaled to 100 wide is 50 high, centred at (320 − 100) / 2 = 110.
    EXPECT_EQ(frames, std::vector<QRect>({ QRect(110, 0, 100, 50) }));

    // On the tablet the width is 768, text is 27 pixels, and pictures come from largeImage at its
    // natural 60 × 30.
    DeviceInfo::instance().setIdiom(DeviceIdiom::Tablet);
    page = show(text("الف") + picture("wide.png"), QStringLiteral("textPage"));
    ASSERT_TRUE(page);
    const std::vector<Block> blocks = blocksOf(page);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].frame.width(), 768);
    EXPECT_EQ(qobject_cast<UITextView*>(page->scvMain()->subviews().at(0))->textFont().pixelSize(), 27);
    EXPECT_EQ(blocks[1].frame.size(), QSize(60, 30)); // largeImage
}

TEST_F(MultiContentPageTest, SearchAndTextPagesShowTheSameArticleWithTheirCommands)
{
    installImage(QStringLiteral("tower.png"), solidImage(QSize(120, 80), QColor(0x5B, 0x8F, 0xB9)));
    // Two text blocks split by the break, then the picture, then the left-aligned text after it:
    // four blocks in all.
    const QString content = text("برج میلاد بلندترین برج ایران است.", "right") + text("\\n")
        + text("ارتفاع آن ۴۳۵ متر است و در سال ۱۳۸۶ گشایش یافت.") + picture("tower.png", "60%")
        + text("Milad Tower", "left");
    const QString workflow = QStringLiteral(
        "<workflow><globalVars><v name='$log' type='string'/></globalVars><workflowActions>"
        "<showPage stateId='0' pageId='m'><onCommands><c id='3'><doCommand><set variable='$log' value='back'/></doCommand></c>"
        "</onCommands></showPage></workflowActions></workflow>");
    // Each type is started afresh with the same workflow and content.
    for (const QString& type : { QStringLiteral("search"), QStringLiteral("textPage"), QStringLiteral("multiContentPage") }) {
        start(workflow, QStringLiteral("<pages><%1 id='m' caption='برج میلاد' justified='false' pageStyle='$log'>"
                                       "<generic><commands><c id='3' caption='بازگشت'/></commands></generic>"
                                       "<content>%2</content></%1></pages>").arg(type, content));
        auto* page = frontPageAs<NorvikMultiContentPage>();
        ASSERT_TRUE(page) << type.toStdString();
        EXPECT_EQ(blocksOf(page).size(), 4u);
        EXPECT_FALSE(page->isJustified());
        // The styles are read again through the holder: "$log" is the variable's (empty) text.
        EXPECT_TRUE(page->pageStyle().isEmpty());
        // Toolbar button 3 runs command 3, which writes "back".
        ASSERT_TRUE(tapToolbar(page, 3));
        EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("back"));
        savePicture(QStringLiteral("multi-content-") + type);
    }
}
