/*
 * Holds a guardian's own attributes and builds the texts that show it beside its pupils. The
 * setters mark the object dirty even when the value is unchanged. The two text methods load the
 * pupil list or the addresses on first need, so a call may reach the database, whereas
 * ExistsSchuelerExceptOf queries it each time.
 */
#include "model/Verantwortlicher.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"

#include "base/Exception.h"
#include "model/VerantwortlicherElternschaftRef.h"
#include "model/VerantwortlicherSchuelerRef.h"

#include <QtCore/QStringList>

TVerantwortlicher::TVerantwortlicher()
    : FElternschaftsReferenzen(MakeOwned<TVerantwortlicherElternschaftRefListe>()),
      FSchuelerReferenzen(MakeOwned<TVerantwortlicherSchuelerRefListe>()) {
    InitGeschlecht(gWeiblich);
}

TVerantwortlicher::~TVerantwortlicher() = default;

void TVerantwortlicher::SetErziehungsberechtigt(bool value) {
    FErziehungsberechtigt = value;
    SetDirty(true);
}

void TVerantwortlicher::SetUmgangsberechtigt(bool value) {
    FUmgangsberechtigt = value;
    SetDirty(true);
}

void TVerantwortlicher::SetArt(int value) {
    // Checked before anything is assigned, so a value such as 17 leaves the dirty flag untouched
    // as well. The cast below relies on this check.
    if (value < vaMutter || value > vaGastVater)
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für die Art von Verantwortlichen.")
                .arg(value));
    FArt = static_cast<TVerantwortlichenArt>(value);
    SetDirty(true);
}

bool TVerantwortlicher::ExistsSchuelerExceptOf(const TPerson* schueler) {
    // A local list keeps the answer independent of FSchuelerReferenzen, which may have been read
    // earlier, and leaves that list unchanged.
    TVerantwortlicherSchuelerRefListe liste;
    // Set before the read, because nothing else tells the fresh list which guardian it belongs to.
    liste.SetOwner(this);
    liste.Read();
    if (liste.Count() == 0)
        return false;
    // A single row naming the given pupil means no other. With two rows at least one is another
    // pupil's, and with nullptr a single row is enough for true.
    if (liste.Count() == 1 && schueler && liste.Items(0)->OID() == schueler->OID())
        return false;
    return true;
}

QString TVerantwortlicher::CaptionMitSchueler() {
    ReadIfEmpty(*FSchuelerReferenzen);
    QString text;
    for (const TVerantwortlicherSchuelerRef* schueler : *FSchuelerReferenzen) {
        // A zero date stands for no leaving date; a date still in the future also leaves the pupil
        // out.
        if (schueler->Abgangsdatum() > TDateTime(0.0))
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('/');
        if (schueler->Nachname() != Nachname())
            text += schueler->Nachname() + QStringLiteral(", ");
        text += schueler->Rufname();
    }
    // Avoids empty brackets when there are no pupils or all have left.
    if (text.isEmpty())
        return Caption();
    return Caption() + QStringLiteral(" (") + text + QLatin1Char(')');
}

void TVerantwortlicher::AssignClassProps(const TtiObject& source) {
    TPerson::AssignClassProps(source);
    // A source of another class contributes only its person part.
    auto* other = qobject_cast<const TVerantwortlicher*>(&source);
    if (!other)
        return;
    FElternschaftsReferenzen->Assign(*other->FElternschaftsReferenzen);
    FSchuelerReferenzen->Assign(*other->FSchuelerReferenzen);
}

QString TVerantwortlicher::ZeilenText(TPerson& schueler) {
    TVerantwortlicher& v = *this;
    // "Schmidt, Claudia (Mutter), Hauptstr. 1, 12345 Ort": the name's parts that are given, the kind, and an address
    // only when it is not the pupil's.
    QStringList namen;
    // Blank parts drop out, so "Schmidt", "Claudia" and three empty texts give "Schmidt, Claudia"
    // without trailing commas.
    for (const QString& teil : {v.Nachname(), v.Rufname(), v.Namenszusatz(), v.AdelsTitel(), v.AkadTitel()})
        if (!teil.trimmed().isEmpty())
            namen << teil.trimmed();
    QString text = namen.join(QStringLiteral(", "));
    text += QStringLiteral(" (") + VerantwortlichenArtCaption(v.Art()) + QLatin1Char(')');
    // An unread list also looks empty; only its state tells it from one read without result, which
    // needs no address text.
    if (!v.Adressen()->IsEmpty() || v.Adressen()->ObjectState() == posEmpty) {
        for (TAdressenListe* liste : {v.Adressen(), schueler.Adressen()})
            ReadIfEmpty(*liste);
        const TAdresse* eigene = v.Adressen()->First();
        const TAdresse* seine = schueler.Adressen()->First();
        if (eigene && seine) {
            const TOrt* ort = eigene->Ort();
            const TOrt* seinOrt = seine->Ort();
            // A missing place on either side counts as different. "Hauptstr. 1" and "hauptstr. 1"
            // with the same postcode are equal, but "Hauptstraße 1" is not.
            const bool gleich = seinOrt && ort && ort->PLZ().compare(seinOrt->PLZ(), Qt::CaseInsensitive) == 0 &&
                                eigene->Strasse().compare(seine->Strasse(), Qt::CaseInsensitive) == 0;
            // One arg call fills all the places in a single pass, so a percent sign in a street is
            // not replaced again.
            if (!gleich)
                text += ort ? QStringLiteral(", %1, %2 %3").arg(eigene->Strasse(), ort->PLZ(), ort->Name())
                            : QStringLiteral(", %1").arg(eigene->Strasse());
        }
    }
    return text.trimmed();
}
