// The form's file-path element: a placeholder, an empty wheel without rows,
// that answers the empty path whatever it was given. No choosing of a file exists.
#pragma once

#include "toolkit/TransparentFilePathSelector.h"

class TobrinFilePathSelector : public TransparentFilePathSelector {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinFilePathSelector";

    TobrinFilePathSelector(TransparentForm*, const QString& /*iconName*/, const QString& /*title*/,
                           const QString& /*defaultPath*/)
        : TransparentFilePathSelector(kKind)
    {
    }

    QString getSelectedPath() const { return QStringLiteral(""); }
};
