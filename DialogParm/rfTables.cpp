// The RF tables of the parameter dialog: showing an answer, writing a table, and restoring the
// radar's RF parameters to their factory values.

#include "myDialogParm.h"

#include "MessageBoxes.h"
#include "morvik_protocol.h"
#include "numberText.h"
#include "ui_QW_DialogParm.h"

namespace {

constexpr int kDecimals = 2;

bool isDecimalField(const QLineEdit* field) {
    return field->objectName().contains(QLatin1String("Float"));
}

} // namespace

void QmyParmDialog::showRfAnswer(const FloatBinding& binding, const QVector<float>& values) {
    const QVector<QLineEdit*>& fields = binding.second;
    // A short answer is the decoder's to refuse; only whole tables are shown.
    if (values.size() < fields.size())
        return;
    for (int i = 0; i < fields.size(); ++i) {
        const double value = values.at(i);
        // An integer field shows a float that came out a little below its integer as that integer.
        fields.at(i)->setText(isDecimalField(fields.at(i)) ? morvik::decimalText(value, kDecimals)
                                                           : QString::number(qint64(value + 0.1)));
    }
}

void QmyParmDialog::setRfFactor(const FloatBinding& binding) {
    QVector<float> values;
    for (const QLineEdit* field : binding.second) {
        bool ok = false;
        const float value = field->text().toFloat(&ok);
        if (!ok) {
            appendLog(QStringLiteral("参数有误请，重新设置"));
            return;
        }
        values.append(value);
    }
    if (!queue(morvik_Protocol::frame_SetRfFactor(currentAddress(), getCmd(binding.first), values)))
        return;
    // The radar takes a new table into use when its output starts again.
    requestSettingMode(false);
}

void QmyParmDialog::on_pushButton_resetRf_clicked() {
    if (!MessageBoxes::question(this, QStringLiteral("恢复出厂值"),
                                QStringLiteral("是否重置恢复出厂值")))
        return;
    if (!linkOrComplain())
        return;
    // Setting mode is left first, so that the scheduler starts the output after the reset.
    if (settingMode)
        requestSettingMode(false);
    const int address = currentAddress();
    queue(morvik_Protocol::frame_StopOutput(address));
    queue(morvik_Protocol::frame_RetoreRf(address));
}
