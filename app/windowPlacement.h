#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where a window that works on the chart goes when it is first shown: beside the main window
// (`beside`, its frame), so that it does not cover the chart. To the right when the screen's
// available area has room there for the window's minimum width, else to the left; as wide as the
// window wants or the room allows, as high as it wants or the screen allows, level with the main
// window's top where it fits. Nothing when neither side has room: then Qt places it.
std::optional<QRect> placeBeside(const QRect& beside, const QSize& wanted, const QSize& minimum,
                                 const QRect& available);

// Moves `window` beside `mainWindow` as above, framed as the main window is (a window gets its
// frame when first shown); leaves it where it is without a screen or without room.
void placeBesideWindow(const QWidget& mainWindow, QWidget& window);
