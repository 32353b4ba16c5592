#include "pages/NorvikSplashPageHolder.h"

#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "pages/NorvikSplashPage.h"

#include <QRegularExpression>

namespace {

// The leading whole number of a text (spaces, a sign, digits); 0 without one.
int leadingInt(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok ? value : 0;
}

int wholeNumber(const QString& text, const char* what)
{
    const std::optional<int> value = NorvikVariableValue::parseDecimalInt(text);
    if (!value)
        throw NorvikNumberFormatException(QStringLiteral("the splash %1 is not a whole number: \"%2\"")
                                              .arg(QLatin1String(what), text));
    return *value;
}

} // namespace

NorvikSplashPage* NorvikSplashPageHolder::splashPage() const
{
    return static_cast<NorvikSplashPage*>(page());
}

void NorvikSplashPageHolder::createPageObject()
{
    adoptPage(new NorvikSplashPage(this));
    if (xmlPage())
        setSplashImages(*xmlPage());
}

void NorvikSplashPageHolder::setSplashImages(const XmlNode& pageElement)
{
    try {
        const int nextState = leadingInt(pageElement.getAttribute(this, QStringLiteral("nextState")));
        const int waitingTime = wholeNumber(pageElement.getAttribute(this, QStringLiteral("waitingTime")), "waitingTime");
        const QString colourText = pageElement.getAttribute(this, QStringLiteral("backgroundColor"));
        const int backgroundColor = colourText.size() >= 3 ? wholeNumber(colourText, "backgroundColor") : 0;
        const QString itemCaption = pageElement.getAttribute(this, QStringLiteral("caption"));
        const QString src = pageElement.getAttribute(this, QStringLiteral("src"));
        splashPage()->addSplashImg(NorvikSplashItem(src, backgroundColor, itemCaption, nextState, waitingTime));
    } catch (const std::exception&) {
        // A splash without its item stays until the workflow leaves it otherwise.
    }
}
