// The form's time element. It keeps no caption and no value, and the form page
// reads nothing from it; it shows as an empty field so the column keeps its place.
#pragma once

#include "toolkit/TransparentTimeBox.h"

#include <QImage>
#include <QTime>

class TobrinTimeBox : public TransparentTimeBox {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinTimeBox";

    TobrinTimeBox(TransparentForm*, const QString& /*iconName*/, const QString& /*title*/, const QTime& /*time*/,
                  const QImage& /*image*/)
        : TransparentTimeBox(kKind)
    {
    }

    void render() {}
};
