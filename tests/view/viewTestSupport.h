#pragma once

#include "appTestSupport.h"

#include <QByteArray>
#include <QPointF>
#include <QVector>

#include <memory>

class QmyOption;
class processMorvikData;

// The main window with its view in reach of the tests. Its own display tick is stopped: the
// tests step it, each call adding 5 ms of age to every track.
class ViewWindow : public TestWindow {
public:
    ViewWindow();

    using myMainWindow::chart;
    using myMainWindow::freshDelta;
    using myMainWindow::freshTime;
    using myMainWindow::itemModel;
    using myMainWindow::labelList;
    using myMainWindow::msCnt;
    using myMainWindow::Plot_View;
    using myMainWindow::radar_path;
    using myMainWindow::statusLabel;
    using myMainWindow::tempPen;
    using myMainWindow::wall_dict;
    using myMainWindow::Xaix;
    using myMainWindow::Yaix;

    processMorvikData* decoder() const;
    // Hands a frame to the decoder on its own thread, as a link does.
    void decode(const QByteArray& frame) const;
    // The plot options window, opened through its action as the user does.
    QmyOption* openOptions();
    // The text of a cell of the target table.
    QString cell(int row, int column) const;
    QStringList rowNames() const;
};

// The fixture every view test needs: a temporary working directory for the run databases,
// the message-box seam, and a fresh window per test.
struct ViewFixture {
    void init();
    // Fails the test if a box it announced was not shown.
    void cleanup();

    std::unique_ptr<TemporaryWorkingDirectory> workingDirectory;
    std::unique_ptr<ExpectedBoxes> boxes;
    std::unique_ptr<ViewWindow> window;
};

struct StatisticsRow {
    quint8 type; // 1 line, 2 area
    quint8 id;
    quint32 countIn;
    quint32 countOut;
};

// A statistics report frame as a radar sends it.
QByteArray statisticsReport(quint16 address, const QVector<StatisticsRow>& rows);
