#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Ui {
class DialogConfigDiff;
}

// One field in which the radar and a configuration file differ: the field's key, what the
// engineer calls it, and its value on each side as text.
struct ConfigDiffRow {
    QString field;
    QString parameter;
    QString radarText;
    QString fileText;
};

// "配置差异": the fields in which the radar differs from a configuration file, each with a check
// box "写入" on by default. The engineer writes the checked ones, sees each field's outcome, the
// progress and a summary, and after a write that the radar took in full may save the parameters
// in the radar. The dialog only shows and asks; whoever opened it does the work.
class QmyDialogConfigDiff : public QDialog {
    Q_OBJECT
public:
    explicit QmyDialogConfigDiff(QWidget* parent = nullptr);
    ~QmyDialogConfigDiff() override;

    void setFileName(const QString& path);
    void setRows(const QVector<ConfigDiffRow>& rows);
    // The fields whose "写入" box is ticked, in the rows' order.
    QStringList checkedFields() const;

    void showProgress(int done, int total);
    // The outcome of one field as a word in its row.
    void showFieldOutcome(const QString& field, const QString& outcome);
    // The write has ended; "保存到雷达" is offered only when every field written was verified.
    void showSummary(int written, int verified, int refused);
    // The write broke off (the radar fell silent, the link closed); it may be tried again.
    void showFailure(const QString& reason);

signals:
    void applyRequested(const QStringList& fields);
    void saveToRadarRequested();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButton_apply_clicked();
    void on_pushButton_saveToRadar_clicked();
    void on_pushButton_close_clicked();

private:
    enum Column { Parameter, Radar, File, Write, Outcome };
    int rowOf(const QString& field) const;
    // The file's name and the summary in the current language: whenever either changes, and on
    // every change of language after the form's own texts.
    void setCodeTexts();
    // `text` gives the summary in the current language; none leaves it empty.
    void showSummaryText(std::function<QString()> text);

    Ui::DialogConfigDiff* ui;
    QStringList fields; // the key of each row
    QString filePath;
    std::function<QString()> summary;
};
