#pragma once

#include "commandLink.h"
#include "linkUrl.h"
#include "morvik_link.h"

#include <QObject>
#include <QString>

struct ClientEvent;
class NetThread;
class QTimer;
class RadarSession;
class SerialLink;
class morvik_Protocol;
class thread_serial;

// A link opened from a URL, without any dialog: a serial port, a TCP client, a TCP server whose
// first client becomes the link, or a UDP socket whose first peer heard becomes the link. It
// owns the link's worker thread and reports by signal when the link is ready for commands or
// why it is not; what the user sees of that is for its client to decide.
class UrlLink : public QObject, public CommandLink {
    Q_OBJECT
public:
    // `address` is the radar address of the frames sent on the link.
    UrlLink(const LinkUrl& url, int address, QObject* parent = nullptr);
    ~UrlLink() override;

    // Starts opening the link; `opened` or `failed` follows within `giveUpAfterMs`. A TCP client
    // that finds nobody listening tries again every half second until then; a TCP server and a
    // UDP socket wait that long for the radar to connect or to be heard.
    void open(int giveUpAfterMs);

    morvik_Protocol* protocol() const override { return current; }
    bool isOpen() const override;
    int address() const override { return radarAddress; }
    bool keepsOutputStopped() const override { return false; }

    // How the open link sends one frame.
    SendFunction sendFunction() const;
    // Where the radar is: the device, or the radar's (or the client's or peer's) "ip:port".
    QString description() const;

signals:
    // The link is ready: its protocol object reads the radar and its send function reaches it.
    void opened();
    void failed(const QString& reason);
    // The TCP-server client that was taken for the radar has gone, or the serial device went
    // away.
    void lost(const QString& reason);
    // A TCP client's connection, lost, has been made again.
    void reconnected();

private:
    void openSerial();
    void openNetwork();
    void retryTcpClient();
    void giveUp();
    void takeFirstClient(const ClientEvent& event);
    void becomeOpen(morvik_Protocol* protocol);
    void fail(const QString& reason);

    const LinkUrl url;
    const int radarAddress;
    thread_serial* serialThread = nullptr;
    SerialLink* serialLink = nullptr;
    NetThread* netThread = nullptr;
    QTimer* retryTimer;
    QTimer* giveUpTimer;
    QString lastFailure;   // of a TCP client's attempt
    QString radarEndpoint; // the TCP-server client or UDP peer taken, "ip:port"
    morvik_Protocol* current = nullptr;
    bool ended = false; // opened or failed: said once
};

// Makes the session talk over the link once it has opened: the decoder reads its frames and the
// scheduler's transmissions go to its send function.
void useLinkIn(UrlLink& link, RadarSession& session);
