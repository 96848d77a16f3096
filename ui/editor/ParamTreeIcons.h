// The 20 x 20 images of the parameter tree, drawn here so they follow the
// dark theme: a parameter (node), a group, an input channel and an alarm.
#pragma once

#include "ui/editor/ParamMarkup.h"

#include <QPixmap>

inline constexpr int kParamTreeIconSize = 20;

// The image at the device pixel ratio given.
QPixmap ParamTreeIcon(ParamMarkup::RowImage image, qreal devicePixelRatio = 1.0);
