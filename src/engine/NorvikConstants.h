/*
 * Gathers the engine's shared texts as static inline members of one class, so each constant is a
 * single object across every translation unit that includes the header, is built before first use,
 * and is read without an instance.
 */
#pragma once
// The engine's text constants: state and page tag names, attribute names,
// "true"/"false", splash entrance directions and command positions. The page
// holders read them too.

#include <QString>

class NorvikConstants {
public:
    // Each constant is compared as exact text, so any change to a value changes which tag or
    // attribute the engine recognises.
    static inline const QString ACTION_SHOW_PAGE_TAG = QStringLiteral("showPage");
    static inline const QString PAGE_OUTPUT_PARAMS_TAG = QStringLiteral("pageOutputParams");
    static inline const QString PAGE_SPLASH_TAG = QStringLiteral("splashPage");
    static inline const QString PAGE_MENU_TAG = QStringLiteral("menu");
    static inline const QString PAGE_LISTVIEW_TAG = QStringLiteral("listview");
    static inline const QString SPLASH_SRC_SMALL = QStringLiteral("smallImage");
    static inline const QString SPLASH_SRC_MEDIUM = QStringLiteral("mediumImage");
    static inline const QString SPLASH_SRC_LARGE = QStringLiteral("largeImage");
    static inline const QString PAGE_ID_ATTRIB = QStringLiteral("id");
    static inline const QString PAGE_CAPTION_ATTRIB = QStringLiteral("caption");
    static inline const QString SRC_ATTRIB = QStringLiteral("src");
    // Only these exact lowercase texts mean true and false; a text such as "True" or "1" equals
    // neither.
    static inline const QString BOOLEAN_TRUE = QStringLiteral("true");
    static inline const QString BOOLEAN_FALSE = QStringLiteral("false");
    // DIR_NONE is a direction value of its own, distinct from every other direction text.
    static inline const QString DIR_NONE = QStringLiteral("none");
    static inline const QString DIR_UP = QStringLiteral("up");
    static inline const QString DIR_DOWN = QStringLiteral("down");
    static inline const QString DIR_LEFT = QStringLiteral("left");
    static inline const QString DIR_RIGHT = QStringLiteral("right");
    static inline const QString DIR_UP_LEFT = QStringLiteral("up_left");
    static inline const QString DIR_UP_RIGHT = QStringLiteral("up_right");
    static inline const QString DIR_DOWN_LEFT = QStringLiteral("down_left");
    static inline const QString DIR_DOWN_RIGHT = QStringLiteral("down_right");
    // COMMAND_POS_LEFT and COMMAND_POS_RIGHT hold the same texts as DIR_LEFT and DIR_RIGHT, so
    // comparing a text cannot tell a position from a direction; which constant a caller compares
    // against decides the meaning.
    static inline const QString COMMAND_POS_LEFT = QStringLiteral("left");
    static inline const QString COMMAND_POS_RIGHT = QStringLiteral("right");
};
