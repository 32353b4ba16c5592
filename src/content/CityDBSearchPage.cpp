#include "content/CityDBSearchPage.h"

#include "content/BookFiles.h"
#include "content/CityDBListPage.h"
#include "content/CityInfoManager.h"
#include "content/MnuManager.h"
#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"
#include "platform/PersianFonts.h"
#include "platform/PickerView.h"
#include "platform/TextField.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"

#include <QEvent>
#include <QLineEdit>

namespace {

constexpr double kMargin = 10;
constexpr double kFieldHeight = 40;

// The name or query as the search compares it: the Arabic yeh and alef maksura
// as the Persian yeh and the Arabic kaf as the Persian kaf (the app's font
// draws them alike, so a reader cannot tell which one a text holds).
QString comparedForm(const QString& text)
{
    QString folded = text;
    for (QChar& unit : folded) {
        switch (unit.unicode()) {
        case 0x064A: // Arabic yeh
        case 0x0649: // alef maksura
            unit = QChar(0x06CC);
            break;
        case 0x0643: // Arabic kaf
            unit = QChar(0x06A9);
            break;
        default:
            break;
        }
    }
    return folded;
}

} // namespace

CityDBSearchPage::CityDBSearchPage(QObject* parent)
    : ContentScreen(QStringLiteral("جستجو در راهنمای شهر"), parent)
{
}

QList<CityDBSearchPage::SearchRecord> CityDBSearchPage::readSearchRecords(const QByteArray& bytes)
{
    IOReader reader(bytes);
    QList<SearchRecord> records;
    try {
        const int32_t count = reader.readInt();
        for (int32_t i = 0; i < count; ++i) {
            SearchRecord record;
            record.category = reader.readInt();
            record.root = reader.readInt();
            records.append(record);
        }
    } catch (const DataScanException&) {
        // A short file: the records read so far stand.
    }
    return records;
}

QList<citydb::CityInfoItem> CityDBSearchPage::findUnits(const QString& query, std::optional<int> rootId)
{
    QList<citydb::CityInfoItem> found;
    if (query.isEmpty())
        return found;
    const QString compared = comparedForm(query);
    const QList<SearchRecord> records = readSearchRecords(BookFiles::resource(QStringLiteral("fi"), QStringLiteral("bin")));
    for (const SearchRecord& record : records) {
        if (rootId && record.root != *rootId)
            continue;
        const CityInfoManager units(record.category);
        for (const citydb::CityInfoItem& unit : units.getItems()) {
            if (comparedForm(unit.UnitName).contains(compared, Qt::CaseSensitive))
                found.append(unit);
        }
    }
    return found;
}

void CityDBSearchPage::buildContent(UIView* view, const QRectF& area)
{
    m_arrStatus = MnuManager().getItems(-1);
    const double width = area.width() - 2 * kMargin;
    m_textField = new TextField(view);
    m_textField->setFrame(QRectF(kMargin, area.y() + kMargin, width, kFieldHeight));
    m_textField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_textField->setTextFont(PersianFonts::byekan(18));
    m_textField->setTextAlignment(Qt::AlignRight);
    m_textField->lineEdit()->setPlaceholderText(QStringLiteral("نام مورد جستجو"));
    connect(m_textField->lineEdit(), &QLineEdit::returnPressed, this, [this] { searchBtn(); });

    auto* scopeLabel = new UITextView(view);
    scopeLabel->setFrame(QRectF(kMargin, area.y() + 2 * kMargin + kFieldHeight, width, 30));
    scopeLabel->setText(QStringLiteral("جستجو در:"));
    scopeLabel->setTextFont(PersianFonts::byekan(16));

    m_pickerView = new PickerView(view);
    m_pickerView->setFrame(QRectF(0, scopeLabel->frame().bottom(), area.width(), PickerView::kStandardHeight));
    m_pickerView->setShowsSelectionIndicator(true);
    m_pickerView->setDelegate(this);

    addToolbarButton(QStringLiteral("جستجو"), [this] { searchBtn(); });
    // A touch outside the controls hides the keyboard.
    view->installEventFilter(this);
}

bool CityDBSearchPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_textField)
        m_textField->lineEdit()->clearFocus();
    return ContentScreen::eventFilter(watched, event);
}

int CityDBSearchPage::numberOfComponentsInPickerView(PickerView*)
{
    return 1;
}

int CityDBSearchPage::numberOfRowsInComponent(PickerView*, int)
{
    return int(m_arrStatus.size()) + 1;
}

QString CityDBSearchPage::titleForRow(PickerView*, int row, int)
{
    if (row == 0)
        return QStringLiteral("همه موارد");
    return shownText(m_arrStatus.value(row - 1).title);
}

double CityDBSearchPage::rowHeightForComponent(PickerView*, int)
{
    return kScopeRowHeight;
}

void CityDBSearchPage::searchBtn()
{
    doSearch(m_pickerView ? m_pickerView->selectedRowInComponent(0) : 0);
}

void CityDBSearchPage::doSearch(int pickerRow)
{
    std::optional<int> scope;
    if (pickerRow > 0 && pickerRow <= m_arrStatus.size())
        scope = m_arrStatus.at(pickerRow - 1).mnuId;
    auto* results = new CityDBListPage(QStringLiteral("نتیجه جستجو"));
    results->setEmptyText(ContentListScreen::kNothingFound);
    results->setInfoItems(findUnits(m_textField ? m_textField->text() : QString(), scope));
    results->showOn(this);
}
