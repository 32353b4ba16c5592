// The shipped store "portalDB.sqlite": the tables services, groups, settings
// and tobrinTable in the column orders the store's readers rely on, empty.
// The built-in services reach the services table at the first launch, from
// the seed list "d.bin".
#pragma once

#include <QString>

// Writes a fresh store at the path (an existing file is replaced). Throws
// std::runtime_error when the file cannot be made.
void generatePortalDb(const QString& outPath);
