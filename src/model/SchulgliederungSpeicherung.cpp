/*
 * Saves a branch and then carries the effects of that save into enrolments, the parent bodies of
 * groups, other branches and further in-memory objects of the same courses. Ausfuehren sets the
 * order: Vorbereiten and KursObjekteSammeln run first, because they read object states that the
 * save resets. After the save, three builders turn the marks on courses and parent-body members
 * into TSchritt closures, which run in turn until one throws. The marks live on those objects and
 * not in this class, so a later run picks up what an earlier one left. The closures hold plain
 * pointers, so the branch's lists must keep their objects until the run ends.
 */
#include "model/SchulgliederungSpeicherung.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Belegung.h"
#include "model/EinsatzIn.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStunden.h"
#include "model/FachStundenListe.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/Kurs.h"
#include "model/KursBelegungRef.h"
#include "model/KursBelegungRefListe.h"
#include "model/KursBelegungRoutinen.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What a branch's save makes stale elsewhere in its school year, gathered in one walk before the save: the
// enrolment objects of the enrolments of courses marked for deletion, and the other objects of each changed
// course (by identifier).
struct TKursSpeicherSammlung {
    // Not owned. One enrolment can appear here several times, once for each object of it that the
    // walk meets.
    std::vector<TBelegung*> Belegungen;
    std::vector<std::pair<TKurs*, TKurs*>> GleicheKurse; // the branch's course, another object of it
};

// Has to run before the save, while posDelete and posUpdate still tell the courses apart. The
// pointers it returns are used after the save, so those objects must outlive it.
TKursSpeicherSammlung KursObjekteSammeln(TSchulgliederung& gliederung) {
    TKursSpeicherSammlung sammlung;
    TSchuljahr* jahr = gliederung.GetSchuljahr();
    if (!jahr)
        return sammlung;
    // Identifiers instead of pointers, because the same enrolment or course can be in memory as
    // more than one object.
    QSet<qint64> belegungen;
    QHash<qint64, TKurs*> geaendert;
    for (TKurs* kurs : *gliederung.Kurse()) {
        if (kurs->ObjectState() == posDelete)
            for (TKursBelegungRef* ref : *kurs->BelegungsReferenzen())
                belegungen.insert(ref->OID().AsInteger());
        if (kurs->ObjectState() == posUpdate)
            geaendert.insert(kurs->OID().AsInteger(), kurs);
    }
    // With no deleted course that has enrolments and no changed course, the walk over the whole
    // year is spared.
    if (belegungen.isEmpty() && geaendert.isEmpty())
        return sammlung;
    // One walk over the year: an enrolment of a deleted course's references, or an object of a changed course.
    FindInHierarchy(*jahr, [&](const TtiObject* objekt) {
        const qint64 id = objekt->OID().AsInteger();
        if (qobject_cast<const TBelegung*>(objekt) && belegungen.contains(id)) {
            // The walk hands out const objects, but KursObjekteAbgleichen has to change the ones
            // collected here.
            sammlung.Belegungen.push_back(const_cast<TBelegung*>(static_cast<const TBelegung*>(objekt)));
        } else if (auto* kurs = qobject_cast<const TKurs*>(objekt)) {
            // Null for a course that is not among the changed ones. The branch's own object is
            // left out as well, since it is the source of the values.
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
                // A course with a branch of its own is left to the walk above, which keeps it from
                // being paired twice.
                if (eigener && eigener != kurs && !kurs->GetSchulgliederung())
                    sammlung.GleicheKurse.emplace_back(eigener, kurs);
            }
        }
    return sammlung;
}

// After the save: the enrolment objects are gone, the other course objects take the saved values and keep their
// owners.
void KursObjekteAbgleichen(const TKursSpeicherSammlung& sammlung) {
    // Reached only when the branch's save did not throw, so a failed save leaves these objects as
    // they were.
    for (TBelegung* belegung : sammlung.Belegungen)
        belegung->AlsGeloeschtMarkieren();
    for (auto [kurs, gleich] : sammlung.GleicheKurse) {
        // Read before Assign and put back after it, so that the object stays with its own parent
        // whatever Assign carries over.
        TtiObject* owner = gleich->Owner();
        gleich->Assign(*kurs);
        gleich->SetOwner(owner);
    }
}

// Adds a membership of the teacher in the subject's conference of the branch (its list read when unread) when the
// subject has a conference the teacher does not take part in; says whether it did.
bool MitgliedEintragen(TSchulgliederung& ziel, TLehrer& lehrer, TFach& fach) {
    // Works in memory only: after a true answer the caller still has to save the branch.
    TFachkonferenzteilnahmenListe* liste = ziel.GetFachkonferenzteilnahmen();
    {
        // Both read modes end with this block, so later reads are not affected by them.
        const TLesemodus ohneAdressen(ELesemodus::AdressenKontakte, false);
        const TLesemodus personen(ELesemodus::PersonEditable, true);
        ReadIfEmpty(*liste);
    }
    // Also guards against duplicates: for a second course with the same teacher and subject, the
    // membership added for the first one is found and the answer is false.
    if (!liste->ExistiertUndNimmtNichtTeil(&lehrer, &fach))
        return false;
    std::unique_ptr<TFachkonferenzteilnahme> teilnahme = TBaseObject::CreateNew<TFachkonferenzteilnahme>();
    teilnahme->SetFach(&fach);
    teilnahme->SetPerson(TKonferenzteilnahmenListe::PersonenKopie(lehrer));
    liste->Add(std::move(teilnahme));
    return true;
}

QString KursName(const TKurs& kurs) {
    return QStringLiteral("\"%1\"").arg(kurs.Bezeichnung());
}

} // namespace

// One step after the branch's save: what the office reads about it, and what writes it and clears its mark.
struct TSchulgliederungSpeicherung::TSchritt {
    // Composed when the step is built, so that a step that never runs can still be named in the
    // outcome.
    QString Was;
    // Reports failure by throwing. Clearing the mark is its last act, so an exception on the way
    // leaves the mark set.
    std::function<void()> Schreiben;
};

// Keeps references to the branch and the user interaction, so both must outlive this object.
TSchulgliederungSpeicherung::TSchulgliederungSpeicherung(TSchulgliederung& gliederung, IUserInteraction& user,
                                                         TDirectConnectionSource verbindung)
    : FGliederung(gliederung), FUser(user), FVerbindung(std::move(verbindung)) {}

// Looks at the marks only, not at Dirty: a branch without unsaved changes still answers true when
// a step of an earlier run failed.
bool TSchulgliederungSpeicherung::HatOffeneSchritte(const TSchulgliederung& gliederung) {
    for (const TKurs* kurs : *gliederung.Kurse())
        if (kurs->FBelUpdate || kurs->fNiveauInBelegungen || kurs->fFremdsprachentypInBelegungen ||
            kurs->fLehrerInFachkonferenzen)
            return true;
    for (const TSchulelternschaft* elternschaft : *gliederung.Elternschaften())
        if (elternschaft->fInGruppenelternschaft)
            return true;
    return false;
}

TSpeicherErgebnis TSchulgliederungSpeicherung::Ausfuehren() {
    Vorbereiten();
    const TKursSpeicherSammlung sammlung = KursObjekteSammeln(FGliederung);
    // An exception here leaves Ausfuehren at once, before any step is built.
    FGliederung.Save();

    TSpeicherErgebnis ergebnis;
    ergebnis.Gespeichert(QStringLiteral("Schulgliederung \"%1\"").arg(FGliederung.Caption()));
    // Comes before the steps but cannot stop them, since a standard exception ends inside
    // FachstundeSicherstellen and leaves no trace in the outcome.
    for (auto [lehrer, fach] : FFachstunden)
        FachstundeSicherstellen(*lehrer, *fach);
    // The whole list is built before the first step runs; otherwise a failure could not name the
    // steps behind it.
    std::vector<TSchritt> schritte = Belegungsschritte();
    for (TSchritt& schritt : Elternschaftsschritte())
        schritte.push_back(std::move(schritt));
    for (TSchritt& schritt : Fachkonferenzschritte())
        schritte.push_back(std::move(schritt));
    SchritteAusfuehren(schritte, ergebnis);
    // The other objects of the courses take what the branch's courses hold now, marks left included.
    KursObjekteAbgleichen(sammlung);
    return ergebnis;
}

void TSchulgliederungSpeicherung::Vorbereiten() {
    // Results of the previous run are dropped, while the marks on courses and members are kept on
    // purpose.
    FFachkonferenzErgaenzt = false;
    FFachstunden.clear();
    // When the branch is unchanged, no new parent-body or conference marks are set, but marks left
    // over from earlier still become steps.
    const bool geaendert = FGliederung.Dirty();
    // A member or course deleted since a failed step owes nothing any more.
    for (TSchulelternschaft* e : *FGliederung.Elternschaften())
        if (e->Deleted())
            e->fInGruppenelternschaft = false;
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->Deleted())
            kurs->fLehrerInFachkonferenzen = false;
    // A new member with a group joins that group's parent body once the branch is stored.
    if (geaendert && FGliederung.Elternschaften()->Dirty())
        for (TSchulelternschaft* e : *FGliederung.Elternschaften()) {
            // Only new members qualify. Elternschaftsschritte uses the group and the responsible
            // person without a null check and relies on this test.
            if (e->ObjectState() != posCreate || !e->GruppeID() || !e->Verantwortlicher())
                continue;
            ReadIfIncomplete(*e->GruppeID());
            // The later step reads the group from storage by this identifier, so a group without a
            // positive one gets no mark.
            if (e->GruppeID()->OID().AsInteger() > 0)
                e->fInGruppenelternschaft = true;
        }
    if (geaendert && FGliederung.Kurse()->Dirty())
        for (TKurs* kurs : *FGliederung.Kurse()) {
            if (kurs->ObjectState() != posCreate && kurs->ObjectState() != posUpdate)
                continue;
            TLehrer* lehrer = kurs->GetLehrer();
            TFach* fach = kurs->GetFach();
            if (!lehrer || !fach)
                continue;
            // Saved with the branch.
            if (MitgliedEintragen(FGliederung, *lehrer, *fach))
                FFachkonferenzErgaenzt = true;
            // Set whether or not a membership was added in this branch, because the other branches
            // have conferences of their own.
            if (kurs->OffenerKurs())
                kurs->fLehrerInFachkonferenzen = true;
            // Pairs may repeat: a teacher with two courses in one subject is entered twice, and
            // the second pass finds the hours the first one created.
            FFachstunden.emplace_back(lehrer, fach);
        }
    // Once saved, a changed course is clean: its foreign-language type is marked now so that it is not forgotten.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->ObjectState() == posUpdate)
            kurs->fFremdsprachentypInBelegungen = true;
}

std::vector<TSchulgliederungSpeicherung::TSchritt> TSchulgliederungSpeicherung::Belegungsschritte() {
    std::vector<TSchritt> schritte;
    // The pointer to member lets one lambda serve all three marks; each call pairs a mark with the
    // routine that settles it.
    const auto schritt = [this](TKurs* kurs, bool TKurs::*marke, const QString& was,
                                void (*schreiben)(const TKurs&, const TSqlConnectionParams&)) {
        // Course, mark and routine are captured by value because the closure outlives this call.
        // It also captures this object, which must exist until the steps have run.
        return TSchritt{was, [this, kurs, marke, schreiben] {
                            // The login is asked for when the step runs, once per step, and not
                            // when the list is built.
                            schreiben(*kurs, FVerbindung());
                            kurs->*marke = false;
                        }};
    };
    // The half-years of every course first, then the levels, then the types, as the courses stand in the list.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->FBelUpdate)
            schritte.push_back(schritt(kurs, &TKurs::FBelUpdate,
                                       QStringLiteral("Halbjahre des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                                       KursZeitraumInBelegungenSetzen));
    // Example: courses A and B carry all three marks, which gives six steps. If the fourth, the
    // level of B, fails, the level of B and the types of A and B stay marked.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->fNiveauInBelegungen)
            schritte.push_back(schritt(kurs, &TKurs::fNiveauInBelegungen,
                                       QStringLiteral("Niveau des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                                       KursNiveauInBelegungenSetzen));
    // Vorbereiten marks each changed course, so this step also runs when something other than the
    // type was changed.
    for (TKurs* kurs : *FGliederung.Kurse())
        if (kurs->fFremdsprachentypInBelegungen)
            schritte.push_back(
                schritt(kurs, &TKurs::fFremdsprachentypInBelegungen,
                        QStringLiteral("Fremdsprachentyp des Kurses %1 in seinen Belegungen").arg(KursName(*kurs)),
                        KursFremdsprachentypInBelegungenSetzen));
    return schritte;
}

std::vector<TSchulgliederungSpeicherung::TSchritt> TSchulgliederungSpeicherung::Elternschaftsschritte() {
    std::vector<TSchritt> schritte;
    for (TSchulelternschaft* e : *FGliederung.Elternschaften()) {
        if (!e->fInGruppenelternschaft)
            continue;
        const QString was = QStringLiteral("Verantwortlicher \"%1\" in der Elternschaft der Gruppe \"%2\"")
                                .arg(e->Verantwortlicher()->Caption(), e->GruppeID()->Bezeichnung());
        schritte.push_back({was, [this, e] {
                                // The group as it is stored now, so that a member who is there already is not
                                // added twice.
                                TGruppe frisch;
                                NachKennungLesen(frisch, e->GruppeID()->OID());
                                // Read on its own before the membership test, which needs the
                                // members loaded to find one who is already there.
                                frisch.Elternschaften()->Read();
                                if (!frisch.Elternschaften()->NimmtTeil(e->Verantwortlicher())) {
                                    try {
                                        // Copied before the addition, so it shows the group
                                        // without the new member. It lives until the end of the
                                        // try block, beyond the save.
                                        std::unique_ptr<TGruppe> gruppeKopie = frisch.Clone();
                                        frisch.Elternschaften()->AddVerantwortlichen(
                                            NachKennungGelesen<TVerantwortlicher>(e->Verantwortlicher()->OID()),
                                            gruppeKopie.get(), FUser);
                                        frisch.Save();
                                    } catch (const EPersonBereitsInKonferenz& fehler) {
                                        // Only this exception is handled here: the user is told
                                        // and the step counts as done. Any other one reaches
                                        // SchritteAusfuehren and leaves the mark set.
                                        FUser.Error(QString(), QStringLiteral("Fehler beim automatischen "
                                                                              "Hinzufügen zur Gruppen-Elternschaft: "
                                                                              "\r\n") +
                                                                   fehler.Message());
                                    }
                                }
                                // Reached when the member was added, was there already or was
                                // refused as a duplicate; in none of these cases would a repeat
                                // achieve more.
                                e->fInGruppenelternschaft = false;
                            }});
    }
    return schritte;
}

std::vector<TSchulgliederungSpeicherung::TSchritt> TSchulgliederungSpeicherung::Fachkonferenzschritte() {
    std::vector<TSchritt> schritte;
    for (TKurs* kurs : *FGliederung.Kurse()) {
        if (!kurs->fLehrerInFachkonferenzen)
            continue;
        const QString was =
            QStringLiteral("Lehrkraft des offenen Kurses %1 in den Fachkonferenzen der anderen Schulgliederungen")
                .arg(KursName(*kurs));
        // Each branch is saved separately. If the third of four saves throws, the first two stay
        // stored and the mark remains; the next run finds those memberships and goes on with the
        // rest.
        schritte.push_back({was, [this, kurs] {
                                TLehrer* lehrer = kurs->GetLehrer();
                                TFach* fach = kurs->GetFach();
                                TSchuljahr* jahr = AppData().AktuellesSchuljahr();
                                // Without a teacher, a subject or a current year there is nothing
                                // to write, and the mark is cleared all the same.
                                if (lehrer && fach && jahr)
                                    for (int i = 0; i < jahr->Schulgliederungen()->Count(); ++i) {
                                        auto* andere =
                                            static_cast<TSchulgliederung*>(jahr->Schulgliederungen()->Items(i));
                                        // Compared by identifier as well as by pointer, because
                                        // the year's list may hold another object of the branch
                                        // being saved.
                                        if (andere == &FGliederung || andere->OID() == FGliederung.OID() ||
                                            andere->Deleted())
                                            continue;
                                        // A membership an earlier failed save left in memory is written now.
                                        if (MitgliedEintragen(*andere, *lehrer, *fach) ||
                                            andere->GetFachkonferenzteilnahmen()->Dirty())
                                            andere->Save();
                                    }
                                kurs->fLehrerInFachkonferenzen = false;
                            }});
    }
    return schritte;
}

void TSchulgliederungSpeicherung::SchritteAusfuehren(const std::vector<TSchritt>& schritte,
                                                     TSpeicherErgebnis& ergebnis) {
    for (size_t i = 0; i < schritte.size(); ++i) {
        try {
            schritte[i].Schreiben();
        } catch (const std::exception& e) {
            // Example: when the third of five steps throws, the outcome lists the first two as
            // stored, the third as failed and the last two as not stored.
            ergebnis.Fehlgeschlagen(schritte[i].Was, e);
            for (size_t k = i + 1; k < schritte.size(); ++k)
                ergebnis.NichtGespeichert(schritte[k].Was);
            return;
        }
        ergebnis.Gespeichert(schritte[i].Was);
    }
}

void TSchulgliederungSpeicherung::FachstundeSicherstellen(TLehrer& lehrer, TFach& fach) {
    // Errors of this step are ignored: the course is saved whether or not the teacher's hours could be.
    try {
        TSchule* schule = AppData().Schule();
        TSchulform* form = FGliederung.GetSchulform();
        if (!schule || !form)
            return;
        TSchulformVorgaben* vorgaben = nullptr;
        for (int i = 0; i < schule->SchulformVorgaben()->Count(); ++i) {
            auto* v = static_cast<TSchulformVorgaben*>(schule->SchulformVorgaben()->Items(i));
            // The form is compared by pointer, so entry and branch must refer to the same form
            // object. The first undeleted match is taken.
            if (!v->Deleted() && v->Schulform() == form) {
                vorgaben = v;
                break;
            }
        }
        if (!vorgaben)
            return;
        // Both lists are loaded before they are searched; in an unread list an existing entry
        // would seem absent and be added again.
        ReadIfEmpty(*lehrer.FachStunden());
        ReadIfEmpty(*lehrer.EinsatzInListe());
        // An existing entry keeps its hours, and the teacher's assignment to the school form is
        // then not examined either.
        if (lehrer.FachStunden()->FindFachstunde(&fach, vorgaben))
            return;
        std::unique_ptr<TFachStunden> stunden = TBaseObject::CreateNew<TFachStunden>();
        stunden->SetFach(&fach);
        stunden->SetSchulformVorgabe(vorgaben);
        stunden->SetStunden(0);
        lehrer.FachStunden()->Add(std::move(stunden));
        bool eingesetzt = false;
        for (int i = 0; i < lehrer.EinsatzInListe()->Count(); ++i) {
            auto* einsatz = static_cast<TEinsatzIn*>(lehrer.EinsatzInListe()->Items(i));
            // Deleted assignments do not count, so a teacher whose only one for this form is
            // deleted receives a new one.
            if (!einsatz->Deleted() && einsatz->SchulformID() == form->OID())
                eingesetzt = true;
        }
        if (!eingesetzt) {
            std::unique_ptr<TEinsatzIn> einsatz = TBaseObject::CreateNew<TEinsatzIn>();
            einsatz->SetSchulformID(form->OID());
            lehrer.EinsatzInListe()->Add(std::move(einsatz));
            // Stored ahead of the teacher: if this save throws, the teacher's own save is skipped
            // too.
            lehrer.EinsatzInListe()->Save();
        }
        lehrer.Save();
    } catch (const std::exception&) {
    }
}
