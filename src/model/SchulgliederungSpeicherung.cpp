#include "model/SchulgliederungSpeicherung.h"

#include "model/Belegung.h"
#include "model/Kurs.h"
#include "model/KursBelegungRef.h"
#include "model/KursBelegungRefListe.h"
#include "model/KursBelegungRoutinen.h"
#include "model/KurseListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <functional>
#include <utility>
#include <vector>

namespace {

// One enrolment change of one course: its mark, what the office reads about it, and the statement.
struct TBelegungsSchritt {
    TKurs* Kurs;
    bool TKurs::*Marke;
    QString Was;
    std::function<void(const TKurs&, const TSqlConnectionParams&)> Schreiben;
};

// What a branch's save makes stale elsewhere in its school year, gathered in one walk before the save: the
// enrolment objects of the enrolments of courses marked for deletion, and the other objects of each changed
// course (by identifier).
struct TKursSpeicherSammlung {
    std::vector<TBelegung*> Belegungen;
    std::vector<std::pair<TKurs*, TKurs*>> GleicheKurse; // the branch's course, another object of it
};

TKursSpeicherSammlung KursObjekteSammeln(TSchulgliederung& gliederung) {
    TKursSpeicherSammlung sammlung;
    TSchuljahr* jahr = gliederung.GetSchuljahr();
    if (!jahr)
        return sammlung;
    QSet<qint64> belegungen;
    QHash<qint64, TKurs*> geaendert;
    for (TKurs* kurs : *gliederung.Kurse()) {
        if (kurs->ObjectState() == posDelete)
            for (TKursBelegungRef* ref : *kurs->BelegungsReferenzen())
                belegungen.insert(ref->OID().AsInteger());
        if (kurs->ObjectState() == posUpdate)
            geaendert.insert(kurs->OID().AsInteger(), kurs);
    }
    if (belegungen.isEmpty() && geaendert.isEmpty())
        return sammlung;
    // One walk over the year: an enrolment of a deleted course's references, or an object of a changed course.
    FindInHierarchy(*jahr, [&](const TtiObject* objekt) {
        const qint64 id = objekt->OID().AsInteger();
        if (qobject_cast<const TBelegung*>(objekt) && belegungen.contains(id)) {
            sammlung.Belegungen.push_back(const_cast<TBelegung*>(static_cast<const TBelegung*>(objekt)));
        } else if (auto* kurs = qobject_cast<const TKurs*>(objekt)) {
            TKurs* eigener = geaendert.value(id);
            if (eigener && eigener != kurs)
                sammlung.GleicheKurse.emplace_back(eigener, const_cast<TKurs*>(kurs));
        }
        return false;
    });
    // The open courses other branches list are not theirs, so the walk does not reach them.
    if (!geaendert.isEmpty())
        for (int i = 0; i < jahr->Schulgliederungen()->Count(); ++i) {
            auto* andere = static_cast<TSchulgliederung*>(jahr->Schulgliederungen()->Items(i));
            for (TKurs* kurs : *andere->Kurse()) {
                TKurs* eigener = geaendert.value(kurs->OID().AsInteger());
                if (eigener && eigener != kurs && !kurs->GetSchulgliederung())
                    sammlung.GleicheKurse.emplace_back(eigener, kurs);
            }
        }
    return sammlung;
}

// After the save: the enrolment objects are gone, the other course objects take the saved values and keep their
// owners.
void KursObjekteAbgleichen(const TKursSpeicherSammlung& sammlung) {
    for (TBelegung* belegung : sammlung.Belegungen)
        belegung->AlsGeloeschtMarkieren();
    for (auto [kurs, gleich] : sammlung.GleicheKurse) {
        TtiObject* owner = gleich->Owner();
        gleich->Assign(*kurs);
        gleich->SetOwner(owner);
    }
}

QString KursName(const TKurs& kurs) {
    return QStringLiteral("\"%1\"").arg(kurs.Bezeichnung());
}

} // namespace

TSchulgliederungSpeicherung::TSchulgliederungSpeicherung(TSchulgliederung& gliederung,
                                                         TDirectConnectionSource verbindung)
    : FGliederung(gliederung), FVerbindung(std::move(verbindung)) {}

bool TSchulgliederungSpeicherung::HatOffeneSchritte(const TSchulgliederung& gliederung) {
    for (const TKurs* kurs : *gliederung.Kurse())
        if (kurs->FBelUpdate || kurs->fNiveauInBelegungen || kurs->fFremdsprachentypInBelegungen)
            return true;
    return false;
}

TSpeicherErgebnis TSchulgliederungSpeicherung::Ausfuehren() {
    // Once saved, a changed course is clean: its foreign-language type is marked now so that it is not forgotten.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->ObjectState() == posUpdate)
            kurs->fFremdsprachentypInBelegungen = true;
    const TKursSpeicherSammlung sammlung = KursObjekteSammeln(FGliederung);
    FGliederung.Save();

    TSpeicherErgebnis ergebnis;
    ergebnis.Gespeichert(QStringLiteral("Schulgliederung \"%1\"").arg(FGliederung.Caption()));
    BelegungenSchreiben(ergebnis);
    // The other objects of the courses take what the branch's courses hold now, marks left included.
    KursObjekteAbgleichen(sammlung);
    return ergebnis;
}

void TSchulgliederungSpeicherung::BelegungenSchreiben(TSpeicherErgebnis& ergebnis) {
    std::vector<TBelegungsSchritt> schritte;
    // The half-years of every course first, then the levels, then the types, as the courses stand in the list.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->FBelUpdate)
            schritte.push_back({kurs, &TKurs::FBelUpdate,
                                QStringLiteral("Halbjahre des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                                KursZeitraumInBelegungenSetzen});
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->fNiveauInBelegungen)
            schritte.push_back({kurs, &TKurs::fNiveauInBelegungen,
                                QStringLiteral("Niveau des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                                KursNiveauInBelegungenSetzen});
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->fFremdsprachentypInBelegungen)
            schritte.push_back(
                {kurs, &TKurs::fFremdsprachentypInBelegungen,
                 QStringLiteral("Fremdsprachentyp des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                 KursFremdsprachentypInBelegungenSetzen});
    for (size_t i = 0; i < schritte.size(); ++i) {
        const TBelegungsSchritt& schritt = schritte[i];
        try {
            schritt.Schreiben(*schritt.Kurs, FVerbindung());
        } catch (const std::exception& e) {
            ergebnis.Fehlgeschlagen(schritt.Was, e);
            for (size_t k = i + 1; k < schritte.size(); ++k)
                ergebnis.NichtGespeichert(schritte[k].Was);
            return;
        }
        schritt.Kurs->*schritt.Marke = false;
        ergebnis.Gespeichert(schritt.Was);
    }
}
