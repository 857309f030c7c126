#pragma once

#include "runFacts.h"

#include <QByteArray>
#include <QObject>

#include <optional>

class CommandScheduler;

// Tells when a radar's people counts were cleared on command (one area or line, 1180, or all of
// them, 1280): the command as it was sent, once the radar has answered it with success.
class CountClearing : public QObject {
    Q_OBJECT
public:
    explicit CountClearing(const CommandScheduler& scheduler, QObject* parent = nullptr);

signals:
    void cleared(const CountClearRow& row);

private:
    void takeSent(const QByteArray& frame);
    void takeAnswer(const QByteArray& value, bool success);

    std::optional<CountClearRow> sent; // the clearing waiting for its answer
};
