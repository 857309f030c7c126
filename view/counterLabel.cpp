#include "counterLabel.h"

namespace {

// Whether `text` may need more room than the texts measured so far: measuring a text shapes it,
// and a text no longer than the one fitted needs no more room, as long as its characters
// (digits) are about as wide.
bool mayNeedMoreRoom(const QString& text, int& measuredLength) {
    if (text.size() <= measuredLength)
        return false;
    measuredLength = text.size();
    return true;
}

} // namespace

CounterLabel::CounterLabel(const QString& text, int minimumWidth, QWidget* parent)
    : QLabel(parent) {
    setMinimumWidth(minimumWidth);
    showText(text);
}

void CounterLabel::showText(const QString& text) {
    setText(text);
    if (mayNeedMoreRoom(text, measuredLength_))
        setFixedSize(sizeHint().expandedTo(minimumSize()));
}

void CountRoom::showText(const QString& text) {
    label_->setText(text);
    if (mayNeedMoreRoom(text, measuredLength_))
        label_->setMinimumSize(label_->minimumSize().expandedTo(label_->sizeHint()));
}
