// The translation of one item of the sermons book, shown as the file has it.
#pragma once

#include "content/ContentTextScreen.h"

class NahjTranslation : public ContentTextScreen {
    Q_OBJECT
public:
    explicit NahjTranslation(const QString& content, QObject* parent = nullptr)
        : ContentTextScreen(QStringLiteral("ترجمه"), content, parent)
    {
    }
};
