/*
 * Shows the differing fields in a table and turns the buttons into signals; nothing here talks to
 * the radar. setRows builds the table and records each row's key in fields, and checkedFields and
 * showFieldOutcome rely on both having the same order and length. The summary is held as a
 * function rather than a string, so that setCodeTexts can produce it again after a change of
 * language. The usual round is setRows, applyRequested, progress and outcomes from the receiver,
 * then showSummary or showFailure, which set the buttons for the next step.
 */
#include "myDialogConfigDiff.h"

#include "ui_QW_DialogConfigDiff.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidgetItem>

QmyDialogConfigDiff::QmyDialogConfigDiff(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogConfigDiff) {
    ui->setupUi(this);
    ui->tableWidget_diff->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidget_diff->verticalHeader()->hide();
    ui->pushButton_saveToRadar->setEnabled(false);
}

QmyDialogConfigDiff::~QmyDialogConfigDiff() {
    delete ui;
}

void QmyDialogConfigDiff::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setCodeTexts();
    }
    QDialog::changeEvent(event);
}

void QmyDialogConfigDiff::setCodeTexts() {
    if (!filePath.isEmpty())
        ui->label_file->setText(tr("文件：") + filePath);
    ui->label_summary->setText(summary ? summary() : QString());
}

void QmyDialogConfigDiff::showSummaryText(std::function<QString()> text) {
    summary = std::move(text);
    setCodeTexts();
}

void QmyDialogConfigDiff::setFileName(const QString& path) {
    filePath = QFileInfo(path).absoluteFilePath();
    setCodeTexts();
}

void QmyDialogConfigDiff::setRows(const QVector<ConfigDiffRow>& rows) {
    QTableWidget* table = ui->tableWidget_diff;
    table->setRowCount(rows.size());
    // Rebuilt together with the rows, because a key's position in this list is its row number in
    // the table.
    fields.clear();
    for (int row = 0; row < rows.size(); ++row) {
        const ConfigDiffRow& diff = rows[row];
        fields.append(diff.field);
        table->setItem(row, Parameter, new QTableWidgetItem(diff.parameter));
        table->setItem(row, Radar, new QTableWidgetItem(diff.radarText));
        table->setItem(row, File, new QTableWidgetItem(diff.fileText));
        auto* write = new QTableWidgetItem;
        // Without the editable flag the box can be ticked, but no text can be typed into the cell.
        write->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        write->setCheckState(Qt::Checked);
        table->setItem(row, Write, write);
        // showFieldOutcome sets the text of this item and does not create one, so it has to exist
        // from the start.
        table->setItem(row, Outcome, new QTableWidgetItem);
    }
    ui->pushButton_apply->setEnabled(!rows.isEmpty());
    if (rows.isEmpty())
        showSummaryText([] { return tr("雷达与文件一致"); });
    else
        showSummaryText(nullptr);
}

QStringList QmyDialogConfigDiff::checkedFields() const {
    QStringList checked;
    for (int row = 0; row < fields.size(); ++row) {
        if (ui->tableWidget_diff->item(row, Write)->checkState() == Qt::Checked)
            checked.append(fields[row]);
    }
    return checked;
}

void QmyDialogConfigDiff::showProgress(int done, int total) {
    ui->progressBar->setMaximum(total);
    ui->progressBar->setValue(done);
}

void QmyDialogConfigDiff::showFieldOutcome(const QString& field, const QString& outcome) {
    const int row = rowOf(field);
    // A key that has no row gives -1, and its outcome is dropped.
    if (row >= 0)
        ui->tableWidget_diff->item(row, Outcome)->setText(outcome);
}

void QmyDialogConfigDiff::showSummary(int written, int verified, int refused) {
    // The counts are captured by value, since the function runs again on every change of language.
    showSummaryText([written, verified, refused] {
        return tr("已写入 %1 项，已核对 %2 项，被拒绝 %3 项")
            .arg(written)
            .arg(verified)
            .arg(refused);
    });
    // With 5 written, 5 verified and 0 refused, saving is offered and applying is switched off.
    // With only 4 verified, or with nothing written, it is the other way round.
    const bool allTaken = written > 0 && verified == written && refused == 0;
    ui->pushButton_saveToRadar->setEnabled(allTaken);
    ui->pushButton_apply->setEnabled(!allTaken);
}

void QmyDialogConfigDiff::showFailure(const QString& reason) {
    showSummaryText([reason] { return reason; });
    ui->pushButton_apply->setEnabled(!fields.isEmpty());
}

void QmyDialogConfigDiff::on_pushButton_apply_clicked() {
    const QStringList checked = checkedFields();
    if (checked.isEmpty())
        return;
    // Stays off while the write runs, so that a second click cannot ask for it again; showSummary
    // or showFailure decides when it comes back.
    ui->pushButton_apply->setEnabled(false);
    showSummaryText(nullptr);
    // Busy until the writer has counted the commands it sends.
    showProgress(0, 0);
    emit applyRequested(checked);
}

void QmyDialogConfigDiff::on_pushButton_saveToRadar_clicked() {
    ui->pushButton_saveToRadar->setEnabled(false);
    emit saveToRadarRequested();
}

void QmyDialogConfigDiff::on_pushButton_close_clicked() {
    reject();
}

int QmyDialogConfigDiff::rowOf(const QString& field) const {
    return fields.indexOf(field);
}
