#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where a window that works on the chart goes when it is first shown: beside the main window
// (`beside`, its frame), so that it does not cover the chart. To the right when the screen's
// available area has room there for the window's minimum width, else to the left; as wide as the
// window wants or the room allows, as high as it wants or the screen allows, level with the main
// window's top where it fits. Nothing when neither side has room: then Qt places it.
std::optional<QRect> placeBeside(const QRect& beside, const QSize& wanted, const QSize& minimum,
                                 const QRect& available);
