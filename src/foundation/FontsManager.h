// Older font helpers; nothing in the system calls them and every one answers no font.
#pragma once

#include <QFont>

#include <optional>

class FontsManager {
public:
    static std::optional<QFont> getFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getLargFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getNewFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getNewLargFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getScaleFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getNewScaleFarsiFont(int, int) { return std::nullopt; }
    static std::optional<QFont> getScaleFarsiFont(int, int, int) { return std::nullopt; }
};
