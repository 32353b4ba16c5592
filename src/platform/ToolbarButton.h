// A button of a screen's bottom toolbar: its title in white BYekan 18, centred
// a little below the top, the whole button taking the tap.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class UIButton;
class UIView;

UIButton* makeToolbarButton(UIView* toolbar, const QString& title, const QRectF& frame, std::function<void()> action);
