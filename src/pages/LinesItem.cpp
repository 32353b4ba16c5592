#include "pages/LinesItem.h"

LinesItemPtr LinesItem::clone() const
{
    auto copy = std::make_shared<LinesItem>();
    copy->_FromPointId = _FromPointId;
    copy->_ToPointId = _ToPointId;
    copy->_LineType = _LineType;
    copy->_Description = _Description;
    copy->weight = weight;
    if (_MapLine)
        copy->_MapLine.emplace(_MapLine->_Color(), _MapLine->_FromPoint()->clone(), _MapLine->_ToPoint()->clone());
    return copy;
}
