// The month calendar's pictures (the phone's "Orrel.bundle"), shipped flat
// under their file names: the grid and header paper, the day tile and its
// today and selected states, the two text fills, the shadow under the grid,
// the arrows and the event markers.
#pragma once

#include <QString>

void generateCalendarImages(const QString& outDir);
