// Helpers of the list view, menu, tree view and gallery page tests: the data
// sources of a test service, a workflow that shows one page and reads the
// chosen row back through page commands, and taps on table rows.
#pragma once

#include "gen/DataSourceDefinitionGenerator.h"
#include "pages/UITableView.h"
#include "platform/UITextView.h"
#include "toolkit/ZeltoLayoutItem.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace rowpages {

// A data source of string fields (not kept in the store).
inline DataSourceDefinition table(const QString& name, const QStringList& fields, const QList<QStringList>& rows)
{
    DataSourceDefinition definition;
    definition.name = name;
    definition.permanent = false;
    for (const QString& field : fields)
        definition.fields.append({ field, QStringLiteral("System.String") });
    for (const QStringList& row : rows) {
        QVariantList values;
        for (const QString& value : row)
            values.append(value);
        definition.rows.append(values);
    }
    return definition;
}

// State 0 selects every data source into a global of its name ("People" ->
// "$people"), then shows the page "p" in state 1. Command `commandId` of the
// page reads the chosen row back with the page's `prefix`GetSelectedId/Title
// (and Image, when asked) into "$sel", "$title" and "$img"; command 9 runs `extra`.
inline QString workflow(const QStringList& dataSources, const QString& prefix, int commandId = 5,
    const QString& extra = {}, bool readImage = false)
{
    QString globals = QStringLiteral("<v name='$page' type='action'/><v name='$sel' type='int'/>"
                                     "<v name='$title' type='string'/><v name='$img' type='string'/>");
    QString selects;
    for (const QString& name : dataSources) {
        const QString variable = QLatin1Char('$') + name.toLower();
        globals += QStringLiteral("<v name='%1' type='datasource'/>").arg(variable);
        selects += QStringLiteral("<dataSourceSelect fromDataSourceName='%1' toDataSourceName='%2'/>").arg(name, variable);
    }
    const QString read = QStringLiteral("<pageCommand page='$page' commandName='%1GetSelectedId'><outputParams>"
                                        "<p name='selectedId' value='$sel'/></outputParams></pageCommand>"
                                        "<pageCommand page='$page' commandName='%1GetSelectedTitle'><outputParams>"
                                        "<p name='selectedTitle' value='$title'/></outputParams></pageCommand>")
                             .arg(prefix)
        + (readImage ? QStringLiteral("<pageCommand page='$page' commandName='%1GetSelectedImage'><outputParams>"
                                      "<p name='selectedImage' value='$img'/></outputParams></pageCommand>")
                           .arg(prefix)
                     : QString());
    return QStringLiteral("<workflow><globalVars>%1</globalVars><workflowActions>"
                          "<action stateId='0'><doCommand>%2<goto stateId='1'/></doCommand></action>"
                          "<showPage stateId='1' pageId='p'><doCommand><set variable='$page' value='$this'/></doCommand>"
                          "<onCommands><command id='%3'><doCommand>%4</doCommand></command>"
                          "<command id='9'><doCommand>%5</doCommand></command></onCommands></showPage>"
                          "</workflowActions></workflow>")
        .arg(globals, selects)
        .arg(commandId)
        .arg(read, extra);
}

inline QString pages(const QString& page) { return QStringLiteral("<pages>%1</pages>").arg(page); }

// A press and release in the middle of the row, as a finger would.
inline void tapRow(UITableView* table, int row)
{
    ASSERT_TRUE(table);
    table->scrollToRow(row);
    UITableViewCell* cell = table->cellForRowAtIndexPath(row);
    ASSERT_TRUE(cell) << "row " << row << " is not on screen";
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
}

// The texts a row shows, in the order they sit on the row.
inline QStringList rowTexts(UITableView* table, int row)
{
    QStringList texts;
    table->scrollToRow(row);
    if (UITableViewCell* cell = table->cellForRowAtIndexPath(row)) {
        for (auto* text : cell->contentView()->findChildren<UITextView*>()) {
            // Profile leaves mark their texts right to left; the mark is not part of the text.
            if (text->isVisibleTo(cell))
                texts.append(QString(text->text()).remove(QChar(0x200F)));
        }
    }
    return texts;
}

} // namespace rowpages
