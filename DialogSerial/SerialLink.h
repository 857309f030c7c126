#pragma once

#include "ReceiveBuffer.h"
#include "SerialPort.h"
#include "morvik_protocol.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QmyDialogSerial;

// The serial link as the GUI thread sees it. It opens and closes the port through the worker on
// the serial thread, shows the link's state in the dialog, the status bar and the main window's
// actions, and publishes the open link in the registry. Its protocol object reads what the
// worker receives from a buffer on the GUI thread, so parsing stays on the GUI thread.
class SerialLink : public QObject {
    Q_OBJECT
public:
    SerialLink(serial_port* worker, QObject* parent = nullptr);

    // Opens the port with the dialog's five texts, or closes it if it is open.
    void open_com(const QStringList& parms);

    bool isOpen() const { return open; }
    QString portName() const { return openPortName; }
    morvik_Protocol* protocol() const { return morvik_protcol; }

    // Set by the main window when it creates the serial dialog.
    QmyDialogSerial* Dialog = nullptr;
    QLabel* infoLabel = nullptr;
    QAction* actPlot = nullptr;
    QAction* actUpgrade = nullptr;
    QAction* actParm = nullptr;
    QAction* actNet = nullptr;

signals:
    // The link has opened and is now the current link.
    void serial_open();

private:
    void openLink(const QStringList& parms);
    void closeLink();
    void showLinkState(bool isOpen);
    void publishOpenLink();
    void withdrawLink();
    bool openOnWorker(const QStringList& parms);

    serial_port* worker;
    ReceiveBuffer* receiveBuffer;
    morvik_Protocol* morvik_protcol;
    bool open = false;
    QString openPortName;
};
