#include "SerialLink.h"

#include "DialogSerial.h"
#include "MessageBoxes.h"
#include "globalVarManeger.h"

#include <QAction>
#include <QLabel>

SerialLink::SerialLink(serial_port* worker, QObject* parent)
    : QObject(parent)
    , worker(worker)
    , receiveBuffer(new ReceiveBuffer(this))
    , morvik_protcol(new morvik_Protocol(this)) {
    morvik_protcol->setLink(receiveBuffer);
    connect(receiveBuffer, &ReceiveBuffer::readyRead, morvik_protcol, &morvik_Protocol::on_ready);
    connect(worker, &serial_port::received, receiveBuffer, &ReceiveBuffer::append);
}

void SerialLink::open_com(const QStringList& parms) {
    if (open)
        closeLink();
    else
        openLink(parms);
}

void SerialLink::openLink(const QStringList& parms) {
    if (!openOnWorker(parms)) {
        MessageBoxes::critical(Dialog, QStringLiteral("打开失败"),
                               QStringLiteral("串口打开失败，请检查串口是否存在、是否被占用"));
        return;
    }
    open = true;
    openPortName = parms[0];
    showLinkState(true);
    infoLabel->setText(QStringLiteral("串口:") + parms[0] + QStringLiteral("  波特率:") + parms[1] +
                       QStringLiteral("  地址:") +
                       QString::number(Dialog->spinBox_radarAddress()->value()));
    publishOpenLink();
    emit serial_open();
}

void SerialLink::closeLink() {
    showLinkState(false);
    infoLabel->setText(QStringLiteral("串口:   波特率:   地址:   "));
    QMetaObject::invokeMethod(
        worker, [this] { worker->closePort(); }, Qt::BlockingQueuedConnection);
    open = false;
    openPortName.clear();
    withdrawLink();
}

void SerialLink::showLinkState(bool isOpen) {
    Dialog->setLinkOpen(isOpen);
    actNet->setEnabled(!isOpen);
    actPlot->setEnabled(isOpen);
    actUpgrade->setEnabled(isOpen);
    actParm->setEnabled(isOpen);
}

void SerialLink::publishOpenLink() {
    auto& registry = globalVarManeger::instance();
    registry.curProtocol = morvik_protcol;
    registry.radarAddressUi = Dialog->spinBox_radarAddress();
    registry.isPortOpen = true;
    serial_port* const sender = worker;
    registry.curSendFun = {sender, [sender](const QByteArray& frame) {
                               sender->send(frame);
                           }};
}

void SerialLink::withdrawLink() {
    auto& registry = globalVarManeger::instance();
    if (registry.curProtocol)
        registry.lastProtocol = registry.curProtocol;
    registry.curProtocol = nullptr;
    registry.isPortOpen = false;
    if (registry.closeWindows)
        registry.closeWindows();
}

bool SerialLink::openOnWorker(const QStringList& parms) {
    const auto settings = SerialSettings::fromParameterList(parms);
    if (!settings)
        return false;
    bool opened = false;
    // The port belongs to the serial thread; the GUI waits for the outcome of the open there.
    QMetaObject::invokeMethod(
        worker, [this, &settings] { return worker->openPort(*settings); },
        Qt::BlockingQueuedConnection, &opened);
    return opened;
}
