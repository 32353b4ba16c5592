// The synchronisation layer that syncable stores report their changes to. No
// sync manager is ever made, so every report goes nowhere and every question
// gets no answer; the class stays so the stores' calls read as they were meant.
#pragma once

#include "foundation/ObjectManager.h"

class SyncManager {
public:
    static SyncManager* getInstance() { return nullptr; }
    static SyncManager* instance() { return nullptr; }
    static void setInstance(SyncManager*) {}
    static bool DoSync() { return false; }
    static void setDoSync(bool) {}
};
