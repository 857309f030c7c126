#pragma once

#include "thread_owner.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;
class ThrottledReader;

// The line settings chosen in the serial dialog.
struct SerialSettings {
    QString portName;
    qint32 baudRate = 115200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    // From the dialog's five texts: port name, baud rate, parity ("No", "Odd", "Even"), data
    // bits ("8", "7", "6") and stop bits ("1", "2"). None if a text names no setting.
    static std::optional<SerialSettings> fromParameterList(const QStringList& parms);
};

// Owns the serial port and does all of its I/O on the serial thread: opening, closing, reading
// and writing, so the port is never used from two threads and writes go out in the order in
// which they were asked for. It notices a device that goes away while the port is open (a
// pulled USB adapter, a pseudo-terminal whose other end has closed), closes the port and opens
// it again, with the same settings, once the device is back.
class serial_port : public QObject {
    Q_OBJECT
public:
    explicit serial_port(QObject* parent = nullptr);

    // Both run on the serial thread. Opening returns why it failed, or nothing. Closing also
    // stops waiting for a device that has gone away.
    QString openPort(const SerialSettings& settings);
    void closePort();

    // How often an open port's device is looked for: while it is there, whether it has gone,
    // and after it went away, whether it is back.
    static constexpr int kPresenceCheckMs = 1000;

public slots:
    void send(const QByteArray& frame);
    // The GUI thread has taken bytes handed over by `received`.
    void release(qint64 bytes);

signals:
    void received(const QByteArray& bytes);
    // The device of the open port went away; the port is closed.
    void deviceLost();
    // It came back and the port is open again, as it was.
    void deviceBack();

private:
    void takeError(QSerialPort::SerialPortError error);
    void checkPresence();
    void loseDevice();
    bool deviceHasGone() const;

    QSerialPort* com;
    ThrottledReader* reader;
    QTimer* presenceCheck;
    QMutex muxtex;
    bool deviceAway = false; // the port was open when its device went away
};

// Owns the serial thread and the worker moved into it.
class thread_serial : public ThreadOwner {
    Q_OBJECT
public:
    explicit thread_serial(QObject* parent = nullptr);

    serial_port* worker() const { return workerAs<serial_port>(); }
    void onStart() { start(); }
};
