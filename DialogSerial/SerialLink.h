#pragma once

#include "SerialPort.h"
#include "morvik_link.h"
#include "morvik_protocol.h"
#include "receive_buffer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// The serial link as the GUI thread sees it. It opens and closes the port through the worker on
// the serial thread and reports what happened; what the user sees of it is for the dialog and
// the main window to decide. Its protocol object reads what the worker receives from a buffer
// on the GUI thread, so parsing stays on the GUI thread.
class SerialLink : public QObject {
    Q_OBJECT
public:
    SerialLink(serial_port* worker, QObject* parent = nullptr);

    // Opens the port with the dialog's five texts, or closes it if it is open.
    void open_com(const QStringList& parms);

    // Open as the user sees it: also while its device is away.
    bool isOpen() const { return open; }
    bool deviceIsAway() const { return away; }
    QString portName() const { return openPortName; }
    // The open port and its baud rate, in the language of the moment.
    QString description() const;
    morvik_Protocol* protocol() const { return morvik_protcol; }
    // Writes one frame on the serial thread.
    SendFunction sendFunction() const;

signals:
    // The port has opened; the description names the port and the baud rate.
    void opened(const QString& description);
    // Then, right after `opened`: the link is ready to become the current link.
    void serial_open();
    void openFailed(const QString& reason);
    // The port is about to close: what is sent now still leaves on it.
    void aboutToClose();
    void closed();
    // The device of the open link went away; the link stays open and waits for it.
    void connectionLost();
    // The device is back and the port open again with the same settings.
    void reconnected(const QDateTime& at);

private:
    void openLink(const QStringList& parms);
    void closeLink();
    // Empty on success, else why the port did not open.
    QString openOnWorker(const QStringList& parms);
    void takeLoss();
    void takeReturn();

    serial_port* worker;
    ReceiveBuffer* receiveBuffer;
    morvik_Protocol* morvik_protcol;
    bool open = false;
    bool away = false;
    QString openPortName;
    QString openBaudRate;
};
