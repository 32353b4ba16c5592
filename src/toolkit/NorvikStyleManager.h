// The named styles of the process, read once from the style file and looked up
// by exact name. The file is the shipped "x" resource of the style name
// ("styletest" unless a service names another); when there is none, the
// shipped file named exactly by the style name is read instead: as plain UTF-8
// XML when its name ends in "xml", otherwise as scrambled text. The name is a
// bare resource name: one that would reach outside the resources folder loads
// nothing.
#pragma once

#include "toolkit/NorvikStyle.h"

#include <QList>
#include <QString>

#include <memory>

class NorvikStyleManager {
public:
    static inline const QString kDefaultFileName { QStringLiteral("styletest") };

    static NorvikStyleManager& getInstance();
    static NorvikStyleManager* instance() { return s_instance.get(); }
    static QString _STYLE_FILENAME() { return s_fileName; }
    static void set_STYLE_FILENAME(const QString& name) { s_fileName = name; }
    static void resetForTesting();

    void loadFromFile();
    NorvikStylePtr findStyle(const QString& name) const;
    // A style from inline "key: value;" text; null for an empty text or one
    // piece. Nothing in the app builds styles this way.
    static NorvikStylePtr getStyle(const QString& text);
    const QList<NorvikStylePtr>& styleList() const { return _StyleList; }

    static QList<NorvikStylePtr> stylesFromText(const QString& text);
    // The text of the style file of that name, or null.
    static QString readStyleText(const QString& name);

private:
    NorvikStyleManager() = default;

    QList<NorvikStylePtr> _StyleList;

    static inline std::unique_ptr<NorvikStyleManager> s_instance;
    static inline QString s_fileName { kDefaultFileName };
};
