// The venue map model, read once from the shipped file "m.bin": the header
// (map type, title, centre, default point, extent), the named colours, the
// point groups, the zoom levels, the points and the walkway lines, each kept
// by a manager of its own. The map pages share the one model of the process:
// each replaces its points, default point and tile file name.
//
// fromBytes is the whole reader, a function of the file's bytes alone; a
// model is kept for the process only when the whole file has been read, so a
// later getInstance reads the file again after a failure.
#pragma once

#include "pages/ColorManager.h"
#include "pages/GroupsManager.h"
#include "pages/LinesManager.h"
#include "pages/PointsManager.h"
#include "pages/ZoomsManager.h"

#include <QByteArray>
#include <QString>

#include <memory>

class InfoManager {
public:
    static constexpr int32_t MAP_TYPE_FULL = 0;
    static constexpr int32_t MAP_TYPE_MIDDLE = 1;
    static constexpr int32_t MAP_TYPE_SIMPLE = 2;

    // The model, read from "m.bin" at the first call. Raises DataScanException
    // for a missing or short file and NorvikNumberFormatException for a
    // coordinate that is no number; nothing is kept then.
    static InfoManager& getInstance();
    // Reads a model from the bytes of a venue map file; raises as getInstance.
    static std::unique_ptr<InfoManager> fromBytes(const QByteArray& bytes);
    // Drops the model, as in a fresh process.
    static void resetForTesting();

    ColorManager& _ColorManager() { return *m_ColorManager; }
    GroupsManager& _GroupsManager() { return *m_GroupsManager; }
    ZoomsManager& _ZoomsManager() { return *m_ZoomsManager; }
    PointsManager& _PointsManager() { return *m_PointsManager; }
    LinesManager& _LinesManager() { return *m_LinesManager; }

    int32_t _MapType() const { return m_MapType; }
    const QString& _Title() const { return m_Title; }
    int32_t _ZoomSteps() const { return m_ZoomSteps; }
    // Id −1, no details: the end of every line whose point does not exist.
    const PointsItemPtr& _CenterMapPoint() const { return m_CenterMapPoint; }
    bool _HasZarihIcon() const { return m_HasZarihIcon; }
    bool _HasDoorsIcon() const { return m_HasDoorsIcon; }
    int32_t _DefaultPoint() const { return m_DefaultPoint; }
    void set_DefaultPoint(int32_t pointId) { m_DefaultPoint = pointId; }
    double _BaseLongitude() const { return m_BaseLongitude; }
    double _BaseLatitude() const { return m_BaseLatitude; }
    double _EndLongitude() const { return m_EndLongitude; }
    double _EndLatitude() const { return m_EndLatitude; }
    double GetRealHeigthLong() const { return m_BaseLatitude - m_EndLatitude; }
    double GetRealWidthLong() const { return m_EndLongitude - m_BaseLongitude; }
    // The tile file's resource name with its extension; null until a map page names it.
    const QString& _mapFileName() const { return m_mapFileName; }
    void set_mapFileName(const QString& name) { m_mapFileName = name; }

private:
    InfoManager();
    void loadInstance(const QByteArray& bytes);

    std::unique_ptr<ColorManager> m_ColorManager { std::make_unique<ColorManager>() };
    std::unique_ptr<GroupsManager> m_GroupsManager { std::make_unique<GroupsManager>() };
    std::unique_ptr<ZoomsManager> m_ZoomsManager { std::make_unique<ZoomsManager>() };
    std::unique_ptr<PointsManager> m_PointsManager { std::make_unique<PointsManager>() };
    std::unique_ptr<LinesManager> m_LinesManager { std::make_unique<LinesManager>() };

    int32_t m_MapType = MAP_TYPE_FULL;
    QString m_Title;
    int32_t m_ZoomSteps = 0;
    PointsItemPtr m_CenterMapPoint { std::make_shared<PointsItem>(-1) };
    bool m_HasZarihIcon = false;
    int32_t m_DefaultPoint = 0;
    bool m_HasDoorsIcon = false;
    double m_BaseLongitude = 0;
    double m_BaseLatitude = 0;
    double m_EndLongitude = 0;
    double m_EndLatitude = 0;
    QString m_mapFileName;

    static inline std::unique_ptr<InfoManager> s_instance;
};
