// The row look shared by the list view, menu and tree pages: the default row
// (a "menu_item.png" strip under a right-aligned "BYekan" 22 text in the
// theme's list colour, half transparent on odd rows), its heights, and the
// per-row copy of a design profile whose "#field" texts take the row's data.
#pragma once

#include "pages/UITableViewCell.h"
#include "toolkit/NorvikProfileElement.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>

class UITableView;

class ListRowLook {
public:
    static constexpr int kFontSize = 22;
    static constexpr double kRowPadding = 25;
    static inline const QString kCellIdentifier { QStringLiteral("Cell") };

    struct DefaultRow {
        int row = 0;
        QString title;
        // A new cell shows "menu_item_selected.png" while selected (before iOS 7).
        bool selectedImage = true;
        // Height of the background strip before the padding: one line of text when absent.
        double stripTextHeight = -1;
        // Points the text stops short of the right edge (tree levels).
        double indent = 0;
    };

    static QFont rowFont();
    // One line of the row font, as a single-line title measures.
    static double oneLineHeight();
    // The title wrapped at words within the screen less 20 points, plus the
    // padding; an empty title gives the padding alone.
    static double wrappedRowHeight(const QString& title);

    // A cell from the table's queue with its content emptied, or a new one.
    static UITableViewCell* reusableCell(UITableView* tableView, bool selectedImage);
    static UITableViewCell* defaultRow(UITableView* tableView, const DefaultRow& row);

    // Copies the profile's texts and children into `copy` (the styles and
    // views built for the source stay behind). A copied text that starts with
    // "#" becomes hashText(the text without its first "#").
    static void cloneProfile(const NorvikProfileElement& from, NorvikProfileElement& copy,
        const std::function<QString(const QString&)>& hashText);

    // The image with its alpha scaled by `opacity`.
    static QImage withOpacity(const QImage& image, double opacity);

private:
    static QColor listTextColor();
};
