#pragma once

// The decoder's records as lines of text for scripts and other systems: JSON lines (one object
// per record) and CSV (one line per row under one header for all three kinds of record). Both
// take the records as the decoder hands them or as a run database gives them back, and know
// nothing of the link they came from.

#include "morvik_records.h"
#include "recordText.h"

#include <QByteArray>

#include <memory>

class RecordLines {
public:
    enum class Format { Jsonl, Csv };
    static std::unique_ptr<RecordLines> make(Format format);

    virtual ~RecordLines() = default;

    // What comes before the first record: a line or nothing.
    virtual QByteArray header() const = 0;
    // The record's lines, each ending with a newline; nothing for a record without rows in a
    // format of one line per row. The text stays valid until the next call.
    virtual const QByteArray& lines(const TargetRecord& record) = 0;
    virtual const QByteArray& lines(const StaticsRecord& record) = 0;
    virtual const QByteArray& lines(const BreathRecord& record) = 0;

protected:
    // The buffer that each call fills afresh, keeping its capacity.
    QByteArray& restart();
    QByteArray text;
    IsoTimeText isoTime;
};

// One JSON object per record on a line of its own:
//   {"type":"targets","address":1,"time":"2024-03-05T14:07:09.123+01:00",
//    "rows":[{"stream":17,"id":3,"x":1.25,"y":4.5,"vx":0.1,"vy":-0.3},...]}
//   {"type":"statistics","address":1,"time":"...",
//    "rows":[{"stream":5,"kind":"area","number":0,"count":2},
//            {"stream":5,"kind":"line","number":1,"ccw":7,"cw":4}]}
//   {"type":"heartbeat","address":1,"time":"...","number":12}
// Positions in metres, velocities in m/s; a value that is not finite is null.
class JsonRecordLines final : public RecordLines {
public:
    QByteArray header() const override { return {}; }
    const QByteArray& lines(const TargetRecord& record) override;
    const QByteArray& lines(const StaticsRecord& record) override;
    const QByteArray& lines(const BreathRecord& record) override;

private:
    void begin(const char* type, quint16 address, const QString& time);
    // A record with rows: the common fields, then each row's stream number and what putRow
    // writes of it.
    template <typename Row, typename PutRow>
    const QByteArray& rowsLine(const char* type, quint16 address, const QString& time,
                               const QVector<Row>& rows, PutRow putRow);
};

// One line per row (a heartbeat is one row) under the header
//   type,address,time,stream,id,x,y,vx,vy,kind,number,count,ccw,cw
// with the fields that the row's kind lacks left empty, as is a value that is not finite; number
// is an area's or a line's, or the heartbeat's.
class CsvRecordLines final : public RecordLines {
public:
    QByteArray header() const override;
    const QByteArray& lines(const TargetRecord& record) override;
    const QByteArray& lines(const StaticsRecord& record) override;
    const QByteArray& lines(const BreathRecord& record) override;

private:
    // "type,address,time," once per record, copied in front of each of its rows.
    void beginRecord(const char* type, quint16 address, const QString& time);
    QByteArray rowStart;
};
