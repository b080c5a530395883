/*
 * Matches the texts of an import against the items of a catalogue list and returns the first hit,
 * or nullptr when nothing fits and nothing is created. The overloads share one path: search the
 * list, let Anlegen decide about a miss, fill a new entry, and pass it to Hinzufuegen, which adds
 * and saves it. The lists are searched as they are handed in, without being read here, so the
 * caller has to load them beforehand.
 */
#include "model/ListFinder.h"

#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "model/Bezeichnung.h"
#include "model/BezeichnungenListe.h"
#include "model/KennzahlBezeichnung.h"
#include "model/KennzahlBezeichnungenListe.h"
#include "model/Konfession.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/OrteListe.h"
#include "model/SchulformenListe.h"
#include "opf/OPFManager.h"

namespace {

// With ignoreCase false the texts must be identical, spaces included; neither text is trimmed
// here.
bool Gleich(const QString& a, const QString& b, bool ignoreCase) {
    return ignoreCase ? AnsiSameText(a, b) : a == b;
}

// "TKonfessionenListe" -> "Konfessionen".
QString ListenTyp(const TtiObject& liste) {
    QString name = liste.ClassName().mid(1);
    const qsizetype at = name.indexOf(QStringLiteral("List"));
    return at >= 0 ? name.left(at) : name;
}

// Whether to create after a miss. Only the catalogue variant offers No to all.
bool Anlegen(TNotFoundOptions options, bool mitNeinZuAlle, const QString& frage, IUserInteraction& ui) {
    switch (options) {
    case nfoIgnore:
        return false;
    case nfoCreate:
        return true;
    case nfoAskUser:
        return ui.Ask(QString(), frage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes;
    case nfoAskWithNoToAll: {
        // The callers that pass false get this option treated as a No, without a question being
        // shown.
        if (!mitNeinZuAlle)
            return false;
        const TUserAnswer antwort =
            ui.Ask(QString(), frage, TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::NoToAll, TUserAnswer::Yes);
        // Raised before an entry is built, so the list is unchanged when the exception reaches the
        // importing caller.
        if (antwort == TUserAnswer::NoToAll)
            throw EDontAskAgain();
        return antwort == TUserAnswer::Yes;
    }
    }
    return false;
}

// The plain pointer is taken first because the move empties `eintrag`. The list owns the entry
// from then on, and the caller receives only a reference to it that must not be deleted.
template <class T> T* Hinzufuegen(std::unique_ptr<T> eintrag, TtiObjectList& liste) {
    T* result = eintrag.get();
    liste.Add(std::unique_ptr<TtiObject>(std::move(eintrag)));
    liste.Save();
    return result;
}

QString FrageBezeichnung(const QString& was, const QString& bezeichnung) {
    // Both texts are inserted by one arg call, so a designation that itself contains "%2" is shown
    // as it is and not replaced again.
    return QStringLiteral("Der folgende %1 kann nicht zugeordnet werden:\r   Bezeichnung:    %2\rSoll der Eintrag "
                          "angelegt werden?")
        .arg(was, bezeichnung);
}

} // namespace

TBezeichnung* TListFinder::Find(const QString& kennzahl, const QString& bezeichnung, TNotFoundOptions options,
                                bool ignoreCase, TBezeichnungenListe& liste, IUserInteraction& ui) {
    if (kennzahl.isEmpty() && bezeichnung.isEmpty())
        return nullptr;
    auto* kennzahlListe = qobject_cast<TKennzahlBezeichnungenListe*>(&liste);
    // A hit by code wins even if the designation differs: code "7" with a misspelt text still
    // returns the entry coded "7". A code that is not found falls through to the comparison of
    // designations.
    if (kennzahlListe && !kennzahl.isEmpty())
        if (TKennzahlBezeichnung* eintrag = kennzahlListe->FindByKennzahl(kennzahl, ignoreCase))
            return eintrag;
    for (TtiObject* item : liste) {
        auto* eintrag = static_cast<TBezeichnung*>(item);
        if (Gleich(eintrag->Bezeichnung(), bezeichnung, ignoreCase))
            return eintrag;
    }
    // Without a code the search ends here, even under nfoCreate, and the user is not asked.
    if (kennzahl.isEmpty())
        return nullptr;
    const QString frage = QStringLiteral("Der folgende Listeneintrag kann nicht zugeordnet werden:\r   Typ:         "
                                         "%1\r   Kennzahl:    %2\r   Bezeichnung: %3\rSoll der Eintrag angelegt "
                                         "werden?")
                              .arg(ListenTyp(liste), kennzahl, bezeichnung);
    if (!Anlegen(options, true, frage, ui))
        return nullptr;
    // The list's item class decides which type is built, so each catalogue gets entries of its own
    // kind. newInstance yields nullptr when the class has no invokable constructor; the cast then
    // gives nullptr too, and deleting a null pointer does nothing.
    QObject* instanz = liste.GetItemClass()->newInstance();
    auto* eintrag = qobject_cast<TBezeichnung*>(instanz);
    if (!eintrag) {
        delete instanz;
        return nullptr;
    }
    std::unique_ptr<TBezeichnung> owned(eintrag);
    // newInstance only runs the constructor, so the identifier and the create state are set here;
    // the other overloads obtain their entry from CreateNew.
    owned->OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
    owned->SetObjectState(posCreate);
    owned->SetBezeichnung(bezeichnung);
    if (auto* mitKennzahl = qobject_cast<TKennzahlBezeichnung*>(owned.get()))
        mitKennzahl->SetKennzahl(kennzahl);
    return Hinzufuegen(std::move(owned), liste);
}

TBezeichnung* TListFinder::FindCodeText(const QString& code, const QString& text, TBezeichnungenListe& liste,
                                        TNotFoundOptions options, bool ignoreCase, IUserInteraction& ui) {
    const bool konfession = qobject_cast<TKonfessionenListe*>(&liste) != nullptr;
    // The comparison is exact whatever ignoreCase says: "a" is passed on unchanged. Since the
    // replaced code goes into Find, an entry created for "A" is stored with "5".
    const QString kennzahl = konfession && code == QLatin1String("A") ? QStringLiteral("5") : code;
    return Find(kennzahl, text, options, ignoreCase, liste, ui);
}

// The short name takes no part in the search and is only written into a new entry. A known
// designation with a different code is a miss and can lead to a second entry of the same
// designation.
TSchulform* TListFinder::Find(const QString& bezeichnung, int kennzahl, const QString& kuerzel,
                              TSchulformenListe& liste, TNotFoundOptions options, bool ignoreCase,
                              IUserInteraction& ui) {
    for (TSchulform* schulform : liste)
        if (Gleich(schulform->Bezeichnung(), bezeichnung, ignoreCase) && schulform->Kennzahl() == kennzahl)
            return schulform;
    if (!Anlegen(options, false, FrageBezeichnung(QStringLiteral("Schulform"), bezeichnung), ui))
        return nullptr;
    auto neu = TtiObject::CreateNew<TSchulform>();
    neu->SetBezeichnung(bezeichnung);
    neu->SetKennzahl(kennzahl);
    neu->SetKuerzel(kuerzel);
    return Hinzufuegen(std::move(neu), liste);
}

TLehrmittelausleihe* TListFinder::Find(const QString& bezeichnung, TLehrmittelausleihenListe& liste,
                                       TNotFoundOptions options, bool ignoreCase, IUserInteraction& ui) {
    for (TLehrmittelausleihe* art : liste)
        if (Gleich(art->Bezeichnung(), bezeichnung, ignoreCase))
            return art;
    if (!Anlegen(options, false, FrageBezeichnung(QStringLiteral("Lehrmittelausleiheart"), bezeichnung), ui))
        return nullptr;
    auto neu = TtiObject::CreateNew<TLehrmittelausleihe>();
    neu->SetBezeichnung(bezeichnung);
    // Only the designation is set; percentage and lending keep the values the constructor gave
    // them.
    return Hinzufuegen(std::move(neu), liste);
}

// ignoreCase does not extend to the postcode. All four fields must agree, so the same postcode and
// name with the town parts "Nord" and "Süd" are two different entries.
TOrt* TListFinder::Find(const QString& plz, const QString& name, TNotFoundOptions options, bool ignoreCase,
                        TOrteListe& liste, const QString& landkreis, const QString& ortsteil, IUserInteraction& ui) {
    for (TOrt* ort : liste)
        if (ort->PLZ() == plz && Gleich(ort->Ortsteil(), ortsteil, ignoreCase) &&
            Gleich(ort->Name(), name, ignoreCase) && Gleich(ort->Landkreis(), landkreis, ignoreCase))
            return ort;
    const QString frage = QStringLiteral("Der folgende Ortseintrag kann nicht zugeordnet werden:\r\r   PLZ:\t\t%1\r   "
                                         "Name:\t%2\r   Ortsteil:\t%3\r   Landkreis:\t%4\r\rSoll der Eintrag angelegt "
                                         "werden?")
                              .arg(plz, name, ortsteil, landkreis);
    if (!Anlegen(options, false, frage, ui))
        return nullptr;
    auto neu = TtiObject::CreateNew<TOrt>();
    neu->SetName(name);
    neu->SetPLZ(plz);
    neu->SetLandkreis(landkreis);
    neu->SetOrtsteil(ortsteil);
    return Hinzufuegen(std::move(neu), liste);
}
