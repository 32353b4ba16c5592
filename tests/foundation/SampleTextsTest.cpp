// The Persian a reader meets, as this repository writes it: every text of the
// sample data the generator builds the sample set from (data/) and of the
// sample server's content, and every string literal of the app's, the
// generator's and the server's code. Words a Persian reader sees as misspelt
// (a missing zero-width non-joiner in the "می" and "ها" compounds, letters
// swapped, a number glued to "و", a blank before a punctuation mark) fail
// here, and so does a sample text with a blank at either end (its right edge
// shows ragged).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(BRINDLE_DATA_DIR "/..");

struct Text {
    QString where;
    QString text;
    // A text that stands on its own; a part that code joins to others may end in a blank.
    bool whole;
};

// An Arabic-script letter or diacritic (not a digit, a punctuation mark or the zero-width non-joiner).
const QString kLetter = QStringLiteral("[\\x{0620}-\\x{065F}\\x{066E}-\\x{06D5}\\x{06FA}-\\x{06FF}]");
// Verb stems that take the prefix "می".
const QString kStems = QStringLiteral("(باش|شو|کن|توان|خواه|گیر|بین|یاب|ده|رو|آی|گوی|نویس|خوان|ماند)");

struct Rule {
    const char* fault;
    QRegularExpression pattern;
};

QRegularExpression re(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

const QList<Rule>& rules()
{
    static const QList<Rule> list {
        { "\"می\" glued to its verb (\"می‌باشد\")", re("(?<!" + kLetter + ")ن?م[یي]" + kStems) },
        { "\"می\" parted from its verb by a blank (\"می‌باشد\")", re("(?<!" + kLetter + ")ن?م[یي] " + kStems) },
        { "\"ها\" parted from its word by a blank (\"خطبه‌ها\")", re(kLetter + " (ها|های|هاي|هایی|هايي)(?!" + kLetter + ")") },
        { "\"و\" glued to a number (\"و ۱\")", re("(?<!" + kLetter + ")و([0-9۰-۹٠-٩]|%\\d)") },
        { "a blank before a punctuation mark", re(kLetter + " +[.،؛:؟!?]") },
        { "two blanks between words", re(kLetter + " {2,}(" + kLetter + "|%\\d)") },
        { "\"اطفا\" for \"لطفا\"", re("(?<!" + kLetter + ")اطفا(?!" + kLetter + ")") },
        { "a compound written as one word or two",
            re("ملژول|بهروزرسانی|بهروز شد|به روز رسانی|به روزرسانی|به روز شد|نرمافزار|سرویسها|پیامکها|اطلاعرسانی"
               "|فعالسازی|فعال سازی|کپیکردن|بازکردن|آنحضرت|سه شنبه|حد اقل|حد اکثر|دریلفت") },
    };
    return list;
}

// The portal server's own words, which the app matches as the server sends them and never shows.
bool isServerMarker(const QString& text)
{
    return text.contains(QStringLiteral("نیاز به ارسال توکن می باشد."));
}

QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QStringList filesUnder(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(kRoot + QLatin1Char('/') + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Every string of a JSON file; the notes about a file ("_about") are English and
// not shown, and a prefix ("...Prefix") is a part joined to a text.
void jsonTexts(const QJsonValue& value, const QString& where, bool whole, QList<Text>& texts)
{
    if (value.isString()) {
        texts.append({ where, value.toString(), whole });
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            jsonTexts(array.at(i), where + QLatin1Char('/') + QString::number(i), whole, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("_about"))
                continue;
            texts.append({ where + QLatin1Char('/') + it.key(), it.key(), false });
            jsonTexts(it.value(), where + QLatin1Char('/') + it.key(), !it.key().endsWith(QLatin1String("Prefix")), texts);
        }
    }
}

// Every attribute value and text of an XML file. A page's texts stand on their
// own; a workflow joins its parts into texts.
void xmlTexts(const QString& path, QList<Text>& texts)
{
    const bool page = !QFileInfo(path).fileName().startsWith(QLatin1Char('w'));
    QXmlStreamReader xml(readText(path));
    while (!xml.atEnd()) {
        xml.readNext();
        const QString where = path + QLatin1Char(':') + QString::number(xml.lineNumber());
        if (xml.isStartElement()) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                // "\n" in a text is a line break: each line stands on its own.
                for (const QString& line : attribute.value().toString().split(QStringLiteral("\\n")))
                    texts.append({ where, line, page && !line.isEmpty() });
            }
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            texts.append({ where, xml.text().toString(), false });
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
}

// The string literals of a source file, each a part that code may join to others.
void literalTexts(const QString& path, QList<Text>& texts)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    const QStringList lines = readText(path).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (auto it = literal.globalMatch(lines.at(n)); it.hasNext();)
            texts.append({ path + QLatin1Char(':') + QString::number(n + 1), it.next().captured(1), false });
    }
}

QList<Text> allTexts()
{
    QList<Text> texts;
    for (const QString& path : filesUnder(QStringLiteral("data"), { QStringLiteral("*.json") })
            + filesUnder(QStringLiteral("server/sample"), { QStringLiteral("*.json") })) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(readText(path).toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString();
        jsonTexts(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), path, true, texts);
    }
    for (const QString& path : filesUnder(QStringLiteral("data"), { QStringLiteral("*.xml") }))
        xmlTexts(path, texts);
    // The couplets, "half / half" a line.
    const QString poems = kRoot + QStringLiteral("/data/books/verselin.txt");
    for (const QString& line : readText(poems).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        for (const QString& half : line.split(QStringLiteral(" / ")))
            texts.append({ poems, half, true });
    }
    for (const QString& path : filesUnder(QStringLiteral("data"), { QStringLiteral("*.htm") })
            + filesUnder(QStringLiteral("server/sample"), { QStringLiteral("*.txt") }))
        texts.append({ path, readText(path), false });
    for (const QString& folder : { QStringLiteral("src"), QStringLiteral("app"), QStringLiteral("tools"), QStringLiteral("server") }) {
        for (const QString& path : filesUnder(folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }))
            literalTexts(path, texts);
    }
    return texts;
}

} // namespace

TEST(SampleTextsTest, ReadAsAPersianReaderWritesThem)
{
    const QList<Text> texts = allTexts();
    // The scan reaches the texts it is meant for.
    ASSERT_GT(texts.size(), 1000);
    const QRegularExpression persian(kLetter);
    for (const Text& t : texts) {
        if (isServerMarker(t.text))
            continue;
        for (const Rule& rule : rules()) {
            const QRegularExpressionMatch found = rule.pattern.match(t.text);
            EXPECT_FALSE(found.hasMatch()) << t.where.toStdString() << ": " << rule.fault << " in \""
                                           << found.captured().toStdString() << "\" of \"" << t.text.left(80).toStdString() << "\"";
        }
        if (t.whole && t.text.contains(persian)) {
            EXPECT_EQ(t.text, t.text.trimmed()) << t.where.toStdString() << ": a blank at an end of \""
                                                << t.text.left(80).toStdString() << "\"";
        }
    }
}

// The rules catch what they are written for and pass the words that only look alike.
TEST(SampleTextsTest, RulesTellFaultsFromLookAlikes)
{
    const struct {
        const char* text;
        bool fault;
    } cases[] = {
        { "موجود میباشد.", true },
        { "موجود می‌باشد.", false },
        { "نمی شود", true },
        { "میدان نقش جهان", false },
        { "میان دو پل", false },
        { "خطبه ها", true },
        { "خطبه‌ها", false },
        { "جدید و۱ ماژول", true },
        { "جدید و ۱ ماژول", false },
        { "وارد کنید ؟", true },
        { "اطفا ابتدا", true },
        { "اطفال شهر", false },
        { "۲ ملژول جدید", true },
        { "سرویسهای جدید", true },
        { "تنها", false },
        { "قبض  با شناسه", true },
    };
    for (const auto& c : cases) {
        bool fault = false;
        for (const Rule& rule : rules())
            fault = fault || rule.pattern.match(QString::fromUtf8(c.text)).hasMatch();
        EXPECT_EQ(fault, c.fault) << c.text;
    }
}
