// The design profiles of the process, read once from the profile file (a
// shipped "x" resource, "profiletest" unless a service names another) and
// looked up by exact name. The file name is a bare resource name: a name that
// would reach outside the resources folder loads nothing.
#pragma once

#include "toolkit/NorvikProfileElement.h"

#include <QList>
#include <QString>

#include <memory>

class NorvikProfileManager {
public:
    static inline const QString kDefaultFileName { QStringLiteral("profiletest") };

    // The one manager, made and loaded on the first call.
    static NorvikProfileManager& getInstance();
    // The one manager, or null before the first getInstance.
    static NorvikProfileManager* instance() { return s_instance.get(); }
    static QString _PROFILE_FILENAME() { return s_fileName; }
    static void set_PROFILE_FILENAME(const QString& name) { s_fileName = name; }
    // Drops the manager and restores the default name, as in a fresh process.
    static void resetForTesting();

    // Rebuilds the list from the file; a missing or broken file leaves it empty.
    void loadFromFile();
    // The first profile of exactly that name; null when none, or for a null name.
    NorvikProfileElementPtr findProfile(const QString& name) const;
    const QList<NorvikProfileElementPtr>& profilesList() const { return _ProfilesList; }

    // The profiles of an XML text, one per child of its root; empty when the
    // text is null or not well-formed.
    static QList<NorvikProfileElementPtr> profilesFromText(const QString& text);

private:
    NorvikProfileManager() = default;

    QList<NorvikProfileElementPtr> _ProfilesList;

    static inline std::unique_ptr<NorvikProfileManager> s_instance;
    static inline QString s_fileName { kDefaultFileName };
};
