#include "statusField.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

StatusField::StatusField(const QString& objectName, int minimumWidth, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    // A label's own minimum is its whole text, which would make the window as wide as the text.
    setMinimumWidth(minimumWidth);
}

void StatusField::yieldRoom() {
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void StatusField::showText(const QString& text) {
    setText(text);
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        setMaximumWidth(std::max(minimumWidth(), sizeHint().width()));
}

void StatusField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
