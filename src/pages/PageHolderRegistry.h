// Registers the holder class of every page type of the pages layer with the
// engine's holder factory; the app and the tests call it once at start-up.
#pragma once

class PageHolderRegistry {
public:
    static void registerAll();
};
