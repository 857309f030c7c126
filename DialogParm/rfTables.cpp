// The RF tables of the parameter dialog: showing an answer, writing a table (with the radar's own
// floats wherever the engineer changed nothing), and restoring the radar's RF parameters to
// their factory values.

#include "myDialogParm.h"

#include "MessageBoxes.h"
#include "commandCatalogue.h"
#include "morvik_protocol.h"
#include "numberText.h"
#include "ui_QW_DialogParm.h"

#include <cmath>

namespace {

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
        QLineEdit* field = fields.at(i);
        const float value = values.at(i);
        field->setText(isDecimalField(field) ? morvik::shortestDecimalText(value)
                                             : morvik::wholeNumberText(value));
        rfAnswer.insert(field, {value, field->text()});
    }
}

std::optional<float> QmyParmDialog::rfFieldValue(const QLineEdit* field) const {
    // A field the engineer left as the radar's answer showed it gives back the radar's own
    // float, bit for bit, however the text rounded it.
    const auto answer = rfAnswer.constFind(field);
    if (answer != rfAnswer.constEnd() && answer->shownText == field->text())
        return answer->value;
    bool ok = false;
    const float typed = field->text().toFloat(&ok);
    return ok ? std::optional<float>(typed) : std::nullopt;
}

void QmyParmDialog::setRfFactor(const FloatBinding& binding) {
    QVector<float> values;
    for (const QLineEdit* field : binding.second) {
        const std::optional<float> value = rfFieldValue(field);
        // The radar is never sent a value that is no number, whoever wrote it.
        if (!value || !std::isfinite(*value)) {
            appendLog(tr("参数有误请，重新设置"));
            return;
        }
        values.append(*value);
    }
    if (!queue(morvik_Protocol::frame_SetRfFactor(
            currentAddress(), commandCatalogue::writeCodeOf(binding.first), values)))
        return;
    // The radar takes a new table into use when its output starts again.
    requestSettingMode(false);
}

void QmyParmDialog::on_pushButton_resetRf_clicked() {
    if (!MessageBoxes::question(this, tr("恢复出厂值"), tr("是否重置恢复出厂值")))
        return;
    if (!linkOrComplain())
        return;
    // Setting mode is left first, so that the scheduler starts the output after the reset.
    if (settingMode)
        requestSettingMode(false);
    const int address = currentAddress();
    for (const QByteArray& frame :
         morvik_Protocol::afterStopOutput(address, {morvik_Protocol::frame_RetoreRf(address)}))
        queue(frame);
}
