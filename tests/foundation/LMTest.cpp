// The interface language: ids, directions, and the language objects that
// answer no title, font or encoding, before and after a language is chosen.
#include "foundation/EnglishLang.h"
#include "foundation/FarsiLang.h"
#include "foundation/LatinLang.h"
#include "foundation/LM.h"

#include <gtest/gtest.h>

namespace {

class LMTest : public ::testing::Test {
protected:
    // LM's language state is static, so each test starts and ends from a reset and no chosen
    // language carries over.
    void SetUp() override { LM::resetForTesting(); }
    void TearDown() override { LM::resetForTesting(); }
};

TEST_F(LMTest, OnlyEnglishAndLatinRunLeftToRight)
{
    const struct {
        int id;
        bool ltr;
    } cases[] = { { 0, false }, { 1, false }, { 2, true }, { 3, true }, { 4, false }, { -1, false } };
    for (const auto& c : cases)
        EXPECT_EQ(LM::isLangLtr(c.id), c.ltr) << c.id;
}

TEST_F(LMTest, BeforeAnyLanguageIsChosenTheAnswersAreThoseOfEveryLanguage)
{
    // With nothing chosen, the id is 0 and there is no object. Title, encoding and font then
    // answer null or empty.
    EXPECT_EQ(LM::getLang(), 0);
    EXPECT_EQ(LM::langObj(), nullptr);
    EXPECT_TRUE(LM::getTitle(12).isNull());
    EXPECT_FALSE(LM::isLtr());
    EXPECT_TRUE(LM::encodeString(QStringLiteral("x")).isNull());
    EXPECT_FALSE(LM::getSmallFont().has_value());
}

TEST_F(LMTest, SettingALanguageMakesItsObjectAndAnUnknownIdKeepsTheOldOne)
{
    LM::setLang(LM::English());
    EXPECT_EQ(LM::getLang(), 2);
    ASSERT_NE(dynamic_cast<EnglishLang*>(LM::langObj()), nullptr);
    EXPECT_TRUE(LM::getTitle(12).isNull());
    EXPECT_FALSE(LM::isLtr()); // nothing sets a language object's direction flag

    LM* english = LM::langObj();
    // An id with no language object still becomes the current id, but the previous object stays.
    LM::setLang(7);
    EXPECT_EQ(LM::getLang(), 7);
    EXPECT_EQ(LM::langObj(), english);

    LM::setLang(LM::Farsi());
    // Farsi's id is 0, the same as the unset state.
    EXPECT_EQ(LM::getLang(), 0);
    EXPECT_NE(dynamic_cast<FarsiLang*>(LM::langObj()), nullptr);
    EXPECT_TRUE(LM::getTitle(12).isNull());
}

TEST_F(LMTest, TitleIdsAndTitleFieldsAnswerFixedResults)
{
    // These title ids answer -1, and the name list holds 104 entries.
    EXPECT_EQ(LM::_Options(), -1);
    EXPECT_EQ(LM::_Cancel(), -1);
    EXPECT_EQ(LM::_Start(), -1);
    EXPECT_EQ(LM::titleNames().size(), 104);

    EnglishLang english;
    FarsiLang farsi;
    LatinLang latin;
    english.setShOptions(QStringLiteral("Options"));
    farsi.setShOptions(QStringLiteral("گزینه‌ها"));
    // The setters keep nothing: English answers an empty text, Farsi a null one.
    EXPECT_EQ(english.shOptions(), QStringLiteral(""));
    EXPECT_FALSE(english.shOptions().isNull());
    EXPECT_TRUE(farsi.shOptions().isNull());
    EXPECT_TRUE(english.holdsTitle(QStringLiteral("Options")));
    EXPECT_FALSE(english.holdsTitle(QStringLiteral("SahifeContent")));
    EXPECT_TRUE(farsi.holdsTitle(QStringLiteral("MessagewaitUntilSMSCome")));
    // holdsTitle answers per class: Latin holds "Edit" and "AlphabetKeyboard" but not
    // "GotoVerseDotDotDot".
    EXPECT_TRUE(latin.holdsTitle(QStringLiteral("Edit")));
    EXPECT_TRUE(latin.holdsTitle(QStringLiteral("AlphabetKeyboard")));
    EXPECT_FALSE(latin.holdsTitle(QStringLiteral("GotoVerseDotDotDot")));
}

} // namespace
