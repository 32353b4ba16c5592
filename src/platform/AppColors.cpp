#include "platform/AppColors.h"

void AppColors::setColors(const QColor& tint, const QColor& tintText, const QColor& panel, const QColor& text,
                          const QColor& selection)
{
    s_tint = tint;
    s_tintText = tintText;
    s_panel = panel;
    s_text = text;
    s_selection = selection;
}

void AppColors::reset()
{
    setColors(QColor(0x0B, 0x6E, 0x79), Qt::white, Qt::white, QColor(0x1B, 0x2A, 0x3A), QColor(0xD8, 0xEE, 0xF0));
}
