/*
 * Passes the radars' decoded records on as text, either to the tool's output or to an MQTT broker,
 * until a time limit or an interrupt. Without a broker, start begins watching at once; with one,
 * watching waits for the publisher's ready signal. From then on the decoder's signals bring
 * records to take, which has them formatted and hands the text to whichever output is in use. The
 * state moves only forward, from Connecting through Watching to Stopping, and decides whether a
 * record still counts and how a stop ends the command.
 */
#include "watchCommand.h"

#include "anlyMorvikData.h"
#include "ctlArguments.h"
#include "ctlExit.h"
#include "morvik_protocol.h"
#include "mqttPublisher.h"
#include "radarSession.h"

#include <QCommandLineParser>
#include <QTimer>

// Returns an empty string when the arguments are good, otherwise the message for the user. The
// members it fills are what start later relies on.
QString WatchCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QString(),
                                           QStringLiteral("S"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(),
                                          QStringLiteral("FORMAT"));
    const QCommandLineOption mqttOption(QStringLiteral("mqtt"), QString(), QStringLiteral("URL"));
    parser.addOptions({secondsOption, formatOption, mqttOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments but --seconds S, --format jsonl|csv and "
                              "--mqtt URL");
    if (const QString error = ctlArguments::readSeconds(parser, secondsOption, seconds);
        !error.isEmpty())
        return error;
    // An absent --format gives an empty text here, which passes the checks and leaves the default
    // Jsonl in place.
    const QString formatName = parser.value(formatOption);
    if (formatName == QLatin1String("csv"))
        format = RecordLines::Format::Csv;
    else if (!formatName.isEmpty() && formatName != QLatin1String("jsonl"))
        return QStringLiteral("--format is jsonl or csv, not \"%1\"").arg(formatName);
    publishing = parser.isSet(mqttOption);
    if (!publishing)
        return QString();
    if (format == RecordLines::Format::Csv)
        return QStringLiteral("--mqtt publishes JSON: --format csv does not go with it");
    QString error;
    mqttUrl = MqttUrl::parse(parser.value(mqttOption), &error);
    // The URL's own parse error comes first; TLS and user are looked at only when there is none,
    // so the more basic message is kept.
    if (error.isEmpty() && (mqttUrl.tls || !mqttUrl.user.isEmpty()))
        error = QStringLiteral("watch publishes to mqtt://HOST:PORT/PREFIX, without TLS or a user");
    return error.isEmpty() ? QString() : QStringLiteral("--mqtt: ") + error;
}

void WatchCommand::start(CtlContext& running) {
    context = &running;
    lines = RecordLines::make(format);
    if (!publishing) {
        const QByteArray header = lines->header();
        // The header's last byte is its newline, cut off because the output adds one; a format
        // without a header prints nothing.
        if (!header.isEmpty())
            context->printData(header.chopped(1));
        beginWatching();
        return;
    }
    publisher = new MqttPublisher(mqttUrl, this);
    // Watching hangs on this signal, so no record is taken before there is a broker to publish it
    // to.
    connect(publisher, &MqttPublisher::ready, this, &WatchCommand::beginWatching);
    connect(publisher, &MqttPublisher::failed, this, [this](const QString& reason) {
        context->printError(reason);
        emit finished(ctlExit::Unreachable);
    });
    connect(publisher, &MqttPublisher::finished, this, &WatchCommand::endPublishing);
    publisher->start(context->timeoutSeconds * 1000);
}

// Sets the state before connecting the decoder, since take drops whatever arrives in another
// state.
void WatchCommand::beginWatching() {
    state = State::Watching;
    const processMorvikData* decoder = context->session->decoder();
    // Each decoded row once, as the run database holds them: a report split over several frames
    // gives a record per frame, with one stream number.
    connect(decoder, &processMorvikData::targetRowsDecoded, this,
            [this](const TargetRecord& record) { take(record, "targets"); });
    // A report of nobody has no rows to decode, but tells that the room is empty.
    connect(decoder, &processMorvikData::targetRcvAll, this, [this](const TargetRecord& record) {
        // Reports with rows are skipped here because targetRowsDecoded already delivers them;
        // taking both would output them twice.
        if (record.rows.isEmpty())
            take(record, "targets");
    });
    connect(decoder, &processMorvikData::staticsRowsDecoded, this,
            [this](const StaticsRecord& record) { take(record, "statistics"); });
    connect(decoder, &processMorvikData::breath, this,
            [this](const BreathRecord& record) { take(record, "heartbeat"); });
    // A radar left silent by a setting session reports again.
    context->session->queue(morvik_Protocol::frame_startOutput(context->address));
    // The time counts from here, not from start, so connecting to the broker does not use it up:
    // --seconds 30 gives 30000 ms of records.
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, this, &WatchCommand::stopWatching);
}

template <typename Record> void WatchCommand::take(const Record& record, const char* kind) {
    if (state != State::Watching)
        return;
    const QByteArray& text = lines->lines(record);
    // Must come before the cut below, where an empty text would give a length of -1.
    if (text.isEmpty())
        return;
    // Without the last newline, which the output adds; no copy of the text.
    const QByteArray withoutNewline = QByteArray::fromRawData(text.constData(), text.size() - 1);
    // The publisher exists only with --mqtt, so its pointer also tells which output is in use.
    if (publisher)
        publisher->publish(record.address, kind, withoutNewline);
    else
        context->printData(withoutNewline);
}

void WatchCommand::interrupt() {
    stopWatching();
}

// Reached from both the timer and an interrupt; whichever comes second finds Stopping and returns,
// so the command does not end twice.
void WatchCommand::stopWatching() {
    if (state == State::Stopping)
        return;
    const bool wasWatching = state == State::Watching;
    state = State::Stopping;
    // Not watching here means still Connecting, which outlasts start only when there is a
    // publisher. Disconnecting it keeps a late ready or failed signal from starting the watch or
    // finishing again.
    if (!wasWatching) {
        // Interrupted while the broker has not accepted yet: it was not reached.
        publisher->disconnect(this);
        context->printError(QStringLiteral("interrupted before the MQTT broker accepted"));
        emit finished(ctlExit::Unreachable);
        return;
    }
    // Cuts off the records first, so that nothing new is queued while the publisher finishes; its
    // finished signal then leads to endPublishing.
    disconnect(context->session->decoder(), nullptr, this, nullptr);
    if (publisher)
        publisher->finish(context->timeoutSeconds * 1000);
    else
        emit finished(ctlExit::Done);
}

// Messages that were not published are counted in an error line, but the exit code stays Done.
void WatchCommand::endPublishing() {
    if (const qint64 missing = publisher->unpublished(); missing > 0)
        context->printError(
            QStringLiteral("%1 messages were not published while the broker was unreachable")
                .arg(missing));
    else
        context->printProgress(QStringLiteral("all %1 messages were published to the MQTT broker")
                                   .arg(publisher->published()));
    emit finished(ctlExit::Done);
}
