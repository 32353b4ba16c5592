#include "pages/NorvikMapPageHolder.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceRow.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/ZeltoUtils.h"
#include "pages/InfoManager.h"
#include "pages/NorvikMapPage.h"

#include <QDebug>

#include <exception>

void NorvikMapPageHolder::createPageObject()
{
    adoptPage(new NorvikMapPage(this));
}

NorvikMapPage* NorvikMapPageHolder::mapPage() const
{
    return static_cast<NorvikMapPage*>(page());
}

void NorvikMapPageHolder::init()
{
    NorvikPageHolderBase::init();
    addOtherData();
    androidInitDefaultCommands();
}

QString NorvikMapPageHolder::attribute(const char* name) const
{
    return xmlPage() ? xmlPage()->getAttribute(nullptr, QLatin1String(name)) : QString();
}

NorvikVariableValuePtr NorvikMapPageHolder::resolve(const QString& text) const
{
    const NorvikScopePtr& scope = getLocalVariableProvidor();
    if (text.isNull() || !scope)
        return nullptr;
    return scope->getValueByXMLName(text);
}

void NorvikMapPageHolder::addOtherData()
{
    if (!readPoints())
        NorvikCommandRunner::reportFailure();
}

bool NorvikMapPageHolder::readPoints()
{
    InfoManager* model = nullptr;
    try {
        model = &InfoManager::getInstance();
    } catch (const std::exception& error) {
        qWarning() << "the venue map m.bin cannot be read:" << error.what();
        return false;
    }
    PointsManager& points = model->_PointsManager();
    points.clearPoints();

    const QString groupData = attribute("groupData");
    const QString groupIcon = attribute("groupIcon");
    const QString groupTitle = attribute("groupTitle");
    const QString defaultPointId = attribute("defaultPointId");
    model->set_mapFileName(attribute("mapFileName"));
    if (groupData.isEmpty() || groupIcon.isEmpty() || groupTitle.isEmpty())
        return true;

    const NorvikVariableValuePtr dataValue = resolve(groupData);
    const NorvikDataSourcePtr dataSource = dataValue ? dataValue->getDataSourceValue() : nullptr;
    if (!dataSource) {
        qWarning() << "the map page's groupData" << groupData << "names no data source";
        return false;
    }
    const NorvikVariableValuePtr iconValue = resolve(groupIcon);
    const QImage icon = iconValue ? iconValue->getImageValue() : QImage();

    // An empty or non-numeric default point counts as none: the model keeps its own.
    const NorvikVariableValuePtr defaultValue = defaultPointId.isEmpty() ? nullptr : resolve(defaultPointId);
    if (const auto id = defaultValue ? NorvikVariableValue::parseDecimalInt(defaultValue->getStringValue()) : std::nullopt)
        model->set_DefaultPoint(*id);

    const NorvikVariableValuePtr titleValue = resolve(groupTitle);
    if (!titleValue) {
        qWarning() << "the map page's groupTitle" << groupTitle << "names no variable";
        return false;
    }
    const QString title = titleValue->getStringValue();

    GroupsManager& groups = model->_GroupsManager();
    GroupsItemPtr group = groups.getNextGroup(title);
    if (group->id_() < 1) {
        group = std::make_shared<GroupsItem>(-1, group->_MapGroupID(), title, QStringLiteral(""), QList<int32_t> { 1, 2, 3 });
        group->setIcon(icon);
        groups.add(group);
    } else {
        group->setIcon(icon);
        groups.update(group);
    }

    NorvikDataSource::Enumerator rows = dataSource->getEnumerator();
    while (rows.hasMoreElements()) {
        const NorvikDataSourceRowPtr row = rows.nextElement();
        const QString pointTitle = row->getFieldValue("Title");
        if (pointTitle.isEmpty())
            continue;
        auto point = std::make_shared<PointsItem>(-1);
        point->set_MapPointId(ZeltoUtils::toInt32(row->getFieldValue("MapPointId")));
        point->set_PointType(PointsItem::PointTypes_Others);
        point->_MapPoint()->set_Point(MPoint(ZeltoUtils::toDouble(row->getFieldValue("x")), ZeltoUtils::toDouble(row->getFieldValue("y"))));
        auto info = std::make_shared<PointsInfoItem>();
        info->_MapGroupID = group->_MapGroupID();
        info->_Title = pointTitle;
        info->_Phone = row->getFieldValue("Phone");
        info->_Website = row->getFieldValue("Website");
        info->_Description = row->getFieldValue("Description");
        info->_PointsItem = point;
        point->set_PointsInfoItem(info);
        point->_MapPoint()->set_Color(points.pointColor());
        points.addPoint(point);
    }
    return true;
}

void NorvikMapPageHolder::doCommand(int commandId)
{
    if (commandId == androidBackCommandId()) {
        NorvikPageHolderBase::doCommand(commandId);
        return;
    }
    if (NorvikMapPage* page = mapPage())
        page->commandAction(Command::init(commandId, QString()));
}

void NorvikMapPageHolder::doDetailSignal(int32_t pointId)
{
    const QString variable = attribute("detailPointId");
    // Only a "$" reference names a variable of the scope; any other text sets nothing.
    if (variable.startsWith(QLatin1Char('$'))) {
        if (const NorvikVariableValuePtr value = resolve(variable))
            value->setIntValue(pointId);
    }
    const QString signal = attribute("detailSignalName");
    if (signal.isEmpty())
        return;
    // Raised on the state itself, not through sendSignal: a failure of the
    // signal's commands is reported, not dropped.
    if (const auto state = action())
        state->doSignal(signal);
}
