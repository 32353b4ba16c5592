// The translation unit that the shared precompiled header of the layers is made with.
