/*
 * Keeps the main and second residence marks of an address list in order while addresses are added,
 * removed or toggled. Nothing is stored here: the static methods work on the list and address
 * passed in, and deleted addresses stay in the list but are passed over. Entfernen and
 * ZweitwohnsitzUmschalten fall back on HauptwohnsitzSicherstellen when the main mark has lost its
 * holder. OrtGewaehlt stores the identifier of the last chosen place as text, the form in which
 * Hinzufuegen takes one.
 */
#include "model/WohnsitzRegeln.h"

#include "model/AdressenListe.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"

int TWohnsitzRegeln::AnzahlNichtGeloescht(const TAdressenListe& adressen) {
    int anzahl = 0;
    for (TAdresse* adresse : adressen)
        if (!adresse->Deleted())
            ++anzahl;
    return anzahl;
}

bool TWohnsitzRegeln::HatHauptwohnsitz(const TAdressenListe& adressen) {
    for (TAdresse* adresse : adressen)
        if (!adresse->Deleted() && adresse->Hauptwohnsitz())
            return true;
    return false;
}

TAdresse& TWohnsitzRegeln::Hinzufuegen(TAdressenListe& adressen, const QString& letzterWohnort, TOrteListe* orte) {
    std::unique_ptr<TAdresse> neu = TtiObject::CreateNew<TAdresse>();
    if (!letzterWohnort.isEmpty() && orte) {
        // An option that names no stored place leaves the address without one.
        try {
            bool ok = false;
            const qint64 id = letzterWohnort.trimmed().toLongLong(&ok);
            if (ok)
                neu->SetOrt(orte->Find(TOID(id)));
        } catch (...) {
        }
    }
    // Asked before the new address joins the list, so only the addresses already there count.
    if (HatHauptwohnsitz(adressen))
        neu->SetWohnsitzNr(0);
    // Taken before the move: neu is null afterwards, while the object itself lives on under the
    // list's ownership.
    TAdresse& adresse = *neu;
    adressen.Add(std::move(neu));
    return adresse;
}

void TWohnsitzRegeln::Entfernen(TAdressenListe& adressen, TAdresse& adresse) {
    // Read before the deletion; HauptwohnsitzSicherstellen skips deleted addresses, so the removed
    // one cannot get the mark back.
    const bool warHaupt = adresse.Hauptwohnsitz();
    adresse.SetDeleted(true);
    if (warHaupt)
        HauptwohnsitzSicherstellen(adressen);
}

void TWohnsitzRegeln::HauptwohnsitzUmschalten(TAdressenListe& adressen, TAdresse& adresse) {
    // The state before the toggle decides what the former main residence gets below: the second
    // mark in exchange, or none.
    const bool warZweit = adresse.Zweitwohnsitz();
    adresse.SetHauptwohnsitz(!adresse.Hauptwohnsitz());
    if (!adresse.Hauptwohnsitz())
        return;
    for (TAdresse* andere : adressen) {
        if (andere->OID() == adresse.OID() || andere->Deleted() || !andere->Hauptwohnsitz())
            continue;
        if (warZweit)
            andere->SetZweitwohnsitz(true);
        else
            andere->SetHauptwohnsitz(false);
    }
}

void TWohnsitzRegeln::ZweitwohnsitzUmschalten(TAdressenListe& adressen, TAdresse& adresse) {
    if (AnzahlNichtGeloescht(adressen) <= 1)
        return;
    const bool warHaupt = adresse.Hauptwohnsitz();
    adresse.SetZweitwohnsitz(!adresse.Zweitwohnsitz());
    bool andereWurdeHaupt = false;
    if (adresse.Zweitwohnsitz()) {
        for (TAdresse* andere : adressen) {
            if (andere->OID() == adresse.OID() || andere->Deleted() || !andere->Zweitwohnsitz())
                continue;
            // With A as main and B as second residence, toggling A makes B the main one and sets
            // the flag. With B unmarked the flag stays false, and the search at the end gives B
            // the main mark.
            if (warHaupt) {
                andere->SetHauptwohnsitz(true);
                andereWurdeHaupt = true;
            } else {
                andere->SetZweitwohnsitz(false);
            }
        }
    }
    if (warHaupt && !andereWurdeHaupt)
        HauptwohnsitzSicherstellen(adressen);
}

void TWohnsitzRegeln::HauptwohnsitzSicherstellen(TAdressenListe& adressen) {
    TAdresse* ersteOhne = nullptr;
    TAdresse* ersteZweit = nullptr;
    for (TAdresse* adresse : adressen) {
        if (adresse->Deleted())
            continue;
        if (adresse->Hauptwohnsitz())
            return;
        if (adresse->Zweitwohnsitz()) {
            if (!ersteZweit)
                ersteZweit = adresse;
        } else if (!ersteOhne) {
            ersteOhne = adresse;
        }
    }
    // With A as second residence, B and C unmarked and no main one, B gets the mark; with A alone
    // in the list, A does.
    if (TAdresse* neu = ersteOhne ? ersteOhne : ersteZweit)
        neu->SetHauptwohnsitz(true);
}

TWohnsitzRegeln::TPopupZustand TWohnsitzRegeln::PopupZustand(const TAdressenListe& adressen,
                                                            const TAdresse* fokussiert) {
    TPopupZustand zustand;
    if (!fokussiert || fokussiert->Deleted())
        return zustand;
    zustand.HauptwohnsitzEnabled = !fokussiert->Hauptwohnsitz();
    zustand.HauptwohnsitzChecked = fokussiert->Hauptwohnsitz();
    zustand.ZweitwohnsitzChecked = fokussiert->Zweitwohnsitz();
    zustand.ZweitwohnsitzEnabled = fokussiert->Zweitwohnsitz() || AnzahlNichtGeloescht(adressen) > 1;
    zustand.EntfernenEnabled = true;
    return zustand;
}

bool TWohnsitzRegeln::OrtGewaehlt(TAdresse& adresse, TOrt& ort, TOptions& optionen) {
    adresse.SetOrt(&ort);
    const QString id = ort.OID().AsString();
    // Picking the same place again ends here: the address has it already, and the options are not
    // written.
    if (id == optionen.LetzterWohnort())
        return false;
    optionen.SetLetzterWohnort(id);
    optionen.Write();
    return true;
}
