/*
 * Works out a framed rectangle beside the main window from plain geometry, then applies it to a
 * real window less the frame.
 */
#include "windowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

std::optional<QRect> placeBeside(const QRect& beside, const QSize& wanted, const QSize& minimum,
                                 const QRect& available) {
    // QRect's right() is the last column inside: with the screen ending at 1919 and the main
    // window at 1099, 820 columns are free, 1100 to 1919.
    const int roomRight = available.right() - beside.right();
    const int roomLeft = beside.left() - available.left();
    const bool right = roomRight >= minimum.width();
    const int room = right ? roomRight : roomLeft;
    if (room < minimum.width())
        return std::nullopt;
    const int width = std::min(wanted.width(), room);
    const int height = std::min(wanted.height(), available.height());
    const int left = right ? beside.right() + 1 : beside.left() - width;
    // The height is already capped, so the upper bound cannot fall below the lower, which
    // std::clamp requires.
    const int top = std::clamp(beside.top(), available.top(), available.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

void placeBesideWindow(const QWidget& mainWindow, QWidget& window) {
    const QScreen* shownOn = mainWindow.screen();
    if (!shownOn)
        return;
    const QRect framed = mainWindow.frameGeometry();
    const QRect inner = mainWindow.geometry();
    const QMargins frame(inner.left() - framed.left(), inner.top() - framed.top(),
                         framed.right() - inner.right(), framed.bottom() - inner.bottom());
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const auto place = placeBeside(framed, window.size() + frameSize,
                                   window.minimumSize() + frameSize, shownOn->availableGeometry());
    // setGeometry takes the area inside the frame, so the margins added to the sizes come off
    // again.
    if (place)
        window.setGeometry(place->marginsRemoved(frame));
}
