// The base of the table page: a page as wide and tall as the screen whose
// content is one HTML document, written here from the page's table
// description by the toolkit's table model. The document carries its own
// fixed script (the div takes the table's width and the view scrolls to the
// table's right edge); cell texts are escaped by the model, so that script is
// the only one the document ever runs.
#pragma once

#include "pages/Portlet2.h"

#include <QString>

#include <memory>

class Table;

class TobrinTablePage : public Portlet2 {
    Q_OBJECT
public:
    static constexpr int kTableHeaderHeight = 50;

    explicit TobrinTablePage(NorvikPageHolderBase* holder) : Portlet2(holder) {}

    int getWidth() const override;
    int getHeight() const override;
    int getHeaderHeight() const override { return kTableHeaderHeight; }
    void commandAction(const CommandPtr&) override {}

    // The table description, with its line breaks in place.
    virtual QString getContent() const { return QString(); }
    // Gives a new table the page's colours before it loads.
    virtual void initAttribs(Table&) const {}

    // A table over the description, or null when any step fails.
    std::unique_ptr<Table> loadTable(const XmlNodePtr& description, int width, int height) const;
    // Parses and loads once; the table is not kept.
    void initContent() const;
    // The whole HTML document of the page.
    QString androidGetTableContent() const;

    // What the document is when the description gives no valid table.
    static inline const QString kEmptyDocument = QStringLiteral("<html><body></body><html>");
};
