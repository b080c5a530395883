#pragma once
// The rules of the program-user accounts editor, apart from its grid: which users the logged-in user sees and
// which roles he may assign (one rule on role and rights), the checks of the cells, and the order of the roles.
//
// Rule: only an administrator (role 1 with rights 1 and 2) sees users of role 1 and may assign "Administrator".
// Every other user with right 2 sees no user of role 1 or 2, except, as a role-2 user, his own row.
// "Sub-Administrator" is offered to roles 1 and 2.
#include <QtCore/QString>
#include <QtCore/QStringList>

struct TBenutzerEditRechte {
    int rolle = 0; // the logged-in user's role
    bool recht1 = false;
    bool recht2 = false;

    bool Administrator() const { return rolle == 1 && recht1 && recht2; }
};

bool BenutzerSichtbar(const TBenutzerEditRechte& angemeldet, int zeilenRolle, bool eigeneZeile);
// The role choices of the "Rolle" column, in order.
QStringList RollenAuswahl(const TBenutzerEditRechte& angemeldet);
// The role's caption in the grid: its name for 1 to 5, else "<Keine>".
QString RollenText(int rolle);
// The role identifier of a choice's name; 0 for another text.
int RolleFuerName(const QString& name);
// The sort weight of a role name (names not in the table 0; an empty cell weighs as "Leser").
int RollenGewicht(const QString& name);

// The refusal text of a cell value, empty when it is accepted.
QString PruefeName(const QString& name);
QString PruefePasswort(const QString& passwort);
QString PruefeRolle(const QString& rolle);
// The built-in administrator account, whose name and role stay.
bool IstAdminKonto(const QString& name);
