#pragma once

#include "wallDict.h"

#include <QObject>

class QWidget;
class myDialogWalkTest;
class mySqlite;
class processMorvikData;

// "计数验证": the walk test window, made on first use beside the main window and fed with every
// statistics row the radar reports. It is offered the complete lines and areas on the chart each
// time it is shown, and each finished test goes to the recording. A walk test needs the radar's
// counts: it ends with its link.
class WalkTestWindow : public QObject {
    Q_OBJECT
public:
    WalkTestWindow(QWidget& mainWindow, processMorvikData* decoder, mySqlite* recorder,
                   const WallDict& walls);

    void show();
    void linkClosed();

private:
    void create();

    QWidget& mainWindow;
    processMorvikData* const decoder;
    mySqlite* const recorder;
    const WallDict& walls;
    myDialogWalkTest* dialog = nullptr;
};
