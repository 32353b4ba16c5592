// Older key codes; nothing in the system creates or asks for them.
#pragma once

class MobileKeys {
public:
    static int Left() { return -1; }
    static int Right() { return -1; }
    static int Down() { return -1; }
    static int Up() { return -1; }
    static int RightSoftKey() { return -1; }
    static int BackSpace() { return -1; }
    static int LeftSoftKey() { return -1; }
    static int Fire() { return -1; }
};
