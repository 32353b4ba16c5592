// One service of the catalogue server's list: its id, the version the
// server offers, the lowest kernel that runs that version, and its title.
#pragma once

#include <QString>
#include <QtGlobal>

struct CatalogueEntry {
    // An entry that names no usable kernel counts as needing this one.
    static constexpr int kUnknownKernel = 99;

    int id = -1;
    QString version;
    int runningKernel = kUnknownKernel;
    QString description;

    // Whether a portal of that kernel version runs this version of the service.
    bool runsOnKernel(int kernel) const { return kernel >= runningKernel; }
};

// Its members move as bytes: a list of entries grows and shrinks in place.
Q_DECLARE_TYPEINFO(CatalogueEntry, Q_RELOCATABLE_TYPE);
