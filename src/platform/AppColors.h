// The colours of the views the platform layer draws itself (alerts, the SMS
// composer, the picker wheel): the app's theme, not the desktop's. The portal
// sets them from the default theme at start-up; until then they are those of
// the sample build.
#pragma once

#include <QColor>

class AppColors {
public:
    // Bars and buttons, and the text on them.
    static QColor tint() { return s_tint; }
    static QColor tintText() { return s_tintText; }
    // Panels and the text on them.
    static QColor panel() { return s_panel; }
    static QColor text() { return s_text; }
    // The selection band of lists and wheels.
    static QColor selection() { return s_selection; }

    static void setColors(const QColor& tint, const QColor& tintText, const QColor& panel, const QColor& text,
                          const QColor& selection);
    static void reset();

private:
    static inline QColor s_tint { 0x0B, 0x6E, 0x79 };
    static inline QColor s_tintText { Qt::white };
    static inline QColor s_panel { Qt::white };
    static inline QColor s_text { 0x1B, 0x2A, 0x3A };
    static inline QColor s_selection { 0xD8, 0xEE, 0xF0 };
};
