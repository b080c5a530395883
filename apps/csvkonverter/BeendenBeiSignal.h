#pragma once
// TBeendenBeiSignal: SIGTERM, SIGINT and SIGHUP end the converter's event loops instead of the process, so that
// the program returns from main and its working files go with their owners (the CSV copy's private folder, the
// intermediate XML). The handler only writes one byte into a socket pair; the notifier on the other end runs on
// the UI thread and asks the application to exit. The previous handlers come back when the object goes.
#include <QtCore/QObject>

#include <csignal>

class QSocketNotifier;

class TBeendenBeiSignal : public QObject {
    Q_OBJECT

public:
    // `exitCode` is what QCoreApplication::exec returns after a signal.
    explicit TBeendenBeiSignal(int exitCode = 128 + SIGTERM, QObject* parent = nullptr);
    ~TBeendenBeiSignal() override;
    TBeendenBeiSignal(const TBeendenBeiSignal&) = delete;
    TBeendenBeiSignal& operator=(const TBeendenBeiSignal&) = delete;

    // The number of the last signal that arrived; 0 before any.
    int Signal() const { return FSignal; }

private:
    void Lesen();

    int FExitCode;
    int FSignal = 0;
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FVorher[3];
};
