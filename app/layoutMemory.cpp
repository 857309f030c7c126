/*
 * Restores the window's geometry, docks and plot options from the user's settings when the window
 * is first shown, and writes them back when the window is asked to close. Without a usable
 * remembered geometry the start counts as a first one, and the screen decides the size. Reading
 * and writing share the same keys, and forgetting removes the whole groups they lie in.
 */
#include "layoutMemory.h"

#include "myMainWindow.h"
#include "plotOptions.h"
#include "windowInterfaces.h"

#include <QEvent>
#include <QScreen>
#include <QSettings>

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kState = QStringLiteral("window/state");
// Screens up to this size are a laptop's: the console takes all of it.
constexpr QSize kLaptopScreen(1920, 1080);
// On a larger screen the window takes this much, which fits the chart, the table and the status
// bar side by side.
constexpr QSize kFirstStartSize(1600, 1000);

} // namespace

LayoutMemory::LayoutMemory(myMainWindow& window)
    : QObject(&window)
    , window(window) {
    window.installEventFilter(this);
}

void LayoutMemory::forget() {
    QSettings settings;
    // Removing a group name removes the keys below it, so the geometry and the dock state go
    // together.
    settings.remove(QStringLiteral("window"));
    settings.remove(QStringLiteral("plotOptions"));
}

void LayoutMemory::restoreAndShow() {
    const QSettings settings;
    if (remembersPlotOptions(settings))
        window.plotOptionsWindow().apply(readPlotOptions(settings));
    // A missing key gives an empty array, which restoreGeometry refuses; the dock state is then
    // left alone too.
    if (!window.restoreGeometry(settings.value(kGeometry).toByteArray())) {
        showAtFirstStart();
        return;
    }
    window.restoreState(settings.value(kState).toByteArray());
    window.show();
}

void LayoutMemory::showAtFirstStart() {
    const QScreen* screen = window.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Both sides must fit: 1920 x 1080 is maximized, 2560 x 1080 is not. Without a screen the
    // empty rectangle has size 0 x 0, so the window is maximized as well.
    if (available.width() <= kLaptopScreen.width() &&
        available.height() <= kLaptopScreen.height()) {
        window.showMaximized();
        return;
    }
    QRect frame(QPoint(), kFirstStartSize);
    frame.moveCenter(available.center());
    window.setGeometry(frame);
    window.show();
}

bool LayoutMemory::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the window handles the event and lets it pass on, so the layout is
    // saved even if the window then refuses to close.
    if (watched == &window && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

void LayoutMemory::save() const {
    QSettings settings;
    settings.setValue(kGeometry, window.saveGeometry());
    settings.setValue(kState, window.saveState());
    writePlotOptions(settings, window.plotOptionsWindow().options());
}
