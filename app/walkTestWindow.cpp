/*
 * Makes the walk test dialog at the first showing, wires it between the decoder that feeds it and
 * the recorder that takes its result, and shows the same dialog from then on. The zones on offer
 * are worked out afresh each time.
 */
#include "walkTestWindow.h"

#include "anlyMorvikData.h"
#include "myDialogWalkTest.h"
#include "mySql.h"
#include "windowPlacement.h"

#include <QLineSeries>

namespace {

// The complete lines and areas on the chart: a line's outline holds its two ends, an area's its
// four corners and the first again.
QVector<WalkZone> zonesOnChart(const WallDict& walls) {
    constexpr int kLineOutline = 2;
    constexpr int kAreaOutline = 5;
    QVector<WalkZone> zones;
    for (auto radar = walls.cbegin(); radar != walls.cend(); ++radar) {
        for (auto entry = radar->cbegin(); entry != radar->cend(); ++entry) {
            // Any other count, such as 3, is a shape not yet complete and is left out.
            const int points = entry->outline->count();
            if (points == kLineOutline || points == kAreaOutline)
                zones.append({radar.key(), quint8(entry.key()),
                              points == kLineOutline ? WalkTestRecord::Kind::Line
                                                     : WalkTestRecord::Kind::Area});
        }
    }
    return zones;
}

} // namespace

// The walls are held by reference: they must outlive this object, and later changes to them are
// seen.
WalkTestWindow::WalkTestWindow(QWidget& mainWindow, processMorvikData* decoder, mySqlite* recorder,
                               const WallDict& walls)
    : QObject(&mainWindow)
    , mainWindow(mainWindow)
    , decoder(decoder)
    , recorder(recorder)
    , walls(walls) {}

void WalkTestWindow::show() {
    // Placed only once, so a later showing leaves the window where the user moved it.
    if (!dialog) {
        create();
        placeBesideWindow(mainWindow, *dialog);
    }
    dialog->offerZones(zonesOnChart(walls));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void WalkTestWindow::linkClosed() {
    if (dialog)
        dialog->linkClosed();
}

void WalkTestWindow::create() {
    dialog = new myDialogWalkTest(&mainWindow);
    connect(decoder, &processMorvikData::staticsRowsDecoded, dialog,
            &myDialogWalkTest::takeStatistics);
    // Queued, so the recorder's work runs from the event loop and not inside the dialog's signal.
    connect(dialog, &myDialogWalkTest::walkTestFinished, recorder, &mySqlite::insertWalkTest,
            Qt::QueuedConnection);
}
