#include "platform/PlainTextButton.h"

namespace {

// Qt draws "&&" as one "&", and a text whose every "&" is doubled names no
// shortcut.
QString drawnAsWritten(QString title)
{
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

PlainTextButton::PlainTextButton(const QString& title, QWidget* parent)
    : QPushButton(drawnAsWritten(title), parent)
    , m_title(title)
{
}
