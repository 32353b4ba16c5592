// The interface language of the framework's own controls: a language id (0 Farsi,
// 1 Arabic, 2 English, 3 Latin; 2 and 3 run left to right) and the language
// object that answers its titles, fonts and text encoding. None of the language
// objects holds a text, so every title, font and encoding they answer is none;
// before any language object exists the class operations answer the same
// (no title, no font, no encoding, NO), so callers see one behaviour throughout.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class LM {
public:
    LM() = default;
    virtual ~LM() = default;

    static int Farsi() { return 0; }
    static int Arabic() { return 1; }
    static int English() { return 2; }
    static int Latin() { return 3; }

    static int lang() { return s_lang; }
    static int getLang() { return s_lang; }
    static LM* langObj() { return s_langObj.get(); }
    // Any id is taken; ids 0 to 3 also get a new language object of their own.
    static void setLang(int id);
    static void setLangObj(std::shared_ptr<LM> object) { s_langObj = std::move(object); }
    static bool isLangLtr(int id) { return id == 2 || id == 3; }

    // Forwarded to the language object; a null title is "no value".
    static QString getTitle(int id);
    static bool isLtr();
    static std::optional<QFont> getVerySmallFont();
    static std::optional<QFont> getVerySmallFont(int size);
    static std::optional<QFont> getSmallFont();
    static std::optional<QFont> getSmallFont(int size);
    static std::optional<QFont> getMediumFont();
    static std::optional<QFont> getMediumFont(int size);
    static std::optional<QFont> getLargeFont();
    static std::optional<QFont> getLargeFont(int size);
    static std::optional<QFont> createSmallFont(int size);
    static std::optional<QFont> createMediumFont(int size);
    static std::optional<QFont> createLargeFont(int size);
    static QString encodeString(const QString& text);

    // The language object's operations.
    QString encodeStr(const QString& text) { return encodeObjString(text); }
    virtual std::optional<QFont> createObjSmallFont(int) { return std::nullopt; }
    virtual std::optional<QFont> createObjMediumFont(int) { return std::nullopt; }
    virtual std::optional<QFont> createObjLargeFont(int) { return std::nullopt; }
    virtual QString getEncodedTitle(int) { return {}; }
    virtual QString encodeObjString(const QString&) { return {}; }
    virtual std::optional<QFont> getObjVerySmallFont() { return std::nullopt; }
    virtual std::optional<QFont> getObjVerySmallFont(int) { return std::nullopt; }
    virtual std::optional<QFont> getObjSmallFont() { return std::nullopt; }
    virtual std::optional<QFont> getObjSmallFont(int) { return std::nullopt; }
    virtual std::optional<QFont> getObjMediumFont() { return std::nullopt; }
    virtual std::optional<QFont> getObjMediumFont(int) { return std::nullopt; }
    virtual std::optional<QFont> getObjLargeFont() { return std::nullopt; }
    virtual std::optional<QFont> getObjLargeFont(int) { return std::nullopt; }
    bool ltr() const { return m_ltr; }
    void setLtr(bool ltr) { m_ltr = ltr; }

    // The title fields of a language object ("sh" + the title's name). Their
    // getters answer a fixed result whatever was stored (none, or the empty
    // text in the text-typed languages); nothing in the system uses them.
    QString sh(const QString& titleName) const;
    void setSh(const QString& titleName, const QString& value);
    QString shOptions() const { return sh(QStringLiteral("Options")); }
    void setShOptions(const QString& value) { setSh(QStringLiteral("Options"), value); }
    bool holdsTitle(const QString& titleName) const { return heldTitles().contains(titleName); }

    // The framework's title names, in declared order (without the "_").
    static const QStringList& titleNames();

    // Title ids: nothing asks for them; each answers -1.
    static int _Cancel() { return -1; } static int _Select() { return -1; } static int _BookIndex() { return -1; }
    static int _SearchDotDotDot() { return -1; } static int _Settings() { return -1; } static int _Member() { return -1; }
    static int _Help() { return -1; } static int _AboutDotDotDot() { return -1; } static int _Exit() { return -1; }
    static int _Bluetooth() { return -1; } static int _Ok() { return -1; } static int _AreYouSure() { return -1; }
    static int _Options() { return -1; } static int _Return() { return -1; } static int _Yes() { return -1; }
    static int _No() { return -1; } static int _Empty() { return -1; } static int _Send() { return -1; }
    static int _SettingsFontSize() { return -1; } static int _Save() { return -1; } static int _Remove() { return -1; }
    static int _Show() { return -1; } static int _Bookmarks() { return -1; } static int _ChangeFont() { return -1; }
    static int _NextContent() { return -1; } static int _PrevContent() { return -1; } static int _SendSMS() { return -1; }
    static int _StartSelecting() { return -1; } static int _EndSelecting() { return -1; } static int _AddBookmark() { return -1; }
    static int _ViewPics() { return -1; } static int _NextPic() { return -1; } static int _View() { return -1; }
    static int _RemoveBookmark() { return -1; } static int _NextBookmark() { return -1; } static int _PrevBookmark() { return -1; }
    static int _Note() { return -1; } static int _Search() { return -1; } static int _Footnote() { return -1; }
    static int _Stop() { return -1; } static int _SearchFieldTitle() { return -1; } static int _Edit() { return -1; }
    static int _GotoVerseDotDotDot() { return -1; } static int _PlaySound() { return -1; } static int _RotateContent() { return -1; }
    static int _NotRotateContent() { return -1; } static int _ShowTafsir() { return -1; } static int _ShowTranslate() { return -1; }
    static int _NextVerse() { return -1; } static int _PrevVerse() { return -1; } static int _PlayVerse() { return -1; }
    static int _StopPlayVerse() { return -1; } static int _SmallFont() { return -1; } static int _MediumFont() { return -1; }
    static int _LargeFont() { return -1; } static int _Low() { return -1; } static int _Medium() { return -1; }
    static int _High() { return -1; } static int _VerseNumber() { return -1; } static int _SelectCity() { return -1; }
    static int _Index() { return -1; } static int _RepeatCount() { return -1; } static int _Volume() { return -1; }
    static int _Notes() { return -1; } static int _GotoVerse() { return -1; } static int _PleaseWait() { return -1; }
    static int _SelectJoz() { return -1; } static int _SettingsDefaultTafsir() { return -1; } static int _QuranContent() { return -1; }
    static int _Tafsir() { return -1; } static int _SearchIn() { return -1; } static int _NotSupportedFeature() { return -1; }
    static int _PleaseRestartApp() { return -1; } static int _BluetoothIsOff() { return -1; } static int _QiblahLocator() { return -1; }
    static int _SearchTitle() { return -1; } static int _AboutMoasese() { return -1; } static int _Highlight() { return -1; }
    static int _SearchInIndex() { return -1; } static int _SoundFileNotFound() { return -1; } static int _AlphabetKeyboard() { return -1; }
    static int _Sharh() { return -1; } static int _CreateNewCategory() { return -1; } static int _Title() { return -1; }
    static int _New() { return -1; } static int _Price() { return -1; } static int _GotoDotDotDot() { return -1; }
    static int _SahifeContent() { return -1; } static int _SelectGraphicMode() { return -1; } static int _Graphical() { return -1; }
    static int _Simple() { return -1; } static int _AppLang() { return -1; } static int _Farsi() { return -1; }
    static int _Arabic() { return -1; } static int _English() { return -1; } static int _AboutKorvalin() { return -1; }
    static int _AboutAutor() { return -1; } static int _SelectFilePath() { return -1; } static int _MessageWaitUntilSMSCome() { return -1; }
    static int _ThanksForRegister() { return -1; } static int _CodeNotValid() { return -1; } static int _MemberDesc() { return -1; }
    static int _MemberThanks() { return -1; } static int _Start() { return -1; }

    // Back to launch: id 0 and no language object.
    static void resetForTesting();

protected:
    virtual QStringList heldTitles() const { return {}; }
    // What a title getter answers: none, or the empty text.
    virtual QString titleGetterResult() const { return {}; }

private:
    bool m_ltr { false };
    QHash<QString, QString> m_titleFields;

    static inline int s_lang { 0 };
    static inline std::shared_ptr<LM> s_langObj;
};
