#pragma once

#include <QObject>

class QSettings;
class myMainWindow;

// Keeps the console's layout between runs in the user's settings: the main window's size and
// place, its docks (the counts panel's place and size) and the plot options. The window is shown
// as it was left; the first time, or after `forget`, it fills a laptop's screen (maximized on a
// screen up to 1920 x 1080) or takes a size that fits a larger one. Saved when the window closes.
class LayoutMemory : public QObject {
    Q_OBJECT
public:
    explicit LayoutMemory(myMainWindow& window);

    // Forgets the remembered layout: the next start is a first start.
    static void forget();
    void restoreAndShow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save() const;
    void showAtFirstStart();

    myMainWindow& window;
};
