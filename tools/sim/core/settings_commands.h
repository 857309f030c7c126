#pragma once

#include "radar_settings.h"

#include <QByteArray>

#include <optional>

namespace sim {

struct Reply {
    quint16 code = 0;
    QByteArray payload;
};

Reply ackReply();
Reply nakReply();

// Answers the parameter reads and writes: a read gets its own code with the value, a valid
// write changes `settings` and gets 0000, a malformed or out-of-range one gets 0200 and changes
// nothing. Nothing when `code` is not a parameter command.
std::optional<Reply> answerSettingsCommand(quint16 code, const QByteArray& payload,
                                           RadarSettings& settings);

} // namespace sim
