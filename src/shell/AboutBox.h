#pragma once
// TAboutBox: "Info über" with the program's version and date, the program and database users and the locales.
#include "shell/ModalDialog.h"

#include <QtCore/QDate>

class QLabel;

// What the about box shows of the running program; the main window fills it from its options.
struct TAboutBoxInfo {
    QString Version;       // the application data's version text
    QString BenutzerName;  // the program user
    QString MySQLUserName; // the database login
    QDate ProgramDate;     // modification date of the program file
    QString SystemLocale;  // the machine's default locale
    QString UserLocale;    // the user's locale

    // Version, date and locales of the running program; the two user names are left for the caller.
    static TAboutBoxInfo OfRunningProgram();
};

class TAboutBox : public TModalDialog {
    Q_OBJECT

public:
    TAboutBox(QWidget* owner, const TAboutBoxInfo& info);

    static int Execute(QWidget* owner, const TAboutBoxInfo& info);
};
