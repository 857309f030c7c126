#pragma once

#include "commandSequence.h"
#include "radarConfig.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

struct AreaLineRecord;
class ConfigAssembly;
struct FactorRecord;
class RadarSession;
class morvik_Protocol;

// Reads a radar's configuration through the session, and applies a configuration to it: setting
// mode entered (0188 00), only the fields asked for written, setting mode left (0188 01),
// optionally the parameters saved in the radar (0288 00) so that they survive a restart, then
// everything read back and each field of the configuration judged. Every read's answer is
// checked: a command the radar does not answer ends the whole work with that command named.
// Lives on the thread of the session's scheduler; one read or apply at a time.
class RadarConfigurator : public QObject {
    Q_OBJECT
public:
    // What became of one field of the configuration applied.
    enum class Outcome {
        Verified,   // written, and the radar now holds the configuration's value
        Unchanged,  // not written: the radar already held the configuration's value
        Refused,    // the radar answered the write with failure
        NotWritten, // not asked for, and the radar holds a value of its own
        Mismatch,   // written and accepted, but the radar reads back another value
    };
    Q_ENUM(Outcome)

    enum class Failure { Unanswered, Refused, LinkClosed };
    Q_ENUM(Failure)

    struct FieldResult {
        QString key;
        Outcome outcome = Outcome::NotWritten;
    };

    RadarConfigurator(RadarSession& session, morvik_Protocol& protocol, int address,
                      QObject* parent = nullptr);
    ~RadarConfigurator() override;

    // Reads the version, report periods, sensitivity, shapes and widths, and with `withRf` the
    // three RF tables; `readFinished` or `failed` follows.
    void read(bool withRf);
    // Writes the fields of `config` named in `keys` (keys of diffConfigs), then reads back;
    // `applied` or `failed` follows. The RF tables are read back when `config` holds them.
    void apply(const RadarConfig& config, const QStringList& keys, bool persist);

    // Whether every field's outcome is Verified or Unchanged.
    static bool allVerified(const QList<FieldResult>& results);
    // "verified", "unchanged", "refused", "not written", "mismatch".
    static QString outcomeText(Outcome outcome);

signals:
    // Commands answered so far of those the current read or apply sends.
    void progressed(int answered, int total);
    void readFinished(const RadarConfig& config);
    // The outcome of each field, in file order, and what the radar holds afterwards.
    void fieldJudged(const QString& key, RadarConfigurator::Outcome outcome);
    void applied(const QList<RadarConfigurator::FieldResult>& results, const RadarConfig& readBack);
    // The radar did not answer a command, refused a read or the save, or the link closed; one
    // line naming the command.
    void failed(const QString& reason, RadarConfigurator::Failure kind);

private:
    enum class Stage { Idle, Reading, Writing, ReadingBack };

    void startRead(bool withRf);
    void startSequence(const QList<CommandSequence::Command>& commands);
    void takeAnswer(int index, bool success);
    void sequenceDone(const QList<QByteArray>& refused);
    bool isReading() const;
    void takeFrame(const QByteArray& frame);
    void takeFactor(const FactorRecord& record);
    void takeShape(const AreaLineRecord& record);
    void readDone();
    void writesDone();
    void judge(const RadarConfig& readBack);
    void fail(const QString& reason, Failure kind);

    RadarSession& session;
    const int address;
    Stage stage = Stage::Idle;
    CommandSequence* sequence = nullptr;
    // The read under way: what the radar has answered so far.
    std::unique_ptr<ConfigAssembly> reading;
    // The apply under way: the configuration, the fields written, the field of each command
    // sent, and what the radar refused.
    RadarConfig target;
    QStringList writtenKeys;
    QStringList commandKeys;
    QStringList refusedKeys;
    bool saveRefused = false;
};
