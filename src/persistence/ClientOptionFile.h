#pragma once
// The account for the server's client programs (mariadb-admin, mariadb-dump, mariadb, mariadb-install-db) never
// goes on their command line, where every user of the machine can read it: it is written into an option file in
// a private temporary folder (0700, TPrivaterOrdner: listed, so the next start wipes what a killed run left), the
// file itself 0600, named by "--defaults-extra-file=" as the program's first argument, and wiped (overwritten,
// then removed) when the object goes, also after a failure.
#include "base/Exception.h"
#include "persistence/FileUtils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class EClientOptionFileError : public Exception {
public:
    using Exception::Exception;
};

class TClientOptionFile {
public:
    // A [client] section with the user name and the password. Raises EClientOptionFileError when the file cannot
    // be written.
    TClientOptionFile(const QString& userName, const QString& password);
    ~TClientOptionFile();
    TClientOptionFile(const TClientOptionFile&) = delete;
    TClientOptionFile& operator=(const TClientOptionFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // "--defaults-extra-file=<file>": an argument of its own, so the path needs no quotes.
    QString Argument() const;

    // A value in double quotes with the option-file escapes, so that quotes, "#", ";", backslashes, blanks and
    // line breaks in a password reach the program unchanged.
    static QString QuoteValue(const QString& value);

private:
    std::unique_ptr<TPrivaterOrdner> FDir;
    QString FFileName;
};

// The server's program of that name: "bin/<name>" in `folder` when the folder holds an installation of its own,
// else the first of `names` found on the search path or in the system's program folders (/usr/sbin ...). Empty
// when there is none.
QString FindServerProgram(const QStringList& names, const QString& folder = QString());

// "--host=", "--port=" and "--protocol=TCP" for a client program: the port counts also for "localhost" (which
// the client would otherwise take for the default Unix socket) and an empty server name means this machine.
QStringList ClientConnectionArguments(const QString& server, int port);
