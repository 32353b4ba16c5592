#include "foundation/LM.h"

#include "foundation/ArabicLang.h"
#include "foundation/EnglishLang.h"
#include "foundation/FarsiLang.h"
#include "foundation/LatinLang.h"

void LM::setLang(int id)
{
    s_lang = id;
    switch (id) {
    case 0: s_langObj = std::make_shared<FarsiLang>(); break;
    case 1: s_langObj = std::make_shared<ArabicLang>(); break;
    case 2: s_langObj = std::make_shared<EnglishLang>(); break;
    case 3: s_langObj = std::make_shared<LatinLang>(); break;
    default: break; // the earlier language object stays
    }
}

void LM::resetForTesting()
{
    s_lang = 0;
    s_langObj.reset();
}

// Before any language object exists these answer what every language object
// answers: no title, no font, no encoding, left to right NO.
QString LM::getTitle(int id) { return s_langObj ? s_langObj->getEncodedTitle(id) : QString(); }
bool LM::isLtr() { return s_langObj ? s_langObj->ltr() : false; }
std::optional<QFont> LM::getVerySmallFont() { return s_langObj ? s_langObj->getObjVerySmallFont() : std::nullopt; }
std::optional<QFont> LM::getVerySmallFont(int size) { return s_langObj ? s_langObj->getObjVerySmallFont(size) : std::nullopt; }
std::optional<QFont> LM::getSmallFont() { return s_langObj ? s_langObj->getObjSmallFont() : std::nullopt; }
std::optional<QFont> LM::getSmallFont(int size) { return s_langObj ? s_langObj->getObjSmallFont(size) : std::nullopt; }
std::optional<QFont> LM::getMediumFont() { return s_langObj ? s_langObj->getObjMediumFont() : std::nullopt; }
std::optional<QFont> LM::getMediumFont(int size) { return s_langObj ? s_langObj->getObjMediumFont(size) : std::nullopt; }
std::optional<QFont> LM::getLargeFont() { return s_langObj ? s_langObj->getObjLargeFont() : std::nullopt; }
std::optional<QFont> LM::getLargeFont(int size) { return s_langObj ? s_langObj->getObjLargeFont(size) : std::nullopt; }
std::optional<QFont> LM::createSmallFont(int size) { return s_langObj ? s_langObj->createObjSmallFont(size) : std::nullopt; }
std::optional<QFont> LM::createMediumFont(int size) { return s_langObj ? s_langObj->createObjMediumFont(size) : std::nullopt; }
std::optional<QFont> LM::createLargeFont(int size) { return s_langObj ? s_langObj->createObjLargeFont(size) : std::nullopt; }
QString LM::encodeString(const QString& text) { return s_langObj ? s_langObj->encodeObjString(text) : QString(); }

QString LM::sh(const QString& titleName) const
{
    // The getter answers the language's fixed result, whatever the field holds.
    return holdsTitle(titleName) ? titleGetterResult() : QString();
}

void LM::setSh(const QString& titleName, const QString& value)
{
    if (holdsTitle(titleName))
        m_titleFields.insert(titleName, value);
}

const QStringList& LM::titleNames()
{
    static const QStringList names {
        QStringLiteral("Cancel"), QStringLiteral("Select"), QStringLiteral("BookIndex"), QStringLiteral("SearchDotDotDot"),
        QStringLiteral("Settings"), QStringLiteral("Member"), QStringLiteral("Help"), QStringLiteral("AboutDotDotDot"),
        QStringLiteral("Exit"), QStringLiteral("Bluetooth"), QStringLiteral("Ok"), QStringLiteral("AreYouSure"),
        QStringLiteral("Options"), QStringLiteral("Return"), QStringLiteral("Yes"), QStringLiteral("No"),
        QStringLiteral("Empty"), QStringLiteral("Send"), QStringLiteral("SettingsFontSize"), QStringLiteral("Save"),
        QStringLiteral("Remove"), QStringLiteral("Show"), QStringLiteral("Bookmarks"), QStringLiteral("ChangeFont"),
        QStringLiteral("NextContent"), QStringLiteral("PrevContent"), QStringLiteral("SendSMS"), QStringLiteral("StartSelecting"),
        QStringLiteral("EndSelecting"), QStringLiteral("AddBookmark"), QStringLiteral("ViewPics"), QStringLiteral("NextPic"),
        QStringLiteral("View"), QStringLiteral("RemoveBookmark"), QStringLiteral("NextBookmark"), QStringLiteral("PrevBookmark"),
        QStringLiteral("Note"), QStringLiteral("Search"), QStringLiteral("Footnote"), QStringLiteral("Stop"),
        QStringLiteral("SearchFieldTitle"), QStringLiteral("Edit"), QStringLiteral("GotoVerseDotDotDot"), QStringLiteral("PlaySound"),
        QStringLiteral("RotateContent"), QStringLiteral("NotRotateContent"), QStringLiteral("ShowTafsir"), QStringLiteral("ShowTranslate"),
        QStringLiteral("NextVerse"), QStringLiteral("PrevVerse"), QStringLiteral("PlayVerse"), QStringLiteral("StopPlayVerse"),
        QStringLiteral("SmallFont"), QStringLiteral("MediumFont"), QStringLiteral("LargeFont"), QStringLiteral("Low"),
        QStringLiteral("Medium"), QStringLiteral("High"), QStringLiteral("VerseNumber"), QStringLiteral("SelectCity"),
        QStringLiteral("Index"), QStringLiteral("RepeatCount"), QStringLiteral("Volume"), QStringLiteral("Notes"),
        QStringLiteral("GotoVerse"), QStringLiteral("PleaseWait"), QStringLiteral("SelectJoz"), QStringLiteral("SettingsDefaultTafsir"),
        QStringLiteral("QuranContent"), QStringLiteral("Tafsir"), QStringLiteral("SearchIn"), QStringLiteral("NotSupportedFeature"),
        QStringLiteral("PleaseRestartApp"), QStringLiteral("BluetoothIsOff"), QStringLiteral("QiblahLocator"), QStringLiteral("SearchTitle"),
        QStringLiteral("AboutMoasese"), QStringLiteral("Highlight"), QStringLiteral("SearchInIndex"), QStringLiteral("SoundFileNotFound"),
        QStringLiteral("AlphabetKeyboard"), QStringLiteral("Sharh"), QStringLiteral("CreateNewCategory"), QStringLiteral("Title"),
        QStringLiteral("New"), QStringLiteral("Price"), QStringLiteral("GotoDotDotDot"), QStringLiteral("SahifeContent"),
        QStringLiteral("SelectGraphicMode"), QStringLiteral("Graphical"), QStringLiteral("Simple"), QStringLiteral("AppLang"),
        QStringLiteral("Farsi"), QStringLiteral("Arabic"), QStringLiteral("English"), QStringLiteral("AboutKorvalin"),
        QStringLiteral("AboutAutor"), QStringLiteral("SelectFilePath"), QStringLiteral("MessageWaitUntilSMSCome"), QStringLiteral("ThanksForRegister"),
        QStringLiteral("CodeNotValid"), QStringLiteral("MemberDesc"), QStringLiteral("MemberThanks"), QStringLiteral("Start"),
    };
    return names;
}
