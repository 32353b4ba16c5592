// Design profiles and styles read from their files: the records they make,
// lookups by name, and the ways the files can be missing or shipped plainly.
#include "DesignFixture.h"

#include "gen/BinaryWriter.h"
#include "gen/DesignFilesGenerator.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"
#include "platform/PlatformPaths.h"
#include "support/ExifJpeg.h"
#include "support/SolidTile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

namespace {

// Short names for the two manager singletons that every test below queries.
NorvikStyleManager& styles() { return NorvikStyleManager::getInstance(); }
NorvikProfileManager& profiles() { return NorvikProfileManager::getInstance(); }

// Four style elements, two of them named "a", each holding a value at an edge of parsing:
// "#00ff00zz" has trailing non-digits, "x7" is unparsable, "#" has no digits, "#12" is short, and
// "True" is capitalised.
const char* const kTwoStyles = R"(<styles>
  <style name="a" width="50%" height="120" textColor="#FF0000" backgroundColor="#00ff00zz"
         paddingLeft="3" paddingTop="x7" marginTop="5" fontSize="16" lineSpace="1.5" marquee="true"
         align="center" valign="bottom" backgroundImageSelected="sel.png" fontFamily="Kamran"/>
  <style name="a" width="10"/>
  <style name="b" textColor="#" backgroundImage="bg.png"/>
  <style name="c" textColor="#12" backgroundImage="one.png" backgroundImageSelected="two.png" marquee="True"/>
</styles>)";

} // namespace

using ProfileFilesTest = DesignTest;

TEST_F(ProfileFilesTest, StyleFieldsFromTheFile)
{
    // "<p/>" gives a profile file with no profiles, so only the styles matter here.
    installDesign(QStringLiteral("<p/>"), QString::fromUtf8(kTwoStyles));
    // Both styles named "a" stay in the list, so four entries come out of four elements.
    ASSERT_EQ(styles().styleList().size(), 4);
    const NorvikStylePtr a = styles().findStyle(QStringLiteral("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, styles().styleList().first()) << "the first of two equal names wins";
    EXPECT_EQ(a->getTextColor(), 0xFF0000u);
    // "#00ff00zz" is read up to the "z", giving 0x00FF00.
    EXPECT_EQ(a->getBackgroundColor(), 0x00FF00) << "digits up to the first non-digit";
    // "50%" fills both the percent and the plain width with 50, while "120" has no percent sign
    // and leaves the height percent at 0.
    EXPECT_EQ(a->getWidthPercent(), 50);
    EXPECT_EQ(a->getWidth(), 50);
    EXPECT_EQ(a->getHeight(), 120);
    EXPECT_EQ(a->getHeightPercent(), 0);
    EXPECT_EQ(a->getPaddingLeft(), 3);
    EXPECT_EQ(a->getPaddingTop(), 0) << "an unparsable number is 0";
    EXPECT_EQ(a->getMarginTop(), 5);
    EXPECT_EQ(a->getFontSize(), 16);
    EXPECT_FLOAT_EQ(a->getLineSpace(), 1.5f);
    EXPECT_TRUE(a->getMarquee());
    EXPECT_EQ(a->getAlignText(), QStringLiteral("center"));
    EXPECT_EQ(a->getValign(), QStringLiteral("bottom"));
    EXPECT_EQ(a->getFontFamily(), QStringLiteral("Kamran"));
    // The first "a" names only backgroundImageSelected, and the plain background getter then
    // answers that same name.
    EXPECT_EQ(a->getBackgroundImage(), QStringLiteral("sel.png")) << "only the selected image: both take it";
    EXPECT_EQ(a->getBackgroundImageSelected(), QStringLiteral("sel.png"));

    const NorvikStylePtr b = styles().findStyle(QStringLiteral("b"));
    ASSERT_TRUE(b);
    // "#" with no digits after it gives a text colour of 0.
    EXPECT_EQ(b->getTextColor(), 0u);
    // The reverse of style "a": b names only backgroundImage, and the selected getter answers it.
    EXPECT_EQ(b->getBackgroundImageSelected(), QStringLiteral("bg.png"));
    EXPECT_EQ(b->getWidth(), 0);
    EXPECT_EQ(b->getWidthPercent(), 0);
    // b has no align attribute, and getAlign answers "right".
    EXPECT_EQ(b->getAlign(), QStringLiteral("right"));
    EXPECT_TRUE(b->getWidthText().isNull());

    const NorvikStylePtr c = styles().findStyle(QStringLiteral("c"));
    ASSERT_TRUE(c);
    // "#12" is read as the two hex digits, 0x12.
    EXPECT_EQ(c->getTextColor(), 0x12u);
    EXPECT_EQ(c->getBackgroundImage(), QStringLiteral("one.png"));
    EXPECT_EQ(c->getBackgroundImageSelected(), QStringLiteral("two.png"));
    EXPECT_FALSE(c->getMarquee()) << "only the exact text true";

    // Lookup by name is case-sensitive, and a null name finds nothing.
    EXPECT_FALSE(styles().findStyle(QStringLiteral("A")));
    EXPECT_FALSE(styles().findStyle(QString()));
}

TEST_F(ProfileFilesTest, ProfileTreesAndForcedOrientation)
{
    installDesign(QStringLiteral(R"(<profiles>
      <profile name="mixed" orientation="vertical" style="s" text="t" commandid="4">
        <leaf name="leafA" orientation="vertical" editable="true"/>
        <box name="box" orientation="vertical"><leaf name="deep" editable="True"/></box>
      </profile>
      <profile name="columns" orientation="horizontal">
        <box name="b1"><leaf name="x"/></box>
        <box name="b2"><leaf name="y" editable="true"/></box>
      </profile>
      <profile name="mixed"/>
    </profiles>)"),
        QStringLiteral("<s/>"));
    // The second "mixed" is kept as a third entry; findProfile below returns the first of the two.
    ASSERT_EQ(profiles().profilesList().size(), 3);
    const NorvikProfileElementPtr mixed = profiles().findProfile(QStringLiteral("mixed"));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed, profiles().profilesList().first());
    // "mixed" was written vertical, but its child leafA has no children, so the element reads
    // horizontal.
    EXPECT_EQ(mixed->getOrientation(), QStringLiteral("horizontal")) << "a leaf child makes it horizontal";
    EXPECT_EQ(mixed->getStyle(), QStringLiteral("s"));
    EXPECT_EQ(mixed->getText(), QStringLiteral("t"));
    EXPECT_EQ(mixed->getCommandid(), QStringLiteral("4"));
    ASSERT_EQ(mixed->getChildCount(), 2);
    EXPECT_EQ(mixed->getChildAt(0)->getOrientation(), QStringLiteral("vertical")) << "a leaf keeps what the file wrote";
    EXPECT_TRUE(mixed->getChildAt(0)->getEditable());
    // The box was written vertical; its only child "deep" is a leaf, so it too reads horizontal.
    EXPECT_EQ(mixed->getChildAt(1)->getOrientation(), QStringLiteral("horizontal"));
    EXPECT_FALSE(mixed->getChildAt(1)->getChildAt(0)->getEditable()) << "True is not true";
    // "deep" had no orientation attribute and is not forced, so its orientation stays null.
    EXPECT_TRUE(mixed->getChildAt(1)->getChildAt(0)->getOrientation().isNull());

    const NorvikProfileElementPtr columns = profiles().findProfile(QStringLiteral("columns"));
    ASSERT_TRUE(columns);
    // "columns" was written horizontal, but both b1 and b2 have children, so it reads vertical.
    EXPECT_EQ(columns->getOrientation(), QStringLiteral("vertical")) << "every child has children";
    // findInChild reaches a grandchild and returns a raw pointer to the same element the tree
    // holds.
    EXPECT_EQ(columns->findInChild(QStringLiteral("y")), columns->getChildAt(1)->getChildAt(0).get());
    // The element's own name matches too, so the search includes the element it starts from.
    EXPECT_EQ(columns->findInChild(QStringLiteral("columns")), columns.get());
    EXPECT_EQ(columns->findInChild(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(columns->findInChild(QString()), nullptr);

    // leafA is editable with "true"; "deep" says "True", so it is left out, giving one editable.
    const auto editables = mixed->getEditables();
    ASSERT_EQ(editables.size(), 1);
    EXPECT_EQ(editables.first()->getName(), QStringLiteral("leafA"));

    EXPECT_FALSE(profiles().findProfile(QStringLiteral("Mixed")));
    EXPECT_FALSE(profiles().findProfile(QString()));
}

TEST_F(ProfileFilesTest, MissingBrokenAndUnsafeFilesGiveEmptyLists)
{
    // The bundle is a folder inside the test's own: a name that walks out of
    // it, or into a folder of it, finds a readable file there, and its last
    // part names a file of the bundle too.
    const QString bundle = resources.filePath(QStringLiteral("bundle"));
    // mkpath makes both bundle and bundle/sub, so the folder case below has a place to put its
    // file.
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/sub")));
    PlatformPaths::instance().setResourcesDir(bundle);
    const struct {
        const char* what;
        const char* profileFile; // written when not null
        const char* writtenAt;   // within the test's folder
        const char* profileName;
    } cases[] = {
        { "no file", nullptr, "bundle/profiletest.x", "profiletest" },
        { "not well-formed", "<profiles><p name='a'></profiles>", "bundle/profiletest.x", "profiletest" },
        { "a path, not a bare name", "<profiles><p name='a'/></profiles>", "profiletest.x", "../profiletest" },
        { "a folder in the name", "<profiles><p name='a'/></profiles>", "bundle/sub/profiletest.x", "sub/profiletest" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset makes the next profiles() call build a new manager that reads the file under
        // this case's name.
        NorvikProfileManager::resetForTesting();
        // Files left by earlier cases are removed, so each case sees only the files it writes
        // itself.
        for (const char* place : { "bundle/profiletest.x", "profiletest.x", "bundle/sub/profiletest.x" })
            QFile::remove(resources.filePath(QString::fromUtf8(place)));
        if (c.profileFile) {
            installPlain(QString::fromUtf8(c.writtenAt), buildDesignFile(QString::fromUtf8(c.profileFile)));
            // A copy is also written at bundle/profiletest.x; for the not-well-formed case both
            // writes land at that same path.
            installPlain(QStringLiteral("bundle/profiletest.x"), buildDesignFile(QString::fromUtf8(c.profileFile)));
        }
        // The name is set after the reset and before profiles() first builds the manager, so this
        // name is the one read.
        NorvikProfileManager::set_PROFILE_FILENAME(QString::fromUtf8(c.profileName));
        EXPECT_TRUE(profiles().profilesList().isEmpty());
        EXPECT_FALSE(profiles().findProfile(QStringLiteral("a")));
    }
}

// When there is no "<name>.x", the file named exactly by the style name is
// read: plainly when it ends in "xml", else as scrambled text.
TEST_F(ProfileFilesTest, StyleFileFallsBackToTheFileOfThatExactName)
{
    const QString plain = QStringLiteral("<s><style name='plain' fontSize='11'/></s>");
    const QString scrambled = QStringLiteral("<s><style name='scrambled' fontSize='12'/></s>");
    installPlain(QStringLiteral("mystyles.xml"), plain.toUtf8());
    // The file with no extension holds scrambled bytes, so it is read as scrambled text.
    installPlain(QStringLiteral("mystyles"), BinaryWriter::scrambled(scrambled));
    // This file holds plain text, but its name does not end in "xml", so it is unscrambled and no
    // longer parses.
    installPlain(QStringLiteral("plain.bin"), plain.toUtf8());
    installScrambled(QStringLiteral("preferred"), QStringLiteral("<s><style name='x'/></s>"));
    // Two files answer to "preferred": the one installScrambled writes and the exact-name file
    // holding the "scrambled" style; the expected "x" shows that the first is read.
    installPlain(QStringLiteral("preferred"), BinaryWriter::scrambled(scrambled));

    const struct {
        const char* fileName;
        const char* found; // null: the list is empty
    } cases[] = {
        { "mystyles.xml", "plain" },
        { "mystyles", "scrambled" },
        { "plain.bin", nullptr }, // plain text read as scrambled is no XML
        { "preferred", "x" },
        { "styletest", nullptr },
        { "../mystyles.xml", nullptr }, // read from a folder of the bundle, where the name leads to a file
    };
    // "inner" is the resources folder for names that begin with "..", so "../mystyles.xml" points
    // at a real file in the test's folder.
    ASSERT_TRUE(QDir().mkpath(resources.filePath(QStringLiteral("inner"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const bool walksOut = QString::fromUtf8(c.fileName).startsWith(QLatin1String(".."));
        PlatformPaths::instance().setResourcesDir(walksOut ? resources.filePath(QStringLiteral("inner")) : resources.path());
        // The reset and the new name come before styles() is first called, so each case loads its
        // own file.
        NorvikStyleManager::resetForTesting();
        NorvikStyleManager::set_STYLE_FILENAME(QString::fromUtf8(c.fileName));
        // An empty list is the expected result for a missing file, an unreadable one, or a name
        // with a path part.
        if (!c.found) {
            EXPECT_TRUE(styles().styleList().isEmpty());
            continue;
        }
        ASSERT_EQ(styles().styleList().size(), 1);
        EXPECT_EQ(styles().styleList().first()->getName(), QString::fromUtf8(c.found));
    }
}

// A service may switch style files: an existing manager reloads at once; the
// profile manager only reads the new name when it is first made.
TEST_F(ProfileFilesTest, SwitchingFilesWhileRunning)
{
    installDesign(QStringLiteral("<p><profile name='one'/></p>"), QStringLiteral("<s><style name='one'/></s>"));
    installScrambled(QStringLiteral("other"), QStringLiteral("<s><style name='two'/></s>"));
    // A record is kept from the first file to check below that reloading leaves it alone.
    const NorvikStylePtr kept = styles().findStyle(QStringLiteral("one"));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(profiles().findProfile(QStringLiteral("one")));

    NorvikStyleManager::set_STYLE_FILENAME(QStringLiteral("other"));
    // loadFromFile re-reads the styles under the new name and replaces the list, so "one" is gone
    // and "two" is found.
    NorvikStyleManager::instance()->loadFromFile();
    EXPECT_FALSE(styles().findStyle(QStringLiteral("one")));
    EXPECT_TRUE(styles().findStyle(QStringLiteral("two")));
    // The pointer held since before the reload still names "one".
    EXPECT_EQ(kept->getName(), QStringLiteral("one")) << "records already handed out stay as they were";

    NorvikProfileManager::set_PROFILE_FILENAME(QStringLiteral("other"));
    // The profile manager already exists, so the new name is not read, and "one" is still found.
    EXPECT_TRUE(NorvikProfileManager::getInstance().findProfile(QStringLiteral("one")));
}

TEST_F(ProfileFilesTest, InlineStyleText)
{
    // A null text gives no style, and neither does the single pair "width: 10".
    EXPECT_FALSE(NorvikStyleManager::getStyle(QString()));
    EXPECT_FALSE(NorvikStyleManager::getStyle(QStringLiteral("width: 10")));
    const NorvikStylePtr style
        = NorvikStyleManager::getStyle(QStringLiteral(" Width : 40% ; FONTSIZE: 9; linespace: 1.25; align: left; junk: 3"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getWidthPercent(), 40);
    EXPECT_EQ(style->getFontSize(), 9);
    EXPECT_FLOAT_EQ(style->getLineSpace(), 1.25f);
    EXPECT_EQ(style->getAlignText(), QStringLiteral("left"));
}

TEST_F(ProfileFilesTest, AShippedImageIsReadOnceUntilItsFileChanges)
{
    // A 4 by 4 red PNG in the resources folder is what the first two lookups read.
    installPlain(QStringLiteral("tile.png"), solidPng(QSize(4, 4), Qt::red));
    const QImage first = ProfileMaker::bundleImage(QStringLiteral("tile"));
    ASSERT_EQ(first.size(), QSize(4, 4));
    EXPECT_EQ(first.pixelColor(1, 1), QColor(Qt::red));
    // "tile" with no extension finds tile.png, and both names share the image's cache key, so the
    // file is read only once.
    EXPECT_EQ(ProfileMaker::bundleImage(QStringLiteral("tile.png")).cacheKey(), first.cacheKey())
        << "the second page asking for it gets the image already read";

    const QString path = resources.filePath(QStringLiteral("tile.png"));
    const QDateTime firstWritten = QFileInfo(path).lastModified();
    installPlain(QStringLiteral("tile.png"), solidPng(QSize(6, 6), Qt::blue));
    // Written again within the file system's clock tick, the file would not
    // look changed: it is dated as a later copy would be.
    QFile rewritten(path);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
    // The modification time is set ten seconds past the first write, so the cache sees the file as
    // changed.
    ASSERT_TRUE(rewritten.setFileTime(firstWritten.addSecs(10), QFileDevice::FileModificationTime));
    rewritten.close();
    // The changed date makes this call read the file again, giving the 6 by 6 blue image.
    const QImage changed = ProfileMaker::bundleImage(QStringLiteral("tile.png"));
    ASSERT_EQ(changed.size(), QSize(6, 6));
    EXPECT_EQ(changed.pixelColor(1, 1), QColor(Qt::blue));
    // The image handed out earlier keeps its red pixels even though the cache now holds the blue
    // one.
    EXPECT_EQ(first.pixelColor(1, 1), QColor(Qt::red)) << "an image handed out stays as it was";

    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone a null image comes back, not the one read earlier.
    EXPECT_TRUE(ProfileMaker::bundleImage(QStringLiteral("tile.png")).isNull());
}

TEST_F(ProfileFilesTest, AShippedPhotoComesUpright)
{
    // The sideways photo is checked after bundleImage returns it, so turning it upright is up to
    // that call.
    installPlain(QStringLiteral("portrait.jpg"), ExifJpeg::sidewaysPhoto());
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(ProfileMaker::bundleImage(QStringLiteral("portrait.jpg"))));
}

TEST_F(ProfileFilesTest, TheSampleDesignFilesLoad)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    // This is asserted first, so an unusable sample folder stops the test here instead of failing
    // each name below.
    ASSERT_TRUE(profiles().findProfile(QStringLiteral("header")));
    for (const char* name : { "header", "footer", "listRow", "listRowAlter", "dialog" })
        EXPECT_TRUE(profiles().findProfile(QString::fromUtf8(name))) << name;
    const NorvikProfileElementPtr dialog = profiles().findProfile(QStringLiteral("dialog"));
    EXPECT_TRUE(dialog->findInChild(QStringLiteral("ok")));
    EXPECT_TRUE(dialog->findInChild(QStringLiteral("cancel")));
    for (const NorvikProfileElementPtr& profile : profiles().profilesList()) {
        // The lambda is held in a std::function so it can call itself, which lets it visit every
        // element at every depth of a profile.
        const std::function<void(const NorvikProfileElement&)> checkStyles = [&](const NorvikProfileElement& element) {
            // Only elements that name a style are checked, and each named style must exist in the
            // sample styles.
            if (!element.getStyle().isNull()) {
                EXPECT_TRUE(styles().findStyle(element.getStyle())) << element.getStyle().toStdString();
            }
            for (const auto& child : element.getChilds())
                checkStyles(*child);
        };
        checkStyles(*profile);
    }
    // Every picture the sample styles name is shipped with them and reads.
    for (const NorvikStylePtr& style : styles().styleList()) {
        for (const QString& image : { style->getBackgroundImage(), style->getBackgroundImageSelected() }) {
            // Styles that name no image are skipped; each name that is given must load as an image
            // from the sample folder.
            if (image.isEmpty())
                continue;
            EXPECT_FALSE(QImage(QStringLiteral(BRINDLE_SAMPLE_DIR "/") + image).isNull()) << image.toStdString();
        }
    }
}
