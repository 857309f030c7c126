/*
 * Carries bytes between the simulator and whatever opens the terminal side of a pseudo-terminal.
 * open() creates the pair, publishes the symbolic link and only then sets up the notifiers on the
 * controller side. Incoming bytes leave through received(); outgoing bytes pass through pending_,
 * which writePending() empties as far as the kernel accepts them. Sending needs a successful
 * open(), because the write notifier exists only from then on.
 */
#include "pty_link.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>

namespace sim {
namespace {

// More than a few reports' worth waiting means nobody reads the line.
constexpr int kMaxPending = 4096;

// Reads errno, so it must be called directly after the failing call, before anything else can
// change it.
QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd) {
    termios settings = {};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PtyLink::PtyLink(const QString& linkPath, QObject* parent)
    : SimLink(parent)
    , linkPath_(linkPath) {}

PtyLink::~PtyLink() {
    // A later run may have pointed the same path at its own terminal, so the link is removed only
    // while it still leads to ours.
    if (linkMade_ && QFileInfo(linkPath_).symLinkTarget() == terminalPath_)
        QFile::remove(linkPath_);
}

bool PtyLink::open(QString& error) {
    if (!openPair(error) || !makeLink(error))
        return false;
    readNotifier_ = new QSocketNotifier(controller_.get(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyLink::readAvailable);
    writeNotifier_ = new QSocketNotifier(controller_.get(), QSocketNotifier::Write, this);
    // An empty line is nearly always writable, so an enabled notifier would fire without end;
    // writePending() turns it on only while bytes wait.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyLink::writePending);
    return true;
}

bool PtyLink::openPair(QString& error) {
    controller_.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    // The terminal side can be opened only after grantpt() and unlockpt() have succeeded.
    if (!controller_.valid() || ::grantpt(controller_.get()) != 0 ||
        ::unlockpt(controller_.get()) != 0) {
        error = systemError("cannot create a pseudo-terminal");
        return false;
    }
    char name[128];
    if (::ptsname_r(controller_.get(), name, sizeof name) != 0) {
        error = systemError("cannot name the pseudo-terminal");
        return false;
    }
    terminalPath_ = QString::fromLocal8Bit(name);
    terminal_.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    // Raw, or the line discipline would echo our own reports back and translate bytes.
    if (!terminal_.valid() || !makeRaw(terminal_.get())) {
        error = systemError("cannot set up the pseudo-terminal");
        return false;
    }
    // readAvailable() reads until nothing is left and writePending() writes until the buffer is
    // full; on a blocking descriptor either would stall the event loop.
    const int flags = ::fcntl(controller_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(controller_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("cannot make the pseudo-terminal non-blocking");
        return false;
    }
    return true;
}

bool PtyLink::makeLink(QString& error) {
    const QFileInfo existing(linkPath_);
    // Tested before exists(), which follows links and answers false for one whose terminal is
    // gone; such a link would still make QFile::link() fail.
    if (existing.isSymLink()) {
        QFile::remove(linkPath_); // a link left behind by an earlier run
    } else if (existing.exists()) {
        error = QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath_);
        return false;
    }
    if (!QFile::link(terminalPath_, linkPath_)) {
        error = QStringLiteral("cannot create the link %1").arg(linkPath_);
        return false;
    }
    linkMade_ = true;
    return true;
}

QString PtyLink::description() const {
    return QStringLiteral("pseudo-terminal %1, linked as %2").arg(terminalPath_, linkPath_);
}

void PtyLink::readAvailable() {
    QByteArray bytes;
    char chunk[4096];
    ssize_t count = 0;
    while ((count = ::read(controller_.get(), chunk, sizeof chunk)) > 0)
        bytes.append(chunk, int(count));
    if (!bytes.isEmpty())
        emit received(0, bytes);
}

void PtyLink::send(int, const QByteArray& bytes) {
    broadcast(bytes);
}

void PtyLink::broadcast(const QByteArray& bytes) {
    // A message that does not fit is dropped whole. With 4000 bytes waiting, 96 more are taken,
    // but 97 are not.
    if (pending_.size() + bytes.size() > kMaxPending)
        return;
    pending_.append(bytes);
    writePending();
}

void PtyLink::writePending() {
    while (!pending_.isEmpty()) {
        const ssize_t written =
            ::write(controller_.get(), pending_.constData(), size_t(pending_.size()));
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            pending_.clear(); // the line is gone; nobody will read this
        // EAGAIN and EINTR keep the bytes, and the notifier enabled below brings us back for them.
        if (written <= 0)
            break;
        pending_.remove(0, int(written));
    }
    writeNotifier_->setEnabled(!pending_.isEmpty());
}

} // namespace sim
