#pragma once

#include "sim_link.h"
#include "unique_fd.h"

class QSocketNotifier;

namespace sim {

// Plays the serial line: creates a pseudo-terminal, whose terminal side the console opens as
// its serial port, and a symbolic link with a stable name to it. The simulator keeps the
// terminal side open itself, in raw mode, so the line stays up while the console comes and
// goes; what cannot be written while nobody reads is dropped, as on a real serial line.
class PtyLink : public SimLink {
    Q_OBJECT

public:
    PtyLink(const QString& linkPath, QObject* parent = nullptr);
    ~PtyLink() override;

    bool open(QString& error) override;
    QString description() const override;
    void send(int channel, const QByteArray& bytes) override;
    void broadcast(const QByteArray& bytes) override;

private:
    bool openPair(QString& error);
    bool makeLink(QString& error);
    void readAvailable();
    void writePending();

    QString linkPath_;
    QString terminalPath_;
    UniqueFd controller_;
    UniqueFd terminal_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray pending_;
    bool linkMade_ = false;
};

} // namespace sim
