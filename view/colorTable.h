#pragma once

#include "colorValues.h"

#include <QColor>
#include <QRgb>

#include <array>

// The colour of target identifier i and of area or line number i.
inline constexpr std::array<QRgb, 32> color_list = colorValues;
