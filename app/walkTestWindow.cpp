// "计数验证": the walk test window beside the chart, fed with every statistics row the radar
// reports; each finished test goes to the recording.

#include "myMainWindow.h"

#include "anlyMorvikData.h"
#include "liveView.h"
#include "myDialogWalkTest.h"
#include "mySql.h"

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

void myMainWindow::on_act_WalkTest_triggered() {
    if (!requireOpenLink())
        return;
    if (!_walkTestDialog) {
        createWalkTestDialog();
        placeBesideThisWindow(_walkTestDialog);
    }
    _walkTestDialog->offerZones(zonesOnChart(liveView->walls().shapes()));
    _walkTestDialog->show();
    _walkTestDialog->raise();
    _walkTestDialog->activateWindow();
}

void myMainWindow::endWalkTest() {
    if (_walkTestDialog)
        _walkTestDialog->linkClosed();
}

void myMainWindow::createWalkTestDialog() {
    _walkTestDialog = new myDialogWalkTest(this);
    connect(anlyMorvikThread->worker(), &processMorvikData::staticsRowsDecoded, _walkTestDialog,
            &myDialogWalkTest::takeStatistics);
    connect(_walkTestDialog, &myDialogWalkTest::walkTestFinished, sqlThread->worker(),
            &mySqlite::insertWalkTest, Qt::QueuedConnection);
}
