// Where the app finds its files: the resources folder that holds every shipped
// file (the bundle, found by name and type) and the writable Documents folder.
// Both come from the command line (--resources, --documents); tests point them
// at temporary folders. The Documents folder is null until someone names it.
#pragma once

#include <QString>

class PlatformPaths {
public:
    static PlatformPaths& instance();

    const QString& resourcesDir() const { return m_resourcesDir; }
    void setResourcesDir(const QString& dir) { m_resourcesDir = dir; }
    const QString& documentsDir() const { return m_documentsDir; }
    void setDocumentsDir(const QString& dir) { m_documentsDir = dir; }

    // The path of the shipped file "name.type", or a null QString when there is
    // no such file. A name must be a single file name: one that holds "/", "\\"
    // or ".." never reaches outside the resources folder and yields null.
    QString pathForResource(const QString& name, const QString& type) const;

    // Creates a Documents folder that does not exist yet (with any missing
    // parent), readable by its owner alone: it holds the user's store. An
    // existing folder is left as it is. False when the folder cannot be made.
    static bool makeDocumentsDir(const QString& path);

    // Back to the state of a fresh process (no folders named).
    void reset();

private:
    PlatformPaths() = default;

    QString m_resourcesDir;
    QString m_documentsDir;
};
