// Row models: combo/list choices, gallery pictures from shipped images or
// Base64 data, and tree rows.
#include "platform/PlatformPaths.h"
#include "support/ExifJpeg.h"
#include "toolkit/GalleryViewItem.h"
#include "toolkit/ListViewItem.h"
#include "toolkit/TransparentTreeNode.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a w by h ARGB32 image filled with one colour. The checks tell pictures apart only by
// size, so the colour is never compared.
QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Saves the image as PNG into an in-memory buffer and returns the bytes as Base64 text; Latin-1 is
// enough because Base64 output is plain ASCII.
QString pngBase64(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

TEST(ListViewItemTest, ChoiceShowsItsRawTitle)
{
    // With the short form, the single text serves as both title and description. The highlight
    // colour stays at -1, and no icon image or path is set.
    const ListViewItemPtr item = ListViewItem::init(12, QStringLiteral("تهران"));
    EXPECT_EQ(item->id(), 12);
    EXPECT_EQ(item->getTitle(), QStringLiteral("تهران"));
    EXPECT_EQ(item->description(), QStringLiteral("تهران"));
    EXPECT_EQ(item->getHighlightFontColor(), -1);
    EXPECT_TRUE(item->iconImg().isNull());
    EXPECT_TRUE(item->getIconPath().isNull());
}

TEST(ListViewItemTest, DesignatedFormFallsBackBetweenTitles)
{
    // Only the title is given here, so the raw title falls back to it; the trailing 0x112233
    // becomes the highlight colour.
    const auto onlyTitle = ListViewItem::init(1, QString(), QStringLiteral("t"), QString(), 0x112233);
    EXPECT_EQ(onlyTitle->rawTitle(), QStringLiteral("t"));
    EXPECT_EQ(onlyTitle->getHighlightFontColor(), 0x112233);
    // Only the raw title is given, so the title falls back to it; with no colour argument the
    // highlight stays -1.
    const auto onlyRaw = ListViewItem::init(1, QString(), QString(), QStringLiteral("r"));
    EXPECT_EQ(onlyRaw->getTitle(), QStringLiteral("r"));
    EXPECT_EQ(onlyRaw->getHighlightFontColor(), -1);
}

TEST(ListViewItemTest, IconPathLosesOneLeadingSlash)
{
    // Exactly one leading slash is removed: "//a.png" keeps its second slash, and a path with no
    // slash is stored unchanged. ListViewItem and GalleryViewItem are both held to this rule.
    const struct { QString given; QString stored; } cases[] = {
        { QStringLiteral("/a/b.png"), QStringLiteral("a/b.png") },
        { QStringLiteral("//a.png"), QStringLiteral("/a.png") },
        { QStringLiteral("a.png"), QStringLiteral("a.png") },
    };
    for (const auto& c : cases) {
        ListViewItem item;
        item.setIconPath(c.given);
        EXPECT_EQ(item.getIconPath(), c.stored) << c.given.toStdString();
        GalleryViewItem gallery;
        gallery.setIconPath(c.given);
        EXPECT_EQ(gallery.iconPath(), c.stored);
    }
    ListViewItem item;
    item.setIconImg(solid(2, 2, Qt::red));
    // setIcon stores its path as given, slash included, and drops the image set just before.
    item.setIcon(QStringLiteral("/kept"));
    EXPECT_EQ(item.getIconPath(), QStringLiteral("/kept"));
    EXPECT_TRUE(item.iconImg().isNull());
}

class GalleryIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT here stops the test if the temporary folder or the 3 by 5 picture in it could not
        // be made.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(solid(3, 5, Qt::blue).save(dir.filePath(QStringLiteral("pic.png"))));
        // Shipped images are looked up in this temporary folder. TearDown resets the paths so no
        // later test reads from a folder that has been removed.
        PlatformPaths::instance().setResourcesDir(dir.path());
    }
    void TearDown() override { PlatformPaths::instance().reset(); }
    QTemporaryDir dir;
};

TEST_F(GalleryIconTest, IconTextPicksShippedImageOrBase64)
{
    // A null QImage reports 0 by 0, so those cases expect no picture. The folder path and the
    // caret-laden text both end up at pic.png (3 by 5), and the Base64 PNG decodes to its own 7 by
    // 2. A leading dot makes the text count as Base64, so "./pic.png" fails to decode instead of
    // finding the file.
    const struct { const char* name; QString text; QSize size; } cases[] = {
        { "file name in a folder path", QStringLiteral("images/gallery/pic.png"), QSize(3, 5) },
        { "carets are dropped", QStringLiteral("ima^ges/p^ic.png"), QSize(3, 5) },
        { "Base64 PNG", pngBase64(solid(7, 2, Qt::green)), QSize(7, 2) },
        { "missing shipped image", QStringLiteral("x/none.png"), QSize(0, 0) },
        { "not an image", QString::fromLatin1(QByteArray("hello").toBase64()), QSize(0, 0) },
        { "leading dot is Base64, even with a later dot", QStringLiteral("./pic.png"), QSize(0, 0) },
        { "empty", QStringLiteral(""), QSize(0, 0) },
        { "null", QString(), QSize(0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same icon path "/p.png" and colour 5, so only the icon text changes
        // the picture. The path still loses its leading slash.
        const auto item = GalleryViewItem::init(4, QStringLiteral("/p.png"), QStringLiteral("t"), QStringLiteral("r"), 5, c.text);
        EXPECT_EQ(item->getIcon().size(), c.size);
        EXPECT_EQ(item->iconPath(), QStringLiteral("p.png"));
        EXPECT_EQ(item->getHighlightFontColor(), 5);
    }
}

TEST_F(GalleryIconTest, APhoneSPhotoComesUpright)
{
    GalleryViewItem item;
    // The sideways JPEG from ExifJpeg goes in as Base64 and must come out of getIcon upright.
    item.setIconAsBase64(QString::fromLatin1(ExifJpeg::sidewaysPhoto().toBase64()));
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(item.getIcon()));
}

TEST_F(GalleryIconTest, EmptyIconTextKeepsTheEarlierPicture)
{
    GalleryViewItem item;
    // A bare file name finds the pic.png shipped in the temporary folder.
    item.setIconAsBase64(QStringLiteral("pic.png"));
    ASSERT_FALSE(item.getIcon().isNull());
    // Null text leaves the earlier picture in place, whereas a name that finds no file clears it.
    item.setIconAsBase64(QString());
    EXPECT_FALSE(item.getIcon().isNull());
    item.setIconAsBase64(QStringLiteral("gone.png"));
    EXPECT_TRUE(item.getIcon().isNull());
}

TEST(GalleryViewItemTest, TitlesAreKeptWithoutFallback)
{
    // Unlike ListViewItem, the title stays null when only a raw title is given, while description
    // still reports "raw".
    const auto noTitle = GalleryViewItem::init(1, QString(), QString(), QStringLiteral("raw"), -1, QString());
    EXPECT_TRUE(noTitle->getTitle().isNull());
    EXPECT_EQ(noTitle->description(), QStringLiteral("raw"));
    const auto rawOnly = GalleryViewItem::initWithRawTitle(2, QStringLiteral("r"));
    EXPECT_TRUE(rawOnly->getTitle().isNull());
    EXPECT_EQ(rawOnly->getHighlightFontColor(), -1);
    // The image width is kept as the given string, not parsed into a number.
    rawOnly->setImageWidth(QStringLiteral("120"));
    EXPECT_EQ(rawOnly->getImageWidth(), QStringLiteral("120"));
}

TEST(TransparentTreeNodeTest, NodesStartClosedAndLinkChildren)
{
    // A node built with no arguments starts closed and has no children.
    const auto empty = TransparentTreeNode::init();
    EXPECT_FALSE(empty->isExpanded());
    EXPECT_FALSE(empty->HasChild());

    // Only some arguments are checked: the leading true expands the node, "a" is its title and the
    // final "p" its text profile.
    const auto root = TransparentTreeNode::init(true, 1, 0, QStringLiteral("a"), QStringLiteral("s"), true, QStringLiteral("p"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->Title(), QStringLiteral("a"));
    EXPECT_EQ(root->textProfile(), QStringLiteral("p"));
    const auto child = TransparentTreeNode::init();
    // addChild links both ways: the child's parent is root, and root's children hold the child.
    root->addChild(child);
    EXPECT_EQ(child->parent(), root);
    ASSERT_EQ(root->children().size(), 1);
    EXPECT_EQ(root->children().first(), child);

    // The link upward is weak: a parent that goes away leaves no dangling link.
    const auto orphan = TransparentTreeNode::init();
    {
        // temporary is the node's only owner here. It is released at the closing brace, while
        // orphan lives on through its own pointer.
        auto temporary = TransparentTreeNode::init();
        temporary->addChild(orphan);
    }
    EXPECT_FALSE(orphan->parent());
}

} // namespace
