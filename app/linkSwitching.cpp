#include "myMainWindow.h"

#include "MessageBoxes.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "configReview.h"
#include "countsModel.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "morvik_protocol.h"
#include "radarSession.h"
#include "runFactsRecording.h"
#include "runHealth.h"

void myMainWindow::do_portTypeChange() {
    auto& registry = globalVarManeger::instance();
    morvik_Protocol* current = registry.curProtocol;
    session->switchLink(registry.lastProtocol, current);
    linkHealth->watch(current, netThread->assistant()->reconnects(current) ||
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
    showRadarEndpoint();
    readRadarAfresh();
    configReview->linkOpened();
    // The counts panel starts afresh with the new link, after what the previous one still had
    // on its way.
    behindPendingReports([this] { countsModel->clear(); });
}

void myMainWindow::readRadarAfresh() {
    // Leaving plot mode reads the radar's settings itself.
    if (!startOutsideSettingMode())
        getRadarInfo();
}

void myMainWindow::getRadarInfo() {
    if (!requireOpenLink())
        return;
    const int address = currentAddress();
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    protocol->frame_buf.put(morvik_Protocol::frame_StopOutput(address));
    protocol->frame_buf.put(morvik_Protocol::frame_getTime(address, QStringLiteral("tar")));
    protocol->getAreaOrLine(address);
}

bool myMainWindow::linkIsOpen() const {
    return registryLink.isOpen();
}

bool myMainWindow::requireOpenLink() {
    if (linkIsOpen())
        return true;
    MessageBoxes::critical(this, tr("操作错误"), tr("通讯口未打开"));
    return false;
}

int myMainWindow::currentAddress() const {
    return registryLink.address();
}
