#pragma once
// tBenutzer: a program user (not a database account). The password is held in clear text while the program runs
// and stored encrypted; the repeated password is what the user administration typed a second time, and every read
// sets it to the password, so that an unchanged user is valid. The user's rights are a list the user owns, read on
// demand by the role stored in the user's row; a change of the role empties that list so that it is read again.
//
// A user is a framework list (which never holds items) and so reads and saves through "BenutzerTask_Read" and
// "BenutzerTask_Write" without the write right.
#include "base/DateTime.h"
#include "model/BaseBenutzerList.h"
#include "opf/Oid.h"

#include <memory>

class tRechteListe;
class tRolle;
Q_MOC_INCLUDE("model/Rolle.h")

class tBenutzer : public TBaseBenutzerList {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Passwort READ Passwort WRITE SetPasswort)
    Q_PROPERTY(TDateTime LastLogin READ LastLogin WRITE SetLastLogin)
    Q_PROPERTY(tRolle* Rolle READ Rolle WRITE SetRolle STORED false)

public:
    // Empty name and passwords, LastLogin 0, no role, an empty rights list owned by the user.
    Q_INVOKABLE tBenutzer();
    ~tBenutzer() override;

    QString Name() const { return fName; }
    void SetName(const QString& value);
    QString Passwort() const { return fPasswort; }
    void SetPasswort(const QString& value);
    TDateTime LastLogin() const { return fLastLogin; }
    void SetLastLogin(TDateTime value);
    // The entry of the application data's role list with the stored identifier; nullptr when there is none or the
    // lookup fails.
    tRolle* Rolle() const;
    // Stores the role's identifier (null for nullptr), marks the user dirty and empties the rights list.
    void SetRolle(tRolle* value);

    const TOID& RolleOID() const { return fRolleOID; }
    void SetRolleOID(const TOID& value) { fRolleOID = value; }
    QString PasswortWdh() const { return fPasswortWdh; }
    void SetPasswortWdh(const QString& value) { fPasswortWdh = value; }
    tRechteListe* Rechte() const { return fRechte.get(); }

    QString Caption() const override { return fName; }
    // A user is a list only in form: marking it deleted marks the user itself (posDelete; posDeleted when it was
    // never stored), not its items as a list would. Its rights list is left alone.
    void SetDeleted(bool value) override;
    // True when the name holds nothing but blanks.
    bool IsEmpty() const;
    // Appends to errors (not emptied first): unless marked for deletion an empty name; whatever the state an empty
    // password and a repeated password that differs (both without leading and trailing blanks). True when errors
    // then holds none.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<tBenutzer> Clone() const { return CloneAs<tBenutzer>(); }

protected:
    // The repeated password, the role identifier and a copy of each right.
    void AssignClassProps(const TtiObject& source) override;

private:
    QString fName;
    QString fPasswort;
    QString fPasswortWdh;
    TDateTime fLastLogin;
    TOID fRolleOID;
    std::unique_ptr<tRechteListe> fRechte;
};
