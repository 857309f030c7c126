// QmyParmDialog: saving the radar's configuration to a file and loading one. The dialog only
// asks for the file; the main window reads the radar, compares and writes through its session.

#include "myDialogParm.h"

#include "ui_QW_DialogParm.h"

#include <QDir>
#include <QFileDialog>

QString QmyParmDialog::chooseConfigFile(const QString& title, bool forSaving) {
    QFileDialog chooser(this, title, QDir::currentPath(), tr("雷达配置(*.json)"));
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
    const QString path = chooseConfigFile(tr("保存配置"), true);
    if (!path.isEmpty())
        emit saveConfigRequested(path, rfPagesShown());
}

void QmyParmDialog::on_pushButton_loadConfig_clicked() {
    if (!linkOrComplain())
        return;
    const QString path = chooseConfigFile(tr("载入配置"), false);
    if (!path.isEmpty())
        emit loadConfigRequested(path);
}
