/*
 * Decides which account rows and role choices the logged-in user gets, and whether a cell's text
 * is accepted, in functions that keep no state. Roles are numbers from 1 to 5 here and names in
 * the grid; Rollennamen links the two in both directions. The checks return a refusal text, so an
 * empty string means accepted.
 */
#include "model/BenutzerEditRegeln.h"

#include "base/TextEncryption.h"
#include "model/ModelHelpers.h"

bool BenutzerSichtbar(const TBenutzerEditRechte& angemeldet, int zeilenRolle, bool eigeneZeile) {
    if (angemeldet.Administrator())
        return true;
    // An administrator has already returned above, so a role 1 user who lacks right 1 or 2 does
    // not see even his own row.
    if (zeilenRolle == 1)
        return false;
    if (zeilenRolle == 2)
        return eigeneZeile && angemeldet.rolle == 2;
    return true;
}

QStringList RollenAuswahl(const TBenutzerEditRechte& angemeldet) {
    QStringList result;
    if (angemeldet.Administrator())
        result << Rollennamen(1);
    if (angemeldet.rolle == 1 || angemeldet.rolle == 2)
        result << Rollennamen(2);
    result << Rollennamen(5) << Rollennamen(3) << Rollennamen(4);
    return result;
}

QString RollenText(int rolle) {
    return rolle >= 1 && rolle <= 5 ? Rollennamen(rolle) : QStringLiteral("<Keine>");
}

int RolleFuerName(const QString& name) {
    for (int rolle = 1; rolle <= 5; ++rolle)
        if (name == Rollennamen(rolle))
            return rolle;
    return 0;
}

int RollenGewicht(const QString& name) {
    // Indexed by role number, slot 0 unused. Role 5 weighs 25 and so sorts between role 2 (20) and
    // role 3 (30), the same order in which RollenAuswahl lists them.
    static const int gewichte[] = {0, 10, 20, 30, 40, 25};
    const int rolle = RolleFuerName(name.isEmpty() ? Rollennamen(4) : name);
    return rolle == 0 ? 0 : gewichte[rolle];
}

QString PruefeName(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Der Name darf nicht leer sein.");
    if (name.startsWith(QLatin1String("Admin"), Qt::CaseInsensitive))
        return QStringLiteral("Der Name darf nicht mit Admin beginnen.");
    return QString();
}

QString PruefePasswort(const QString& passwort) {
    if (passwort.isEmpty())
        return QStringLiteral("Feld \"Passwort\" darf nicht leer sein.");
    if (passwort.size() < 4)
        return QStringLiteral("Das Passwort muss mindestens 4 Zeichen lang sein.");
    // Counts the first character: "1111" gives 4 of 4 and is refused, "1112" gives 3 of 4 and goes
    // on. at(0) relies on the empty test above.
    if (passwort.count(passwort.at(0)) == passwort.size())
        return QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein.");
    return UnstorablePasswordMessage(passwort);
}

QString PruefeRolle(const QString& rolle) {
    return rolle.isEmpty() ? QStringLiteral("Feld \"Rolle\" darf nicht leer sein.") : QString();
}

bool IstAdminKonto(const QString& name) {
    return name.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0;
}
