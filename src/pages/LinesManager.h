// The walkway lines of the venue map and the graph they make over the points:
// each line is listed at both its ends (the far end as its target), in the
// list of its kind: men's, women's, or the shared list for every other type.
// A line end whose point does not exist is the map's centre point.
#pragma once

#include "pages/LinesItem.h"

#include <QList>

class ColorManager;
class IOReader;
class PointsManager;

class LinesManager {
public:
    // The line count, then each line. Raises DataScanException when the bytes end first.
    void load(IOReader& reader, ColorManager& colours, const PointsManager& points, const PointsItemPtr& centre);

    const QList<LinesItemPtr>& lstLinesItems() const { return m_lstLinesItems; }
    int32_t linesCount() const { return m_linesCount; }
    int32_t malColor() const { return m_malColor; }
    int32_t feMalColor() const { return m_feMalColor; }
    int32_t publicColor() const { return m_publicColor; }
    int32_t linePointColor() const { return m_linePointColor; }

private:
    QList<LinesItemPtr> m_lstLinesItems;
    int32_t m_linesCount = 0;
    int32_t m_malColor = 0;
    int32_t m_feMalColor = 0;
    int32_t m_publicColor = 0;
    int32_t m_linePointColor = 0;
};
