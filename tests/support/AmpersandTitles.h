// Titles a service may give a button that Qt would read as shortcuts: each
// with the key that Alt would press were its "&" taken for the mark of one
// (any key where it names none).
#pragma once

#include <QString>
#include <Qt>

struct AmpersandTitle {
    QString title;
    Qt::Key alt;
};

inline const AmpersandTitle kAmpersandTitles[] = {
    { QStringLiteral("&Send"), Qt::Key_S },
    { QStringLiteral("ثبت & ارسال"), Qt::Key_Space },
    { QStringLiteral("A&&B"), Qt::Key_B },
    { QStringLiteral("&"), Qt::Key_A },
};
