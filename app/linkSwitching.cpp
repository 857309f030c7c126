#include "myMainWindow.h"

#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "anlyMorvikData.h"
#include "configReview.h"
#include "consoleStatusBar.h"
#include "countsModel.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "linkStateView.h"
#include "liveView.h"
#include "morvik_protocol.h"
#include "radarCommands.h"
#include "radarSession.h"
#include "runFactsRecording.h"
#include "runHealth.h"

#include <QSpinBox>

void myMainWindow::do_portTypeChange() {
    auto& registry = globalVarManeger::instance();
    morvik_Protocol* current = registry.curProtocol;
    session->switchLink(registry.lastProtocol, current);
    statusFields->linkHealth().watch(current, netThread->assistant()->reconnects(current) ||
                                                  current == serialLink->protocol());
    runFacts->health().watch(current);
    if (_paramDialog)
        _paramDialog->setLink(current, registry.radarAddressUi);
    if (_optionDialog)
        _optionDialog->setLink(current, registry.radarAddressUi);

    const SendFunction& send = registry.curSendFun;
    registry.replaceReadySendSlot(
        send.isSet() ? connect(this, &myMainWindow::readySend, send.receiver, send.send)
                     : QMetaObject::Connection());
    linkState->showRadarEndpoint();
    commands->readRadarAfresh();
    configReview->linkOpened();
    // The counts panel starts afresh with the new link, after what the previous one still had
    // on its way.
    behindPendingReports([this] { countsModel->clear(); });
}

void myMainWindow::chooseRadar(int address) {
    QSpinBox* addressBox = globalVarManeger::instance().radarAddressUi;
    // The address box is the link dialog's; an address it cannot hold cannot be commanded.
    if (!commands->linkIsOpen() || address < addressBox->minimum() ||
        address > addressBox->maximum())
        return;
    // The radar commanded so far is not left with its output stopped, in setting mode or not.
    commands->releaseRadarOutput();
    addressBox->setValue(address);
    linkState->showRadarEndpoint();
    statusFields->showDeviceAgain();
    // The chart shows the shapes of the radar commanded, which is read as on a new link and
    // starts outside setting mode.
    liveView->walls().do_main_clearWall();
    commands->readRadarAfresh();
}

void myMainWindow::clearLiveViewBehindPendingReports() {
    // Reports decoded from the closed link may still be on their way from the decoder's thread;
    // cleared behind them, none of them fills the view again.
    behindPendingReports([this] { clearLiveView(); });
}

void myMainWindow::behindPendingReports(const std::function<void()>& then) {
    // A call sent to the decoder's thread and back comes in behind every report it decoded
    // before.
    QMetaObject::invokeMethod(
        anlyMorvikThread->worker(),
        [this, then] { QMetaObject::invokeMethod(this, then, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void myMainWindow::clearLiveView() {
    liveView->clear();
    on_BtnClear_clicked();
    // The link's reports have ended: the next ones begin new pieces of the count curves.
    countsModel->breakLines();
}
