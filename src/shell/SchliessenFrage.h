#pragma once
// TSchliessenFrage: the question the main window asks before the program ends. A user who may back up (right 5)
// and whose last backup is 15 or more whole days ago (or who never backed up) is warned, with No as the default;
// everyone else gets the plain question.
#include "base/DateTime.h"
#include "base/UserInteraction.h"

struct TSchliessenFrage {
    QString Text;
    TUserMessageKind Kind = TUserMessageKind::Confirmation;
    TUserAnswer DefaultButton = TUserAnswer::Yes;
    bool BackupWarnung = false;

    static QString Caption() { return QStringLiteral("Programm beenden"); }
    // `letztesBackup` 0: never backed up, which counts as a very large number of days.
    static TSchliessenFrage Fuer(bool rechtDatensicherung, TDateTime letztesBackup, TDateTime jetzt);
};
