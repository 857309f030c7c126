/*
 * Reads a radar's configuration, or writes chosen fields of one and reads the radar back to judge
 * each field. Both go out as a CommandSequence, and while a read runs the arriving frames and
 * decoded records are gathered in a ConfigAssembly. The end of a sequence leads on by stage:
 * writes are followed by a read-back, a read by its result, and a failure returns the stage to
 * idle. Stage, target and key lists are shared by the runs, so one run should end before the next
 * is started.
 */
#include "radarConfigurator.h"

#include "anlyMorvikData.h"
#include "commandCatalogue.h"
#include "commandSequence.h"
#include "configAssembly.h"
#include "morvik_protocol.h"
#include "morvik_records.h"
#include "radarSession.h"

#include <algorithm>

namespace {

// Only the read codes are kept; writeFrames derives the matching write code from each, so the two
// cannot drift apart.
const QByteArray kTargetsRead = commandCatalogue::codeBytes(CommandKey::TargetTimeRead);
const QByteArray kStatisticsRead = commandCatalogue::codeBytes(CommandKey::StatisticsTimeRead);
const QByteArray kHeartbeatRead = commandCatalogue::codeBytes(CommandKey::HeartbeatTimeRead);
const QByteArray kSensitivityRead = commandCatalogue::codeBytes(CommandKey::SensitivityRead);
const QByteArray kProfileRead = commandCatalogue::codeBytes(CommandKey::ProfileRead);
const QByteArray kCfarRead = commandCatalogue::codeBytes(CommandKey::CfarRead);
const QByteArray kFrameRead = commandCatalogue::codeBytes(CommandKey::FrameCfgRead);
// Marks the save among the commands of an apply.
const QString kSaveKey = QStringLiteral("save");

QString hexText(const QByteArray& code) {
    return commandCatalogue::hexText(commandCatalogue::codeOf(code));
}

// What a read must have answered with a value, and the command that asks for it.
struct ReadField {
    QString field;
    QByteArray code;
};

// The values a read cannot do without. Shapes are missing on purpose: an empty number sends no
// record, so its absence is no fault. Widths are checked separately in readDone.
QList<ReadField> fieldsRead(bool withRf) {
    QList<ReadField> fields{
        {QStringLiteral("firmware"), commandCatalogue::codeBytes(CommandKey::VersionRead)},
        {QStringLiteral("report_times.targets"), kTargetsRead},
        {QStringLiteral("report_times.statistics"), kStatisticsRead},
        {QStringLiteral("report_times.heartbeat"), kHeartbeatRead},
        {QStringLiteral("sensitivity"), kSensitivityRead}};
    if (withRf)
        fields << ReadField{QStringLiteral("rf.profile"), kProfileRead}
               << ReadField{QStringLiteral("rf.cfar"), kCfarRead}
               << ReadField{QStringLiteral("rf.frame"), kFrameRead};
    return fields;
}

// Asks for the version, four settings, six shapes and six widths, 17 commands, and with the RF
// tables 20. A width is asked for even when its number holds no shape, since readDone expects one
// for each number.
QList<CommandSequence::Command> readCommands(int address, bool withRf) {
    QList<CommandSequence::Command> commands{{morvik_Protocol::frame_getVersion(address)}};
    for (const QByteArray& code : {kTargetsRead, kStatisticsRead, kHeartbeatRead, kSensitivityRead})
        commands.append({morvik_Protocol::frame_ReaedFactor(address, code)});
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        commands.append({morvik_Protocol::frame_area(address, number)});
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        commands.append({morvik_Protocol::frame_getLineWidth(address, number)});
    if (withRf) {
        for (const QByteArray& code : {kProfileRead, kCfarRead, kFrameRead})
            commands.append({morvik_Protocol::frame_ReaedFactor(address, code)});
    }
    return commands;
}

// The frames that write one field of the configuration.
QList<QByteArray> writeFrames(int address, const RadarConfig& config, const QString& key) {
    // The report times share this one-frame form: the code of the period goes out as it is,
    // without going back through value and unit.
    const auto time = [address](const QByteArray& readCode, const ReportTime& value) {
        return QList<QByteArray>{morvik_Protocol::frame_set16BitFactor(
            address, commandCatalogue::writeCodeOf(readCode), value.code)};
    };
    if (key == QLatin1String("report_times.targets"))
        return time(kTargetsRead, config.targets);
    if (key == QLatin1String("report_times.statistics"))
        return time(kStatisticsRead, config.statistics);
    if (key == QLatin1String("report_times.heartbeat"))
        return time(kHeartbeatRead, config.heartbeat);
    if (key == QLatin1String("sensitivity"))
        return {morvik_Protocol::frame_set16BitFactor(
            address, commandCatalogue::writeCodeOf(kSensitivityRead), config.sensitivity)};
    // The test of config.rf comes first because the frame dereferences it. Without tables an RF
    // key matches nothing and ends in the empty list below.
    if (config.rf && key == QLatin1String("rf.profile"))
        return {morvik_Protocol::frame_SetRfFactor(
            address, commandCatalogue::writeCodeOf(kProfileRead), config.rf->profile)};
    if (config.rf && key == QLatin1String("rf.cfar"))
        return {morvik_Protocol::frame_SetRfFactor(
            address, commandCatalogue::writeCodeOf(kCfarRead), config.rf->cfar)};
    if (config.rf && key == QLatin1String("rf.frame"))
        return {morvik_Protocol::frame_SetRfFactor(
            address, commandCatalogue::writeCodeOf(kFrameRead), config.rf->frame)};
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (key != QStringLiteral("shapes[%1]").arg(number))
            continue;
        const ConfigShape& shape = config.shapes[size_t(number)];
        // A cleared number is sent as type 0 with two points at the origin, and no width.
        if (shape.kind == ConfigShape::Kind::None)
            return {morvik_Protocol::frame_setArea(address, 0, number, {QPoint(), QPoint()})};
        // A line or area takes two frames, the shape and then its width. Both are booked under the
        // same key in apply, so a refusal of either one marks the whole field as refused.
        return {morvik_Protocol::frame_setArea(address, int(shape.kind), number, shape.pointsDm),
                morvik_Protocol::frame_setLineWidth(address, number, shape.widthDm)};
    }
    return {};
}

} // namespace

RadarConfigurator::RadarConfigurator(RadarSession& session, morvik_Protocol& protocol, int address,
                                     QObject* parent)
    : QObject(parent)
    , session(session)
    , address(address) {
    // Qt needs these types registered before they can travel through a queued connection, as
    // between threads.
    registerMorvikMetaTypes();
    qRegisterMetaType<RadarConfig>("RadarConfig");
    qRegisterMetaType<QList<RadarConfigurator::FieldResult>>(
        "QList<RadarConfigurator::FieldResult>");
    // The version reply is not decoded: it is taken from the frames as they arrive.
    connect(&protocol, &morvik_Protocol::frame_get, this, &RadarConfigurator::takeFrame);
    // The connections last as long as this object, so records also arrive when no read is running;
    // the slots drop them by asking isReading.
    const processMorvikData* decoder = session.decoder();
    connect(decoder, &processMorvikData::factorRcv, this, &RadarConfigurator::takeFactor);
    connect(decoder, &processMorvikData::areaOrLineRcv, this, &RadarConfigurator::takeShape);
}

// Defined here, where ConfigAssembly is a complete type, as deleting the one held by `reading`
// requires.
RadarConfigurator::~RadarConfigurator() = default;

// The stage is set before anything is sent. If the link is closed, fail sets it to idle during the
// call, and setting it afterwards would undo that.
void RadarConfigurator::read(bool withRf) {
    stage = Stage::Reading;
    startRead(withRf);
}

// Writes the fields named in keys, in the order of configFieldKeys and not of the caller's list; a
// key the configuration does not have is passed over. The whole configuration is kept as target,
// because judge also compares the fields that were not written.
void RadarConfigurator::apply(const RadarConfig& config, const QStringList& keys, bool persist) {
    stage = Stage::Writing;
    target = config;
    writtenKeys.clear();
    refusedKeys.clear();
    saveRefused = false;
    // The field each command writes, by its place in the sequence; none for setting mode.
    commandKeys = QStringList{QString()};
    // commands and commandKeys must grow together, with commandKeys one ahead for the stop of
    // output. Writing the sensitivity and an area in number 2 and saving gives the keys: blank,
    // sensitivity, shapes[2], shapes[2], blank, save.
    QList<CommandSequence::Command> commands;
    for (const QString& key : configFieldKeys(config)) {
        if (!keys.contains(key))
            continue;
        writtenKeys.append(key);
        for (const QByteArray& frame : writeFrames(address, config, key)) {
            commands.append({frame});
            commandKeys.append(key);
        }
    }
    commands.append({morvik_Protocol::frame_startOutput(address), false});
    commandKeys.append(QString());
    if (persist) {
        commands.append({morvik_Protocol::frame_saveFac(address)});
        commandKeys.append(kSaveKey);
    }
    startSequence(commands);
}

// A field that was not chosen and already matched counts as good, while one that differs and was
// not written does not. An empty list gives true.
bool RadarConfigurator::allVerified(const QList<FieldResult>& results) {
    return std::all_of(results.begin(), results.end(), [](const FieldResult& result) {
        return result.outcome == Outcome::Verified || result.outcome == Outcome::Unchanged;
    });
}

QString RadarConfigurator::outcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case Outcome::Refused:
        return QStringLiteral("refused");
    case Outcome::NotWritten:
        return QStringLiteral("not written");
    case Outcome::Mismatch:
        return QStringLiteral("mismatch");
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; such a
    // value would give an empty text.
    return QString();
}

// Each read starts with a new assembly, so no value from an earlier read can pass for a fresh
// answer. It must exist before the commands go out, since the replies are put into it. The caller
// sets the stage first.
void RadarConfigurator::startRead(bool withRf) {
    reading = std::make_unique<ConfigAssembly>(address, withRf);
    startSequence(readCommands(address, withRf));
}

void RadarConfigurator::startSequence(const QList<CommandSequence::Command>& commands) {
    // The sequence before may be the one whose end leads here: it goes once its signal returns.
    if (sequence)
        sequence->deleteLater();
    // The signals are connected before sending, so that an answer or a failure during the send is
    // not missed.
    sequence = new CommandSequence(session, address, this);
    connect(sequence, &CommandSequence::answered, this, &RadarConfigurator::takeAnswer);
    connect(sequence, &CommandSequence::finished, this, &RadarConfigurator::sequenceDone);
    connect(sequence, &CommandSequence::givenUp, this, [this](const QByteArray& frame) {
        fail(QStringLiteral("the radar did not answer ") + CommandSequence::commandText(frame),
             Failure::Unanswered);
    });
    // The stop of output enters setting mode: the radar holds still while it is read or written.
    if (!sequence->sendAfterStopOutput(commands))
        fail(QStringLiteral("the link has closed"), Failure::LinkClosed);
}

// A refused write does not end the run: takeAnswer has noted its key and the read-back follows. A
// refused read does, and only the first refused command is named.
void RadarConfigurator::sequenceDone(const QList<QByteArray>& refused) {
    if (stage == Stage::Writing) {
        writesDone();
        return;
    }
    if (!refused.isEmpty()) {
        fail(QStringLiteral("the radar refused ") + CommandSequence::commandText(refused.first()),
             Failure::Refused);
        return;
    }
    readDone();
}

bool RadarConfigurator::isReading() const {
    return stage == Stage::Reading || stage == Stage::ReadingBack;
}

void RadarConfigurator::takeFrame(const QByteArray& frame) {
    if (isReading())
        reading->takeFrame(frame);
}

void RadarConfigurator::takeFactor(const FactorRecord& record) {
    if (isReading())
        reading->takeFactor(record);
}

// A number that holds nothing is answered without a record: it stays none.
void RadarConfigurator::takeShape(const AreaLineRecord& record) {
    if (isReading())
        reading->takeShape(record);
}

// An answer can arrive without carrying its value, so the end of the sequence alone does not prove
// that the read is whole. The first field still missing ends the run as a failure, which keeps
// defaults from being passed on as the radar's settings.
void RadarConfigurator::readDone() {
    for (const ReadField& read : fieldsRead(reading->config().rf.has_value())) {
        if (!reading->knows(read.field)) {
            fail(QStringLiteral("the radar answered %1 without its value").arg(hexText(read.code)),
                 Failure::Refused);
            return;
        }
    }
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (!reading->knows(QStringLiteral("shapes[%1].width_dm").arg(number))) {
            // The number is padded to two digits, so a missing width of number 3 is reported as
            // the command's code followed by 03.
            fail(QStringLiteral("the radar answered %1 %2 without its value")
                     .arg(commandCatalogue::hexText(commandCode::lineWidthRead))
                     .arg(number, 2, 10, QLatin1Char('0')),
                 Failure::Refused);
            return;
        }
    }
    // The stage is remembered and then cleared before the result is emitted, so a slot that starts
    // another run from the signal does not have its new stage overwritten.
    const Stage finished = stage;
    stage = Stage::Idle;
    if (finished == Stage::ReadingBack)
        judge(reading->config());
    else
        emit readFinished(reading->config());
}

void RadarConfigurator::takeAnswer(int index, bool success) {
    emit progressed(index + 1, sequence->size());
    // Reads report progress too, but commandKeys belongs to the last apply, so their answers must
    // not be looked up in it. Index 0 is the stop of output, and its blank key means that a
    // refusal of it is not charged to a field.
    if (stage != Stage::Writing || success || index >= commandKeys.size())
        return;
    const QString& key = commandKeys[index];
    if (key == kSaveKey)
        saveRefused = true;
    else if (!key.isEmpty() && !refusedKeys.contains(key))
        refusedKeys.append(key);
}

void RadarConfigurator::writesDone() {
    // A refused save ends the run without a read-back, so no field is judged even though the
    // writes before it may have taken effect. Refused fields alone do not stop here.
    if (saveRefused) {
        fail(QStringLiteral("the radar refused to save its parameters (%1)")
                 .arg(CommandSequence::commandText(morvik_Protocol::frame_saveFac(address))),
             Failure::Refused);
        return;
    }
    stage = Stage::ReadingBack;
    startRead(target.rf.has_value());
}

// Judges every field of the target against what the radar now holds. With sensitivity 3 as the
// target and chosen for writing, reading 3 gives verified and reading 2 mismatch; not chosen, they
// give unchanged and not written.
void RadarConfigurator::judge(const RadarConfig& readBack) {
    QStringList differing;
    for (const ConfigDifference& difference : diffConfigs(readBack, target))
        differing.append(difference.key);
    QList<FieldResult> results;
    for (const QString& key : configFieldKeys(target)) {
        Outcome outcome = Outcome::Unchanged;
        // A refusal is tested first, so a field the radar refused stays refused even if the value
        // read back happens to equal the target.
        if (refusedKeys.contains(key))
            outcome = Outcome::Refused;
        else if (writtenKeys.contains(key))
            outcome = differing.contains(key) ? Outcome::Mismatch : Outcome::Verified;
        else if (differing.contains(key))
            outcome = Outcome::NotWritten;
        results.append({key, outcome});
        emit fieldJudged(key, outcome);
    }
    emit applied(results, readBack);
}

void RadarConfigurator::fail(const QString& reason, Failure kind) {
    // Going idle before the signal lets a slot start a new run at once, and makes the slots drop
    // records that still arrive from the failed one.
    stage = Stage::Idle;
    emit failed(reason, kind);
}
