#pragma once

#include <QLabel>

// A status-bar field whose text may need more room than the bar has left: it is as wide as its
// text when there is room, narrower down to its minimum width when there is not, and then ends
// its text with "…" instead of cutting it off unmarked. Its text never widens the window.
class StatusField : public QLabel {
public:
    StatusField(const QString& objectName, int minimumWidth, QWidget* parent);

    // The field is counted at its minimum width while the bar shares out its room, so that the
    // others get theirs first; it grows into what is left (its stretch) up to what its text needs.
    void yieldRoom();
    // Shows the text; a yielding field then grows no wider than the text needs.
    void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};
