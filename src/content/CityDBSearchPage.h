// The city guide's search: a text field, a wheel of scopes ("همه موارد", then
// each top-level category) and a search button. The search reads the search
// file "fi.bin" (an int32 count, then per record a category that has units and
// the top-level category it lies under) and, for each record in scope, that
// category's units; it keeps every unit whose name holds the query as typed
// (case-sensitive, untrimmed), the Arabic and Persian forms of yeh and kaf
// counting as one letter. The units found are laid over the screen as a list,
// which says so when there are none.
#pragma once

#include "content/CityInfoItem.h"
#include "content/ContentScreen.h"
#include "content/MnuItem.h"
#include "platform/PickerViewDelegate.h"

#include <optional>

class PickerView;
class TextField;

class CityDBSearchPage : public ContentScreen, public PickerViewDelegate {
    Q_OBJECT
public:
    struct SearchRecord {
        int32_t category = 0;
        int32_t root = 0;
    };

    explicit CityDBSearchPage(QObject* parent = nullptr);
    ~CityDBSearchPage() override { deleteView(); }

    // The records of the search file up to the first incomplete one.
    static QList<SearchRecord> readSearchRecords(const QByteArray& bytes);
    // The units whose names hold the query, in search-file then unit-file
    // order; the scope is a top-level category's id, or none for all.
    static QList<citydb::CityInfoItem> findUnits(const QString& query, std::optional<int> rootId);

    void searchBtn();
    void doSearch(int pickerRow);

    TextField* textField() const { return m_textField; }
    PickerView* pickerView() const { return m_pickerView; }
    const QList<citydb::MnuItem>& arrStatus() const { return m_arrStatus; }

    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    double rowHeightForComponent(PickerView* picker, int component) override;

    // The height of a scope row of the wheel.
    static constexpr double kScopeRowHeight = 70;

protected:
    void buildContent(UIView* view, const QRectF& area) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextField* m_textField = nullptr;
    PickerView* m_pickerView = nullptr;
    QList<citydb::MnuItem> m_arrStatus;
};
