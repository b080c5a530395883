#pragma once
// Stored values a read meets that the model cannot map (an enumeration text no entry has, a number outside its
// enumeration): the row is read with the neutral value and the value is noted here with its record and field, so
// that the rest of the list loads and the office can find and mend the record. The notes of one read go out as one
// message when the outermost scope of the read ends, to the log "ObjectModel" and to the user interaction the scope
// or the process names. Every visitor run opens a scope; a caller that reads in many runs (an export) opens one
// around them all, so that its user hears of every record once and not once per run.
#include <QtCore/QString>
#include <QtCore/QStringList>

class IUserInteraction;

class TUngueltigeWerteScope {
public:
    // `ui`: who hears of the notes when this is the outermost scope; nullptr for the process's (SetUserInteraction).
    explicit TUngueltigeWerteScope(IUserInteraction* ui = nullptr);
    // The outermost scope delivers what was noted. One left by an exception only logs it: the failure the caller
    // shows is the one the user must see first.
    ~TUngueltigeWerteScope();
    TUngueltigeWerteScope(const TUngueltigeWerteScope&) = delete;
    TUngueltigeWerteScope& operator=(const TUngueltigeWerteScope&) = delete;

private:
    IUserInteraction* FUi;
    int FExceptions;
};

namespace UngueltigeWerte {

// Notes the value `wert` of field `feld` of `datensatz` (a person by name and Id); the same record and field once
// per read. Outside any scope the note goes out at once.
void Melden(const QString& datensatz, const QString& feld, const QString& wert);
// The user interaction of scopes that name none (the shell's message boxes); nullptr: the log only.
void SetUserInteraction(IUserInteraction* ui);
// The message for the notes `zeilen` (one line per record and field).
QString Meldung(const QStringList& zeilen);

} // namespace UngueltigeWerte
