#pragma once
// Secure deletion of files that held school data (dumps, exports, option files with a password). Overwriting is
// best effort: journaling and copy-on-write file systems and SSDs may keep older blocks.
#include <QtCore/QString>

#include <memory>

class TVerwaisungsMarke;

// The file's size in bytes; -1 when there is no such file.
qint64 DateiGroesse(const QString& path);

// Overwrites the file in 2 x `passes` runs (2 runs when `passes` is negative, none when it is 0), then deletes
// it; an empty or missing file is only deleted. Runs alternate 0x3E and 0xC1, starting with 0x3E, each writing
// the whole size in blocks of 4096 bytes and flushing to disk. The file is deleted also when overwriting fails;
// the result says whether it is gone. Pending events are processed between blocks.
bool DateiSicherLoeschen(const QString& path, int passes = 1);

// Takes every bit but the owner's reading and writing away from an existing file; false when that fails.
bool DateiPrivatMachen(const QString& path);

// A private folder (0700) in the temporary folder for what one run must keep from other users for a while: the
// plain dump of an encrypted backup, an extracted or filtered dump, an archive being built, a client option file
// with the password. It is listed (TVerwaisungsMarke) for as long as it exists, so the next start of any of the
// programs wipes what a killed run left; the object wipes its files and removes the folder when it goes.
class TPrivaterOrdner {
public:
    // Raises Exception when the folder or its listing cannot be made.
    TPrivaterOrdner();
    ~TPrivaterOrdner();
    TPrivaterOrdner(const TPrivaterOrdner&) = delete;
    TPrivaterOrdner& operator=(const TPrivaterOrdner&) = delete;

    const QString& Pfad() const { return FPfad; }
    QString DateiPfad(const QString& name) const;

private:
    std::unique_ptr<TVerwaisungsMarke> FMarke; // goes after the folder: never unlisted while it exists
    QString FPfad;
};
