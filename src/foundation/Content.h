// An older content reader; nothing in the system creates it.
#pragma once

class Content {
public:
    int readPos(int) const { return 0; }
};
