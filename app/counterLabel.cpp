#include "counterLabel.h"

CounterLabel::CounterLabel(const QString& text, int minimumWidth, QWidget* parent)
    : QLabel(parent) {
    setMinimumWidth(minimumWidth);
    showText(text);
}

void CounterLabel::showText(const QString& text) {
    setText(text);
    // Measuring a text shapes it; a text no longer than the one fitted needs no more room, as
    // long as its characters (digits) are about as wide.
    if (text.size() <= measuredLength_)
        return;
    measuredLength_ = text.size();
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}
