// Text helpers shared by the whole system: splitting at a set of delimiters,
// removing or replacing text, the Western / Persian / Arabic-Indic digit sets,
// Arabic yeh and kaf to their Persian forms, blanking markup, and grouping the
// digits of an amount. Every operation works unit by unit on UTF-16 text; a
// null text where one is needed raises NullReferenceException.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class StringUtils {
public:
    // The runs between units that occur anywhere in the delimiter set; empty runs dropped.
    static QStringList Split(const QString& text, const QString& delimiters);
    static QString removeChar(const QString& text, QChar unit);
    // Every occurrence of oldText, left to right without overlap, replaced in
    // the buffer; plain text, no patterns ("." is a dot).
    static void replaceString(QString& buffer, const QString& oldText, const QString& newText);
    static QString append(const QString& a, const QString& b);
    // The texts joined in order up to the first null one; "" when the first is null.
    static QString append(std::initializer_list<QString> texts);

    static QString westernToPersianNumbers(const QString& text);
    static QString persianToWesternNumbers(const QString& text);
    static QString arabicToPersianCharachters(const QString& text);
    // Same length: every unit from "<" or "#" through the next ">" becomes a
    // space. A null or empty text gives "".
    static QString stripHtml(const QString& text);
    // Two arrays of 16-bit values; a null QString is a missing array.
    static bool areEqual(const QString& a, const QString& b);
    static bool isNumber(const QString& text);

    static QString getSpliter();
    static QString getSpliter(bool ltr);
    static QString createMoneyFormat(const QString& text);
    static QString createMoneyFormat(const QString& text, bool ltr);
    static QString getMoneyFormat(const QString& text) { return createMoneyFormat(text); }
    static QString getMoneyFormat(int64_t amount);
};
