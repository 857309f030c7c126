#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class CommandScheduler;
class ParameterWindow;
class RadarSession;
class StatusWarnings;
class QWidget;

// What the console tells the engineer of the radar's answers to its commands: a line in the
// parameter dialog's log, a box for the commands whose outcome must not pass unseen, and the
// word in the status bar that the radar never answered; and the radar's version beside the button
// that asked for it. The parameter dialog is read through the window's slot for it, which stays
// empty until the dialog is first opened.
class OutcomeReporter : public QObject {
    Q_OBJECT
public:
    OutcomeReporter(const RadarSession& session, ParameterWindow* const& parameterWindow,
                    StatusWarnings& warnings, QWidget* boxParent);

signals:
    // The radar has answered an area or line write: accepted it, or refused it (also by giving no
    // answer at all).
    void wallWriteAnswered(bool accepted);
    // The radar has accepted a new target report period.
    void targetReportTimeConfirmed();

private:
    // `value` below is the command code of the frame the radar answered (or never answered) with
    // its first payload byte.
    void showOutcome(const QByteArray& value, bool success);
    void logOutcome(const QByteArray& value, bool success);
    void showOutcomeBox(const QByteArray& value, bool success) const;
    void reportGiveUp(const QByteArray& value);
    QString commandNameOf(const QByteArray& value) const;
    void showVersionAnswer(const QByteArray& frame);

    const CommandScheduler& scheduler;
    ParameterWindow* const& parameterWindow;
    StatusWarnings& warnings;
    QWidget* boxParent;
};
