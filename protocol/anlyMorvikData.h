#pragma once

#include "morvik_records.h"
#include "thread_owner.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QVector>

// Decodes CRC-valid frames into events. Lives on the decoder thread; the per-address tables
// are also read by the GUI thread and are therefore only reached through the locked accessors.
class processMorvikData : public QObject {
    Q_OBJECT
public:
    explicit processMorvikData(QObject* parent = nullptr);

    // Rows of the current target report of an address, and their ids in ascending order.
    QVector<TargetRow> targets(quint16 address) const;
    QVector<quint8> targetIds(quint16 address) const;
    // Takes and empties the statistics rows of an address in one locked step.
    QVector<StaticsRow> takeStatics(quint16 address);

    QAtomicInteger<qint64> tarCnt = 0; // target rows decoded
    QAtomicInteger<qint64> staCnt = 0; // statistics rows decoded
    QAtomicInteger<qint64> endCnt = 0; // heartbeats decoded
    void resetCounters();

    // Local time as "yyyy-MM-dd HH:mm:ss.zzzzzz".
    static QString timeText();

public slots:
    void data_anly(QByteArray frame);

signals:
    // For the view: every row of the address's current target report, and every statistics
    // row of the address that the view has not taken yet.
    void targetRcvAll(TargetRecord record);
    void staticsRcvAll(StaticsRecord record);
    // For the recording: the rows of one frame alone, so that each decoded row leaves once.
    void targetRowsDecoded(TargetRecord record);
    void staticsRowsDecoded(StaticsRecord record);
    void breath(BreathRecord record);
    void areaOrLineRcv(AreaLineRecord record);
    void factorRcv(FactorRecord record);
    void timeGet(ReportTimeRecord record);
    void replyTorF(bool success);

private:
    class FrameFields;
    void decodeFrame(const QByteArray& frame);
    void decodeReadAnswer(const FrameFields& in, quint16 code);
    void decodeValue16(const FrameFields& in, quint16 code);
    void decodeLineWidth(const FrameFields& in, quint16 code);
    void decodeRfTable(const FrameFields& in, quint16 code, int valueCount);
    void decodeTargets(const FrameFields& in);
    void decodeStatics(const FrameFields& in);
    void decodeAreaLine(const FrameFields& in);
    void decodeHeartbeat(const FrameFields& in);
    void emitReplyOutcome(quint16 code);

    mutable QMutex tableLock;
    QHash<quint16, QVector<TargetRow>> Target;
    QHash<quint16, QVector<quint8>> curTarId;
    QHash<quint16, QVector<StaticsRow>> Statics;
    // Stream number of each address's current target report; an address without one starts a
    // new report with its first frame.
    QHash<quint16, quint16> tarStreamNum;
};

// Owns the decoder thread and the decoder moved into it.
class thread_Morvik : public ThreadOwner {
    Q_OBJECT
public:
    explicit thread_Morvik(QObject* parent = nullptr);

    processMorvikData* worker() const { return workerAs<processMorvikData>(); }
};
