#pragma once
// The converter's output step (DoWrite): the pupils of the temporary pupil list as an exchange file, or packed
// into a ZIP container with an optional password. The writer, the password question and the packing come in as
// services, so that each road can be run with scripted answers and failing parts.
#include <QtCore/QString>

#include <functional>

class IUserInteraction;

struct TKonverterAusgabe {
    IUserInteraction& UI;
    // The ZIP password dialog in ZIP mode with the word "Schülerexport": 1 a password, 5 "Kein Passwort", else
    // cancelled.
    std::function<int(QString& passwort)> Passwort;
    // Writes the exchange file; `meldung` the completion text.
    std::function<void(const QString& datei, QString& meldung)> Schreiben;
    // Packs the XML file into the container (encrypted with the password when `verschluesseln`).
    std::function<void(const QString& xml, const QString& zip, const QString& passwort, bool verschluesseln)> Packen;
    // How many pupils there are to write; nothing happens without one.
    std::function<int()> AnzahlSchueler;

    static constexpr int cFilterZip = 1;
    static constexpr int cFilterXml = 2;

    // The target `AZielName`: its typed extension ".zip" or ".xml" gives the kind, else the save dialog's filter
    // (1 ZIP, any other XML) does and its extension is appended. The writer and the packing put the target in
    // place whole or not at all, so after any failure an earlier file stays as it was; the error is shown. The
    // intermediate XML of the ZIP road never survives.
    void DoWrite(const QString& AZielName, int cFilterIndex);
};
