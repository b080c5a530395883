/*
 * Supplies the list's caption and turns a surname into a short-name proposal through
 * GetUniqueKuerzel.
 */
#include "model/LehrerListe.h"

#include "model/LehrerRoutinen.h"

TLehrerListe::TLehrerListe() = default;

TLehrerListe::~TLehrerListe() = default;

QString TLehrerListe::Caption() const {
    return QStringLiteral("Lehrer && Mitarbeiter");
}

QString TLehrerListe::GetGeneratedUniqueKuerzel(const TLehrer* ALehrer, IUserInteraction& ui) const {
    if (!ALehrer)
        return QString();
    const QString basis = ALehrer->Nachname().left(2);
    if (basis.isEmpty())
        return QString();
    // Required by the call but dropped afterwards: the caller does not learn that a deleted
    // teacher holds the name.
    int geloeschterInhaber = -1;
    QString vorschlag;
    GetUniqueKuerzel(ALehrer->OID().IsNull() ? -1 : int(ALehrer->OID().AsInteger()), basis, geloeschterInhaber,
                     vorschlag, ui);
    return vorschlag;
}
