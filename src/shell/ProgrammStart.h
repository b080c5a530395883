#pragma once
// The first steps of each of the three programs, before any login and whatever an earlier version or a killed run
// left behind: the log files "log4d.props" names and both options files become the user's alone, and the private
// files of runs that died (a plain dump of an encrypted backup, a client option file with the database password, a
// half-written export) are wiped. The program that logs configures its logging here, first of all.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// Shows the failure of a log file: a warning box once control is back in the event loop, since the failure is
// found inside a logging call, at any depth of the program and before the loop runs.
void ProtokollAusfallImFensterZeigen(const QString& text);

// `mitProtokoll`: the program logs (the main program), so logging is configured from "log4d.props" in the working
// folder; the others only tighten the files it names. `ausfallZeigen` receives the one message of a log that cannot
// be written. The paths of the leftovers removed, which go to the log "Main" too.
QStringList ProgrammStart(bool mitProtokoll,
                          std::function<void(const QString&)> ausfallZeigen = &ProtokollAusfallImFensterZeigen);
