// QmyParmDialog: saving the radar's configuration to a file and loading one. The dialog only
// asks for the file; the main window reads the radar, compares and writes through its session.

#include "myDialogParm.h"

#include "ui_QW_DialogParm.h"

#include <QDir>
#include <QFileDialog>

namespace {

const QString kConfigFilter = QStringLiteral("雷达配置(*.json)");

} // namespace

QString QmyParmDialog::chooseConfigFile(const QString& title, bool forSaving) {
    QFileDialog chooser(this, title, QDir::currentPath(), kConfigFilter);
    chooser.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any typed name is taken: a missing or bad file is told by the console's own box.
    chooser.setFileMode(QFileDialog::AnyFile);
    if (forSaving)
        chooser.setDefaultSuffix(QStringLiteral("json"));
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    return chooser.selectedFiles().value(0);
}

bool QmyParmDialog::rfPagesShown() const {
    return ui->tabWidget->indexOf(ui->rf1) >= 0;
}

void QmyParmDialog::on_pushButton_saveConfig_clicked() {
    if (!linkOrComplain())
        return;
    const QString path = chooseConfigFile(QStringLiteral("保存配置"), true);
    if (!path.isEmpty())
        emit saveConfigRequested(path, rfPagesShown());
}

void QmyParmDialog::on_pushButton_loadConfig_clicked() {
    if (!linkOrComplain())
        return;
    const QString path = chooseConfigFile(QStringLiteral("载入配置"), false);
    if (!path.isEmpty())
        emit loadConfigRequested(path);
}
