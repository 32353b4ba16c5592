// What a UITableView asks of the page that owns it: its data source and its
// delegate in one (every page with a table is both). Rows are counted in the
// one section the pages have.
#pragma once

class UITableView;
class UITableViewCell;

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(UITableView*) { return 1; }
    virtual int numberOfRowsInSection(UITableView* tableView, int section) = 0;
    // A cell for the row; the table takes it. Null shows an empty row.
    virtual UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) = 0;
    // Negative: the table's nominal row height.
    virtual double heightForRowAtIndexPath(UITableView*, int) { return -1; }
    virtual void willDisplayCell(UITableView*, UITableViewCell*, int) {}
    virtual void didSelectRowAtIndexPath(UITableView*, int) {}
};
