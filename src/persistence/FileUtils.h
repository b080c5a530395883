#pragma once
// Secure deletion of files that held school data (dumps, exports, option files with a password). Overwriting is
// best effort: journaling and copy-on-write file systems and SSDs may keep older blocks.
#include <QtCore/QString>

// The file's size in bytes; -1 when there is no such file.
qint64 DateiGroesse(const QString& path);

// Overwrites the file in 2 x `passes` runs (2 runs when `passes` is negative, none when it is 0), then deletes
// it; an empty or missing file is only deleted. Runs alternate 0x3E and 0xC1, starting with 0x3E, each writing
// the whole size in blocks of 4096 bytes and flushing to disk. The file is deleted also when overwriting fails;
// the result says whether it is gone. Pending events are processed between blocks.
bool DateiSicherLoeschen(const QString& path, int passes = 1);

// Files with school data or a secret are the user's alone (0600): creates `path` empty with that mode, or, when it
// exists, takes every other bit away and empties it. Raises Exception naming the file when it cannot.
void PrivateDateiAnlegen(const QString& path);
// Takes every bit but the owner's reading and writing away from an existing file; false when that fails.
bool DateiPrivatMachen(const QString& path);
