/*
 * Turns the scheduler's verdicts on commands into what the user sees and what other objects are
 * told. An answered command goes through showOutcome, which writes the log line, emits the signals
 * and then shows a box if the table has one. A command given up goes to reportGiveUp, which logs
 * it, puts a notice in the status warnings and shows no box. Received frames take a separate path
 * that picks out version answers. The parameter dialog may not exist yet, so every use of it is
 * behind a null test.
 */
#include "outcomeReporter.h"

#include "MessageBoxes.h"
#include "commandCatalogue.h"
#include "commandNames.h"
#include "commandScheduler.h"
#include "configAssembly.h"
#include "radarSession.h"
#include "statusWarnings.h"
#include "windowInterfaces.h"

#include <optional>

namespace {

// Holds the untranslated source strings; showBox translates them when the box is shown. The
// pointers are kept as they are, so they must point to text that lives as long as the static
// table, as string literals do.
struct OutcomeBox {
    MessageBoxes::Kind kind;
    const char* title;
    const char* text;
};

// The box for each outcome of a command the user must hear about.
struct CommandOutcome {
    CommandKey command;
    // An empty optional means that this outcome shows no box. ClearAllCounts uses this for
    // failure.
    std::optional<OutcomeBox> onSuccess;
    std::optional<OutcomeBox> onFailure;
};

constexpr auto kInformation = MessageBoxes::Kind::Information;
constexpr auto kCritical = MessageBoxes::Kind::Critical;

const QList<CommandOutcome>& commandOutcomes() {
    // Built once, at the first call. The context given to QT_TRANSLATE_NOOP must be the class
    // whose tr() showBox calls, or the lookup finds no translation and the source text is shown.
    static const QList<CommandOutcome> outcomes{
        {CommandKey::ClearCounts,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "区域清除成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "设置失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "区域清除失败")}},
        {CommandKey::ClearAllCounts,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "所有区域清除成功")},
         std::nullopt},
        {CommandKey::SaveParameters,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "参数已保存")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "参数保存失败")}},
        {CommandKey::SaveFactoryValues,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "保存出厂值成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "保存出厂值失败")}},
        {CommandKey::RestartRadar,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "重启雷达成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "重启雷达失败")}},
        {CommandKey::RestoreWifi,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "wifi已恢复")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "wifi恢复失败")}},
        {CommandKey::RestoreFactoryValues,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "恢复出厂值成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "恢复出厂值失败")}},
        {CommandKey::ResetRf,
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("OutcomeReporter", "完成"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "重置射频成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("OutcomeReporter", "失败"),
                    QT_TRANSLATE_NOOP("OutcomeReporter", "重置射频失败")}},
    };
    return outcomes;
}

void showBox(QWidget* parent, const OutcomeBox& box) {
    const QString title = OutcomeReporter::tr(box.title);
    const QString text = OutcomeReporter::tr(box.text);
    // Any kind other than kCritical is shown as information, so a new kind needs its own branch
    // here.
    if (box.kind == kCritical)
        MessageBoxes::critical(parent, title, text);
    else
        MessageBoxes::information(parent, title, text);
}

} // namespace

// parameterWindow is a reference to the owner's pointer, not a copy of it, so a dialog created
// later is seen here without any call. That pointer variable must outlive this object. boxParent
// is also the QObject parent and so deletes this object with itself. The session must already have
// a scheduler, because it is dereferenced here.
OutcomeReporter::OutcomeReporter(const RadarSession& session,
                                 ParameterWindow* const& parameterWindow, StatusWarnings& warnings,
                                 QWidget* boxParent)
    : QObject(boxParent)
    , scheduler(*session.scheduler())
    , parameterWindow(parameterWindow)
    , warnings(warnings)
    , boxParent(boxParent) {
    connect(&scheduler, &CommandScheduler::commandAnswered, this, &OutcomeReporter::showOutcome);
    connect(&scheduler, &CommandScheduler::commandGivenUp, this, &OutcomeReporter::reportGiveUp);
    connect(&session, &RadarSession::frameReceived, this, &OutcomeReporter::showVersionAnswer);
}

void OutcomeReporter::showOutcome(const QByteArray& value, bool success) {
    // The log line and the signals come first, so they do not wait for the user to answer the box.
    logOutcome(value, success);
    showOutcomeBox(value, success);
}

void OutcomeReporter::logOutcome(const QByteArray& value, bool success) {
    if (!parameterWindow)
        return;
    const CommandName command = commandName(value);
    // Both early returns also skip the signals below: without a dialog, or for a command whose
    // outcome is not logged, nothing is emitted.
    if (!command.logsOutcome)
        return;
    // The second argument of tr() sets this "失败" apart from the same word used as a box title, so
    // the two can be translated differently.
    parameterWindow->appendLog(command.text +
                               (success ? tr("成功\n") : tr("失败", "after a command's name")));
    const quint16 code = commandCatalogue::codeOf(value);
    // A shape write is reported either way, a target time write only when accepted: a refused
    // shape write emits wallWriteAnswered(false), a refused target time write emits nothing.
    if (code == commandCode::shapeWrite)
        emit wallWriteAnswered(success);
    else if (code == commandCode::targetTimeWrite && success)
        emit targetReportTimeConfirmed();
}

void OutcomeReporter::reportGiveUp(const QByteArray& value) {
    const QString line = commandNameOf(value) + tr("无应答");
    if (parameterWindow)
        parameterWindow->appendLog(line);
    // Shown with or without a dialog, so a missing answer is noticed even when there is no log to
    // write to.
    warnings.showNotice(line);
    // The radar holds what it held before the write.
    if (commandCatalogue::codeOf(value) == commandCode::shapeWrite)
        emit wallWriteAnswered(false);
}

QString OutcomeReporter::commandNameOf(const QByteArray& value) const {
    // Stopping and starting the output is what entering and leaving setting mode asks of the
    // radar; while the dialog waits for that, the engineer knows the command by its button.
    const bool confirmed = scheduler.settingModeConfirmed();
    // For example, with isSettingMode() already true and the scheduler not yet confirming, a stop
    // is named "进入设置模式". A stop queued before a restart, with the dialog outside setting mode,
    // keeps its catalogue name.
    if (parameterWindow && commandCatalogue::isCommand(value, CommandKey::StopOutput) &&
        parameterWindow->isSettingMode() && !confirmed)
        return tr("进入设置模式");
    // The mirror case: the dialog has already left setting mode while the scheduler still has it
    // confirmed.
    if (parameterWindow && commandCatalogue::isCommand(value, CommandKey::StartOutput) &&
        !parameterWindow->isSettingMode() && confirmed)
        return tr("退出设置模式");
    return commandName(value).text;
}

void OutcomeReporter::showOutcomeBox(const QByteArray& value, bool success) const {
    for (const CommandOutcome& outcome : commandOutcomes()) {
        if (commandCatalogue::isCommand(value, outcome.command)) {
            // The condition tests whether the chosen optional holds a box, not the success flag.
            if (const auto& box = success ? outcome.onSuccess : outcome.onFailure)
                showBox(boxParent, *box);
            // The first matching entry ends the search, even when it has no box for this outcome.
            return;
        }
    }
}

void OutcomeReporter::showVersionAnswer(const QByteArray& frame) {
    // Beside its button, where the echo of the reports that follow cannot scroll it away.
    if (!parameterWindow)
        return;
    // Runs for each received frame; one that yields no version text leaves the dialog as it is.
    if (const std::optional<QString> version = versionAnswerText(frame))
        parameterWindow->showVersion(*version);
}
