#pragma once

#include "ctlCommand.h"
#include "mqttUrl.h"
#include "recordLines.h"

#include <QString>

#include <memory>

class MqttPublisher;

// watch [--seconds S] [--format jsonl|csv] [--mqtt mqtt://HOST:PORT/PREFIX]: the radars'
// target reports, statistics and heartbeats as they arrive, as lines on standard output or
// published to an MQTT broker, for S seconds or until Ctrl-C.
class WatchCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;
    void interrupt() override;

private:
    void beginWatching();
    void stopWatching();
    void endPublishing();
    template <typename Record> void take(const Record& record, const char* kind);

    CtlContext* context = nullptr;
    int seconds = 0; // 0: until interrupted
    RecordLines::Format format = RecordLines::Format::Jsonl;
    std::unique_ptr<RecordLines> lines;
    bool publishing = false;
    MqttUrl mqttUrl;
    MqttPublisher* publisher = nullptr;
    // Connecting: to the broker, before the first record.
    enum class State { Connecting, Watching, Stopping };
    State state = State::Connecting;
};
