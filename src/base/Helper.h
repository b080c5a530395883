#pragma once
// Small text helpers for file names and passwords.
#include <QtCore/QString>

class THelper {
public:
    // Replaces "*", ":", "/", "<", ">", "|" and "?" by "_" and drops double quotes; the backslash stays, so a
    // name with one makes subfolders.
    static QString FilenameStringReplace(const QString& fileName);
};

// True when the text holds a character whose code is above 127.
bool HatSonderzeichen(const QString& text);
