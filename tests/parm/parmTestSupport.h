#pragma once

#include "appTestSupport.h"
#include "morvik_protocol.h"
#include "myDialogParm.h"

#include <QByteArray>
#include <QSpinBox>
#include <QStringList>

#include <memory>

// A radar frame as the radar reads it: its command code and payload as lower-case hex,
// "0188 00" or "8000"; anything that is not a whole frame for radar 1 with a good CRC reads
// "bad frame" followed by its bytes.
QString commandOf(const QByteArray& frame);

// The real main window and its parameter dialog, opened through the 参数 action, on a link to
// radar 1 that the test owns: its protocol object, its address box, and its send function,
// which records what the scheduler sends. The scheduler's own tick is stopped; the tests step
// it and answer for the radar.
class ParmFixture : public WindowTest {
    Q_OBJECT
protected:
    void init();
    void cleanup();

    // The frames the dialog and the window have queued, taken off the queue, in order.
    QStringList queued();
    // Sends everything queued through the scheduler, the radar answering each frame with
    // success (or failure), and returns the frames in the order they went out.
    QStringList sendQueued(bool success = true);
    // Clicks the setting-mode button and lets the radar confirm; the page read that follows
    // is sent too, so that the queue is empty afterwards.
    void enterSettingMode();
    // Hands the radar's answer frame (command code and payload) to the decoder and waits
    // until the dialog has had it.
    void radarAnswers(const QByteArray& codeAndPayload);

    template <class T> T* child(const char* name) const;
    void click(const char* buttonName) const;
    // Selects a page of the parameter dialog by its object name.
    void showPage(const char* pageName) const;

    std::unique_ptr<morvik_Protocol> protocol;
    std::unique_ptr<QSpinBox> addressBox;
    QmyParmDialog* dialog = nullptr;
    QList<QByteArray> sent;

private:
    void openLink();
};

template <class T> T* ParmFixture::child(const char* name) const {
    return dialog->findChild<T*>(QLatin1String(name));
}
