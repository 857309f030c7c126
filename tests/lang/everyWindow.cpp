#include "everyWindow.h"

#include "DialogUpgrade2.h"
#include "appTestSupport.h"
#include "myDialogConfigDiff.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

void triggerClosingTheModalDialog(TestWindow& window, const char* action) {
    QTimer::singleShot(0, &window, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    window.action(action)->trigger();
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
}
