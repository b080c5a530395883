#pragma once
// Files written for the user (dumps, backup archives, exports, statistics files, reports) are written whole or not
// at all, and privately: the bytes go into a temporary file (0600) beside the target, which is flushed to disk and
// renamed over the target by Commit. A full disk, a failed step or a killed process leaves the earlier file as it
// was. While the temporary file exists a marker in the user's data folder names it, locked by the writing process;
// the next start of any of the programs wipes what a killed writer left (VerwaisteDateienEntfernen).
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

// Keeps a file or folder listed while this object lives, locked by this process. A marker whose process is gone
// names a leftover of a crashed run.
class TVerwaisungsMarke {
public:
    // Raises Exception when the marker cannot be written (the run must not leave an unlisted private file).
    explicit TVerwaisungsMarke(const QString& pfad);
    ~TVerwaisungsMarke(); // removes the marker only: the owner removes the file itself
    TVerwaisungsMarke(const TVerwaisungsMarke&) = delete;
    TVerwaisungsMarke& operator=(const TVerwaisungsMarke&) = delete;

private:
    QString FMarke;
    int FHandle = -1;
};

class TZielDatei {
public:
    // Creates the temporary file beside `ziel`; raises Exception ("Datei … kann nicht geschrieben werden. …").
    explicit TZielDatei(const QString& ziel);
    // Without a Commit the temporary file is wiped and the target stays as it was.
    ~TZielDatei();
    TZielDatei(const TZielDatei&) = delete;
    TZielDatei& operator=(const TZielDatei&) = delete;

    const QString& Ziel() const { return FZiel; }
    // The temporary file's path, for writers that open the file themselves (a client program, the ZIP library).
    const QString& Pfad() const { return FPfad; }
    // The temporary file opened for writing (opened at the first call, unbuffered). A write that fails or stops
    // short is remembered, so the Commit refuses a cut file even when the writer did not look at the result.
    QFile& Datei();
    // The bytes written so far go to disk now, so that a writer with other work to wait for (a check of what it
    // wrote) has them flushed meanwhile; raises Exception as Commit does.
    void Sichern();
    // Flushes the temporary file to disk and renames it over the target; raises Exception when a step fails, and
    // then the target is as it was.
    void Commit();

private:
    QString FZiel;
    QString FPfad;
    class TGeraet;
    std::unique_ptr<TGeraet> FDatei;
    std::unique_ptr<TVerwaisungsMarke> FMarke;
    bool FFertig = false;
};

// Writes `inhalt` as the whole new content of `ziel` through a TZielDatei.
void ZielDateiSchreiben(const QString& ziel, const QByteArray& inhalt);

// Tightens an existing file to 0600 (options files, logs); false when that failed.
bool DateiPrivat(const QString& pfad);

// The folder of the markers: "Verko/Zwischendateien" in the user's data folder.
QString VerwaisungsMarkenOrdner();

// Wipes every file or folder whose marker's process is gone, and the markers; the paths it removed.
QStringList VerwaisteDateienEntfernen();
