/*
 * Puts the console's windows into one repeatable state for the tests that read their texts. The
 * modal dialogs come first, each opened and closed in turn; the others stay behind as children of
 * the main window, where callers reach them with findChild. The walk test window is handed its
 * statistics directly, so its result does not depend on a link.
 */
#include "everyWindow.h"

#include "DialogUpgrade2.h"
#include "appTestSupport.h"
#include "myDialogConfigDiff.h"
#include "myDialogWalkTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// trigger() does not return while the dialog runs its own event loop, so the rejection is queued
// beforehand for that loop to deliver.
void triggerClosingTheModalDialog(TestWindow& window, const char* action) {
    QTimer::singleShot(0, &window, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    window.action(action)->trigger();
}

// Radar 1's line 1 tested: one crossing pressed, and the radar's counts before and after.
void showWalkTestResult(QWidget* window) {
    constexpr quint8 kLine = 1;
    auto statistics = [](quint32 anticlockwise) {
        return StaticsRecord{
            1, QStringLiteral("2024-03-05 14:07:09.123456"), {{1, kLine, 1, anticlockwise, 0}}};
    };
    auto* walkTest = new myDialogWalkTest(window);
    // The baseline: 10 here and 11 before the stop make one radar crossing, against one pressed.
    walkTest->takeStatistics(statistics(10));
    walkTest->findChild<QPushButton*>(QStringLiteral("pushButton_start"))->click();
    walkTest->findChild<QPushButton*>(QStringLiteral("pushButton_in"))->click();
    walkTest->takeStatistics(statistics(11));
    walkTest->findChild<QPushButton*>(QStringLiteral("pushButton_stop"))->click();
}

} // namespace

void openEveryWindow(TestWindow& window) {
    window.stopDisplayTick();
    window.do_timer2_out();
    triggerClosingTheModalDialog(window, "act_Serial");
    triggerClosingTheModalDialog(window, "act_Net");
    QAction* parameters = window.action("act_SetParm");
    parameters->setEnabled(true);
    parameters->trigger();
    window.openOptions();
    new QmyDialogUpgrade(&window);
    auto* differences = new QmyDialogConfigDiff(&window);
    differences->setFileName(QStringLiteral("/radar.json"));
    differences->setRows({});
    window.action("act_CountsPanel")->trigger();
    showWalkTestResult(&window);
}
