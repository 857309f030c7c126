#include "YModemMorvik.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

Ymodem::Ymodem(const QString& filePath, ThreadSafeQueue<char>& rcvBuf,
               ThreadSafeQueue<QByteArray>& sendBuf, const StopRequest& stopRequest,
               SenderOutcome& outcome, int answerTimeoutMs, char header_pad, char data_pad)
    : filePath(filePath)
    , rcvBuf(rcvBuf)
    , sendBuf(sendBuf)
    , stopRequest(stopRequest)
    , outcome(outcome)
    , sendTask(outcome.task)
    , answerTimeoutMs(answerTimeoutMs)
    , header_pad(header_pad)
    , data_pad(data_pad) {}

void Ymodem::senFile() {
    const QFileInfo file(filePath);
    outcome.result = kUnreadableFile; // until the file has been read
    if (!file.exists()) {
        fail(tr("错误:文件不存在"));
    } else if (!getFileQue()) {
        fail(tr("错误:文件打开失败"));
    } else {
        outcome.result = send(file.fileName(), file.size(), kNakLimit);
        reportFailure(outcome.result);
    }
    emit done();
}

void Ymodem::reportFailure(qint64 result) {
    switch (result) {
    case kStopped:
        // Whoever stopped the sender tells the engineer why.
        abortPending();
        return;
    case kNoAnswer:
        abortPending(); // the radar may only have gone deaf
        fail(tr("！！！升级失败：雷达无应答！！！"));
        return;
    case kCancelledByReceiver:
        sendBuf.clear(); // nothing more for a radar that has given up
        fail(tr("！！！升级失败：雷达取消了升级！！！"));
        return;
    case kTooManyNaks:
        fail(tr("！！！升级失败：数据块多次被拒收！！！"));
        return;
    default:
        return; // completed
    }
}

void Ymodem::fail(const QString& line) {
    emit showText(line);
    emit UpgradeFailed();
}

bool Ymodem::getFileQue() {
    fileQue.clear();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contents = file.readAll();
    if (contents.size() != file.size())
        return false;
    for (int offset = 0; offset < contents.size(); offset += kDataBlockSize)
        fileQue.enqueue(contents.mid(offset, kDataBlockSize));
    return true;
}

qint64 Ymodem::send(const QString& name, qint64 size, int nakLimit) {
    if (const int answer = wait_for_next(CRC_REQUEST))
        return answer;
    const QString sentName = headerName(name, size);
    sendTask.set_task_name(sentName);
    sendTask.set_task_size(size);
    if (const qint64 result = sendHeader(headerPacket(sentName, size), nakLimit))
        return result;
    if (const int answer = wait_for_next(CRC_REQUEST))
        return answer;

    quint8 sequence = 1;
    for (const QByteArray& chunk : qAsConst(fileQue)) {
        if (const qint64 result = sendDataBlock(chunk, sequence++, nakLimit))
            return result;
    }

    if (const qint64 result = endOfTransmission())
        return result;
    queuePacket(finalHeaderPacket());
    if (const int answer = wait_for_next(ACK))
        return answer;

    outcome.completed = true;
    emit showText(tr("！！！设备烧录程序中，雷达请勿断电！！！"));
    emit UpgradeEnd();
    return sendTask.get_valid_sent_bytes();
}

qint64 Ymodem::sendHeader(const QByteArray& packet, int nakLimit) {
    // A receiver that gets a damaged block 0 answers NAK and waits for it again.
    for (int naks = 0;;) {
        queuePacket(packet);
        headerWasQueued = true;
        emit showText(QStringLiteral("Packet 0 >>>"));
        const qint64 answer = awaitOneOf({ACK, NAK});
        if (answer == ACK)
            return 0;
        if (answer != NAK)
            return answer;
        if (++naks > nakLimit) {
            abort();
            return kTooManyNaks;
        }
    }
}

qint64 Ymodem::sendDataBlock(const QByteArray& chunk, quint8 sequence, int nakLimit) {
    const QByteArray packet = dataPacket(chunk, sequence);
    queuedBytes += chunk.size();
    for (int naks = 0;;) {
        queuePacket(packet);
        emit showText(
            QString::asprintf("Packet  -- %.1f%%>>>", 100.0 * queuedBytes / sendTask.size()));
        emit progress(sendTask.get_valid_sent_bytes(), queuedBytes, sendTask.size());
        const qint64 answer = nextAnswer(QDeadlineTimer(answerTimeoutMs));
        if (answer == ACK) {
            sendTask.inc_valid_sent_packets();
            sendTask.add_valid_sent_bytes(chunk.size());
            emit progress(sendTask.get_valid_sent_bytes(), queuedBytes, sendTask.size());
            return 0;
        }
        if (answer < 0)
            return answer;
        if (answer == NAK) {
            sendTask.inc_missing_sent_packets();
            if (++naks > nakLimit) {
                abort();
                return kTooManyNaks;
            }
        }
        // Anything else (C, a lone CAN) asks for the block again without counting against the
        // limit.
    }
}

qint64 Ymodem::endOfTransmission() {
    // Some receivers answer the first EOT with NAK and the second with ACK; others, rb among
    // them, acknowledge the first one at once. Either way they then ask for the next file.
    queuePacket(QByteArray(1, EOT));
    const qint64 answer = awaitOneOf({NAK, ACK});
    if (answer == NAK) {
        queuePacket(QByteArray(1, EOT));
        if (const int acknowledged = wait_for_next(ACK))
            return acknowledged;
    } else if (answer != ACK) {
        return answer;
    }
    return wait_for_next(CRC_REQUEST);
}

int Ymodem::wait_for_next(char awaited) {
    const qint64 answer = awaitOneOf({awaited});
    return answer == awaited ? 0 : int(answer);
}

qint64 Ymodem::awaitOneOf(std::initializer_list<char> accepted) {
    const QDeadlineTimer deadline(answerTimeoutMs);
    for (;;) {
        const qint64 answer = nextAnswer(deadline);
        if (answer < 0 || std::find(accepted.begin(), accepted.end(), answer) != accepted.end())
            return answer;
    }
}

qint64 Ymodem::nextAnswer(const QDeadlineTimer& deadline) {
    const qint64 byte = nextByte(deadline);
    if (byte != CAN)
        return byte;
    // A lone CAN may be line noise; a receiver that cancels sends two in a row.
    const qint64 next = nextByte(QDeadlineTimer(kCancelPairMs));
    if (next == CAN)
        return kCancelledByReceiver;
    return next == kNoAnswer ? CAN : next;
}

qint64 Ymodem::nextByte(const QDeadlineTimer& deadline) {
    for (;;) {
        if (stopRequest.isRequested())
            return kStopped;
        const QDeadlineTimer stopCheck(kStopCheckMs);
        if (const std::optional<char> byte = rcvBuf.waitGet(std::min(deadline, stopCheck)))
            return quint8(*byte);
        if (deadline.hasExpired())
            return kNoAnswer;
    }
}

void Ymodem::queuePacket(const QByteArray& packet) {
    sendBuf.put(packet);
    emit packetQueued();
    // EOT is not a packet of the statistics.
    if (packet.size() > 1)
        sendTask.inc_sent_packets();
}

void Ymodem::abort(int count) {
    for (int i = 0; i < count; ++i)
        sendBuf.put(QByteArray(1, CAN));
    emit packetQueued();
}

void Ymodem::abortPending() {
    if (!headerWasQueued)
        return;
    // Packets still waiting for the scheduler would reach the radar after the abort.
    sendBuf.clear();
    abort();
}
