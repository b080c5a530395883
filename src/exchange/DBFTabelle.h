#pragma once
// TDBFTabelle: a dBASE III or IV table on shapelib's DBF functions, for the tables of the other school program:
// reading (fields C, N, F, L, D; deleted records skipped by the caller through IstGeloescht; a blank field reads
// as null; texts trimmed and decoded with the caller's code page) and appending records to a copy of a template
// (texts cut to the field's width in characters, then encoded; dates, numbers, decimals and logicals typed).
// Numbers are written and read in the C form ("." as separator) whatever the process locale is, as dBASE wants.
#include "base/DateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

enum class TDBFZeichensatz { Windows1252, CP850 };

struct TDBFFeld {
    QString Name;
    char Typ = 'C'; // 'C', 'N', 'F', 'L' or 'D'
    int Breite = 1; // in bytes, that is characters of the code page
    int Dezimalen = 0;
};

class TDBFTabelle {
public:
    ~TDBFTabelle();
    TDBFTabelle(const TDBFTabelle&) = delete;
    TDBFTabelle& operator=(const TDBFTabelle&) = delete;

    // Opens exactly this file (the letter case of its name as given). Exception "Die Tabelle %s kann nicht
    // geöffnet werden." when it is missing or no DBF table.
    static std::unique_ptr<TDBFTabelle> Oeffnen(const QString& datei, bool schreiben,
                                                TDBFZeichensatz zeichensatz = TDBFZeichensatz::Windows1252);
    // Creates an empty table with these fields (language driver Windows-1252), replacing a file of that name.
    // Exception "Die Tabelle %s kann nicht angelegt werden." on failure.
    static void Erzeugen(const QString& datei, const QList<TDBFFeld>& felder);

    QString Dateiname() const { return FDatei; }
    int FeldAnzahl() const { return FFelder.size(); }
    const TDBFFeld& Feld(int index) const { return FFelder.at(index); }
    const QList<TDBFFeld>& Felder() const { return FFelder; }
    // The field of that name, compared without regard to case; -1 when there is none.
    int FeldIndex(const QString& name) const;

    int DatensatzAnzahl() const;
    bool IstGeloescht(int datensatz) const;
    // Null for a blank field; otherwise C: QString (trimmed), N without decimals: qlonglong, N with decimals and
    // F: double, L: bool (null for '?'), D: QDate (null for an unreadable date).
    QVariant Wert(int datensatz, int feld) const;
    QVariant Wert(int datensatz, const QString& feld) const;
    // The field's bytes as text, decoded and trimmed, whatever its type (a number as the table writes it).
    QString Text(int datensatz, const QString& feld) const;

    // Appends a blank record; the setters below fill the record appended last. Exception for a table opened for
    // reading only.
    void Anfuegen();
    // Exception "Die Tabelle %s hat kein Feld %s." for an unknown field; a value of the wrong field type gives
    // "Das Feld %s der Tabelle %s hat nicht den passenden Typ.".
    void SetzeText(const QString& feld, const QString& text);
    void SetzeDatum(const QString& feld, TDateTime datum); // the empty date leaves the field blank
    void SetzeZahl(const QString& feld, qint64 zahl);
    void SetzeDezimal(const QString& feld, double zahl);
    void SetzeLogisch(const QString& feld, bool wert);

    // Writes the header (record count, date of the change) and closes; the destructor does it too. Exception
    // "Die Tabelle %s konnte nicht geschrieben werden." when a write failed.
    void Schliessen();

private:
    TDBFTabelle(void* handle, QString datei, bool schreiben, TDBFZeichensatz zeichensatz);
    int PruefeFeld(const QString& feld, const QString& typen) const;
    void SchreibeRoh(int feld, const QByteArray& wert);

    void* FHandle; // shapelib's DBFHandle (an unnamed struct, so not declared here)
    QString FDatei;
    bool FSchreiben;
    TDBFZeichensatz FZeichensatz;
    QList<TDBFFeld> FFelder;
    int FAktuell = -1;
    bool FFehler = false;
};
