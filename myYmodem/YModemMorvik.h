#pragma once

#include "SenderOutcome.h"
#include "StopRequest.h"
#include "YMTask.h"
#include "thread_owner.h"
#include "thread_safe_queue.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QQueue>
#include <QString>

#include <initializer_list>

// Sends one file to the radar by YMODEM with CRC-16 and 1 KiB blocks. It has no link of its own:
// it reads the radar's single control bytes from `rcvBuf` and queues each packet on `sendBuf`,
// saying so by `packetQueued`, on which the command scheduler forwards it to the link at once.
// Runs on a thread of its own (see YmodemThread) and blocks it while it waits for an answer,
// which wakes it as soon as it arrives; every wait ends within one stop check interval once a
// stop is requested. Its statistics and result go to `outcome`, which outlives it.
class Ymodem : public QObject {
    Q_OBJECT
public:
    static constexpr char SOH = 0x01;
    static constexpr char STX = 0x02;
    static constexpr char EOT = 0x04;
    static constexpr char ACK = 0x06;
    static constexpr char NAK = 0x15;
    static constexpr char CAN = 0x18;
    static constexpr char CRC_REQUEST = 'C';

    static constexpr int kDataBlockSize = 1024;
    static constexpr int kHeaderBlockSize = 128;
    static constexpr int kNameLimit = 100; // characters of the file name that block 0 carries
    static constexpr int kNakLimit = 20;   // NAKs for one block before the transfer is aborted
    // How often a sender waiting for an answer looks whether it is to stop. An answer ends the
    // wait at once, so this only bounds how long a stop takes.
    static constexpr int kStopCheckMs = 10;
    // How long the sender waits for an answer before it gives up: the usual YMODEM receive
    // time-out.
    static constexpr int kAnswerTimeoutMs = 10000;
    // How long a CAN waits for a second one, which makes it a cancel.
    static constexpr int kCancelPairMs = 1000;

    // What send() and wait_for_next() return when the exchange did not complete.
    static constexpr qint64 kCancelledByReceiver = -1;
    static constexpr qint64 kTooManyNaks = -2;
    static constexpr qint64 kStopped = -3;
    static constexpr qint64 kNoAnswer = -4;
    // What the outcome records when the file was missing or could not be read.
    static constexpr qint64 kUnreadableFile = -5;

    Ymodem(const QString& filePath, ThreadSafeQueue<char>& rcvBuf,
           ThreadSafeQueue<QByteArray>& sendBuf, const StopRequest& stopRequest,
           SenderOutcome& outcome, int answerTimeoutMs = kAnswerTimeoutMs, char header_pad = 0x00,
           char data_pad = 0x1A);

    // --- packets ------------------------------------------------------------------------
    // CRC-16/XMODEM: polynomial 0x1021, initial value `crc`, no reflection, no final XOR.
    static quint16 calc_crc(const QByteArray& data, quint16 crc = 0);
    static quint16 calc_crc(const QString& text, quint16 crc = 0);
    // SOH 00 FF: the head of block 0.
    static QByteArray _make_edge_packet_header();
    // SOH (128-byte block) or STX (1 KiB block), the sequence number and its complement.
    static QByteArray _make_data_packet_header(int blockSize, quint8 sequence);
    // The CRC of the data, high byte first.
    static QByteArray _make_send_checksum(const QByteArray& data);
    // The name block 0 carries for a file: its first 100 characters, shortened further when
    // their UTF-8 form, the size and the two 00 bytes do not fit in 128 bytes (see the .cpp).
    static QString headerName(const QString& fileName, qint64 size);
    // Block 0 announcing a file.
    QByteArray headerPacket(const QString& name, qint64 size) const;
    // The block 0 of 128 zero bytes that ends the batch.
    static QByteArray finalHeaderPacket();
    // A 1 KiB data block; a short chunk is padded with `data_pad`.
    QByteArray dataPacket(const QByteArray& chunk, quint8 sequence) const;

public slots:
    // The whole transfer of the file; emits done when it returns.
    void senFile();

public:
    // The exchange: the number of acknowledged file bytes, or kCancelledByReceiver,
    // kTooManyNaks, kNoAnswer or kStopped.
    qint64 send(const QString& name, qint64 size, int nakLimit);
    // 0 when the awaited byte arrives, kCancelledByReceiver on two CANs in a row, kNoAnswer when
    // it does not come in time, kStopped on a stop.
    int wait_for_next(char awaited);
    // Queues `count` CAN bytes, one item each.
    void abort(int count = 2);
    // Reads the file into fileQue in 1 KiB chunks; false when it cannot be read.
    bool getFileQue();

signals:
    void showText(const QString& text);
    void UpgradeEnd();
    // The transfer has ended without completing, for a reason it has shown; a stop is not a
    // failure.
    void UpgradeFailed();
    // After each data block queued or acknowledged: file bytes acknowledged, file bytes queued
    // (repeats not counted twice) and the file size.
    void progress(qint64 acknowledgedBytes, qint64 sentBytes, qint64 totalBytes);
    // A packet (or an abort) waits on `sendBuf` for the link.
    void packetQueued();
    // The transfer has ended, however it went: the thread may end.
    void done();

private:
    // Tells how the exchange ended, unless it completed or was stopped.
    void reportFailure(qint64 result);
    void fail(const QString& line);
    // The first of `accepted` that arrives; other bytes are dropped, and a cancel, the time-out
    // or a stop ends the wait (as kCancelledByReceiver, kNoAnswer or kStopped).
    qint64 awaitOneOf(std::initializer_list<char> accepted);
    // The radar's next answer: a byte, or kCancelledByReceiver for two CANs in a row; kNoAnswer
    // or kStopped when the deadline passed or a stop came first.
    qint64 nextAnswer(const QDeadlineTimer& deadline);
    // The next byte the radar sends, whatever it is (0 to 255), or kNoAnswer or kStopped.
    qint64 nextByte(const QDeadlineTimer& deadline);
    void queuePacket(const QByteArray& packet);
    // Queues block 0 until it is acknowledged; resent on NAK under the NAK limit.
    qint64 sendHeader(const QByteArray& packet, int nakLimit);
    // Queues one data block until it is acknowledged (0) or the exchange ends.
    qint64 sendDataBlock(const QByteArray& chunk, quint8 sequence, int nakLimit);
    // EOT, answered NAK (then EOT again, answered ACK) or answered ACK at once, then C.
    qint64 endOfTransmission();
    // Replaces the packets still waiting for the scheduler with an abort, if the radar may be
    // taking the file.
    void abortPending();

    const QString filePath;
    ThreadSafeQueue<char>& rcvBuf;
    ThreadSafeQueue<QByteArray>& sendBuf;
    const StopRequest& stopRequest;
    SenderOutcome& outcome;
    SendTask& sendTask; // the outcome's
    const int answerTimeoutMs;
    const char header_pad;
    const char data_pad;
    QQueue<QByteArray> fileQue;
    qint64 queuedBytes = 0;

    bool headerWasQueued = false; // so the radar may be taking the file
};

// Owns one sender and the thread it runs on, for one transfer: the dialog makes a new owner for
// each start. The sender begins as the thread starts and says when it is done, and the owner then
// ends the thread. stop() - also run on destruction - asks the sender to stop, which it does
// within one stop check, and waits for the thread to end, so no sender outlives its owner. The
// sender is deleted on its own thread as that ends; what the dialog reads after a stop (the
// statistics, whether the exchange completed) is kept by the owner. The sender's signals are
// relayed through the owner, so none of them arrives once the owner is gone, nor after a stop that
// cut the sender short.
class YmodemThread : public ThreadOwner {
    Q_OBJECT
public:
    YmodemThread(const QString& filePath, ThreadSafeQueue<char>& rcvBuf,
                 ThreadSafeQueue<QByteArray>& sendBuf,
                 int answerTimeoutMs = Ymodem::kAnswerTimeoutMs, QObject* parent = nullptr);
    ~YmodemThread() override;

    void stop();
    bool isRunning() const;

    // Read only once the thread has ended.
    const SendTask& task() const { return outcome.task; }
    bool completed() const { return outcome.completed; }
    qint64 result() const { return outcome.result; }

signals:
    void showText(const QString& text);
    void UpgradeEnd();
    void UpgradeFailed();
    void progress(qint64 acknowledgedBytes, qint64 sentBytes, qint64 totalBytes);
    void packetQueued();

private:
    // Lent to the sender, which first uses them when the thread starts.
    StopRequest stopRequest;
    SenderOutcome outcome;
};
