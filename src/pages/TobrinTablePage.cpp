#include "pages/TobrinTablePage.h"

#include "engine/NorvikXMLUtils.h"
#include "foundation/ZeltoUtils.h"
#include "toolkit/Table.h"

namespace {

const QString kDocumentStart = QStringLiteral(
    "<html><head><style type='text/css'>table {border:1px solid black;}td {border:1px solid black}</style></head><body>");
const QString kScript = QStringLiteral(
    "<script type='text/javascript'>document.getElementById('div1').style.width=document.getElementById('tb1').clientWidth;"
    " window.scrollTo(%1,0);</script></html></body>");

// The table is laid out a little narrower than the screen, so its border shows.
int tableWidth()
{
    return int(ZeltoUtils::getDynamicScreenSize().width()) - 8;
}

} // namespace

int TobrinTablePage::getWidth() const
{
    return int(ZeltoUtils::getDynamicScreenSize().width());
}

int TobrinTablePage::getHeight() const
{
    return int(ZeltoUtils::getDynamicScreenSize().height());
}

std::unique_ptr<Table> TobrinTablePage::loadTable(const XmlNodePtr& description, int width, int height) const
{
    try {
        auto table = std::make_unique<Table>();
        initAttribs(*table);
        table->load(description, width, height);
        return table;
    } catch (...) {
        // A description the model cannot read shows as the empty document.
        return nullptr;
    }
}

void TobrinTablePage::initContent() const
{
    const QString content = getContent();
    if (content.isEmpty())
        return;
    if (const XmlNodePtr description = NorvikXMLUtils::parseXMLFromString(content))
        loadTable(description, getWidth() - 8, getHeight() - getHeaderHeight());
}

QString TobrinTablePage::androidGetTableContent() const
{
    const int width = tableWidth();
    QString html = kDocumentStart;
    const QString content = getContent();
    if (!content.isEmpty()) {
        const XmlNodePtr description = NorvikXMLUtils::parseXMLFromString(content);
        const std::unique_ptr<Table> table
            = description ? loadTable(description, width, getHeight() - kTableHeaderHeight) : nullptr;
        if (!table || !table->isValid())
            return kEmptyDocument;

        html += QStringLiteral("<div dir='rtl' id='div1'  style='width:%1px'>").arg(10 * width);
        html += QStringLiteral("<table id='tb1' style='font-size:%1px' ").arg(width / 15) + QLatin1Char('>');
        if (table->frizzHead()) {
            html += QStringLiteral("<tr>");
            for (const TableCellPtr& cell : table->getHead())
                html += cell->description();
            html += QStringLiteral("</tr>");
        }
        for (const TableRowPtr& row : table->getRows()) {
            html += QStringLiteral("<tr>");
            for (const TableCellPtr& cell : row->getRowCells()) {
                cell->setWidth(0);
                html += cell->description();
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>") + QStringLiteral("</div>");
    }
    html += kScript.arg(10 * width);
    return html;
}
