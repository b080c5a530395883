/*
 * Turns a signal into an ordinary end of the event loop. The constructor opens a socket pair and
 * installs BeiSignal; that writes the signal's number into one end, and the notifier on the other
 * end calls Lesen, which stores the number and asks the application to exit. Both descriptors are
 * file-wide because a signal handler is handed no object.
 */
#include "csvkonverter/BeendenBeiSignal.h"

#include "base/Exception.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int cSignale[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; one converter window per process, so one pair.
int gSchreibEnde = -1;
int gLeseEnde = -1;

extern "C" void BeiSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    // write may change errno, which the interrupted code may be about to read.
    const int gesichert = errno;
    // Async-signal-safe: nothing but write.
    [[maybe_unused]] const ssize_t n = ::write(gSchreibEnde, &byte, 1);
    errno = gesichert;
}

} // namespace

TBeendenBeiSignal::TBeendenBeiSignal(int exitCode, QObject* parent) : QObject(parent), FExitCode(exitCode) {
    int paar[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0)
        throw Exception(QStringLiteral("Die Signalbehandlung kann nicht eingerichtet werden: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // Set before sigaction installs the handler, which may run at once.
    gSchreibEnde = paar[0];
    gLeseEnde = paar[1];
    FNotifier = new QSocketNotifier(gLeseEnde, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TBeendenBeiSignal::Lesen);
    struct sigaction aktion {};
    aktion.sa_handler = BeiSignal;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(cSignale); ++i)
        ::sigaction(cSignale[i], &aktion, &FVorher[i]);
}

TBeendenBeiSignal::~TBeendenBeiSignal() {
    // The old handlers return first, so BeiSignal no longer runs when the descriptors close.
    for (std::size_t i = 0; i < std::size(cSignale); ++i)
        ::sigaction(cSignale[i], &FVorher[i], nullptr);
    delete FNotifier;
    ::close(gSchreibEnde);
    ::close(gLeseEnde);
    gSchreibEnde = gLeseEnde = -1;
}

void TBeendenBeiSignal::Lesen() {
    unsigned char byte = 0;
    if (::read(gLeseEnde, &byte, 1) == 1)
        FSignal = byte;
    // Every running event loop ends, the modal ones of open dialogs too.
    QCoreApplication::exit(FExitCode);
}
