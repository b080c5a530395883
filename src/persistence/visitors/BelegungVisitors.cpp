// Enrolments. A row belongs to one year record (JahrgangsdatenId, fixed on insert). An enrolment of an active
// record names its course by KursId and its subject by FachId only when it has no course; an enrolment of a
// pupil's record keeps the course as the stored designation. A mark is stored only for a half-year the
// enrolment covers, and its value only for a mark of kind baWert. The enrolment list, a course's references and
// its count are read only as the object of a read of their own, never on the way in from their owner.
#include "persistence/visitors/BelegungVisitors.h"

#include "base/Exception.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/FaecherListe.h"
#include "model/ExportSchuelerListe.h"
#include "model/Filter.h"
#include "model/GespeicherteBelegung.h"
#include "model/Gruppe.h"
#include "model/Kurs.h"
#include "model/KursBelegungCount.h"
#include "model/KursBelegungRefListe.h"
#include "model/KurseListe.h"
#include "model/ObjectHelpers.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

namespace {

// Separates the pieces of the SQL texts put together further down, so that a filter text appended
// behind the WHERE clause does not run into the closing bracket after :KursId.
const QString kCrLf = QStringLiteral("\r\n");

// The joins of a course's enrolments, shared by the references and the count.
const QString kKursBelegungFrom = QStringLiteral(
    "FROM   belegung b INNER JOIN jahrgangsdaten j ON (b.JahrgangsdatenId=j.Id)              INNER JOIN gruppe g "
    "ON (j.GruppeId=g.Id)              INNER JOIN person p ON (j.SchuelerId=p.Id) WHERE   (b.KursId = :KursId)");

// Quotes a class name for the messages about an enrolment of unknown kind, so that an unexpected
// name stands out from the sentence: TBelegung becomes "TBelegung".
QString InAnfuehrungszeichen(const QString& text) {
    return QStringLiteral("\"%1\"").arg(text);
}

// The subject with that identifier in the school's subject list; nullptr for a null one or one not there.
TFach* FachAusListe(const TOID& fachId) {
    // A row without a subject arrives here with a null identifier, which is an ordinary case and
    // answered before the school is asked for.
    if (fachId.IsNull())
        return nullptr;
    // Without a school there is no subject list to search; the enrolment is then read without its
    // subject instead of the read failing.
    TSchule* schule = AppData().Schule();
    return schule ? schule->Faecher()->Find(fachId) : nullptr;
}

// The course list of the branch of an active record's group; read first when it is still unread, so that an
// enrolment of a course never reads as one without course (the rule enforcement would drop it).
TKurseListe* KurseDerJahrgangsdaten(const TtiObject* jahrgangsdaten) {
    // The way leads from the record to its group, to the group's branch and on to that branch's
    // courses. Every step may end in nullptr and passes it on, so a pupil's record, which fails
    // the first cast, or an active record without a group simply gives no list.
    const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(jahrgangsdaten);
    const TGruppe* gruppe = aktiv ? aktiv->GetGruppe() : nullptr;
    const TSchulgliederung* schulgliederung = gruppe ? gruppe->GetSchulgliederung() : nullptr;
    TKurseListe* kurse = schulgliederung ? schulgliederung->Kurse() : nullptr;
    // The callers are in the middle of mapping rows of enrolments, so this read can start while
    // their own query is still being walked.
    if (kurse)
        ReadIfEmpty(*kurse);
    return kurse;
}

// Looks in the one list that belongs to the record's branch and not in the whole school. A KursId
// that is not in this list gives nullptr, just like a record without a course list, and the
// readers then turn to FachId.
TKurs* KursAusListe(const TtiObject* jahrgangsdaten, const TOID& kursId) {
    TKurseListe* kurse = KurseDerJahrgangsdaten(jahrgangsdaten);
    return kurse ? kurse->Find(kursId) : nullptr;
}

// A stored kind above 3 (or below 0) is no mark at all; NULL reads as 0.
TBewertungsArt BewertungsArtOderKeine(const TtiQuery& query, const QString& name) {
    // The number stays 64 bits wide until the range is checked. Narrowed to 32 bits first, a
    // stored 4294967297 would turn into 1 and pass as a valid kind.
    const qint64 art = query.FieldAsInteger(name);
    return art < 0 || art > int(baUnbekannt) ? baKeine : TBewertungsArt(art);
}

// The value column counts for nothing unless the kind is baWert. A row with another kind and a
// leftover value of 12 gives the mark 0, so no stale number reaches the object.
void LeseBewertung(const TtiQuery& query, TBewertung& bewertung, TBewertungsArt art, const QString& wertFeld) {
    bewertung.SetArt(art);
    bewertung.SetWert(art == baWert ? int(query.FieldAsInteger(wertFeld)) : 0);
}

// The mark of a half-year the enrolment covers: its kind, and its value for baWert; otherwise both NULL.
void SetBewertungParams(TtiQuery& query, const TBewertung& bewertung, bool belegt, const QString& artParam,
                        const QString& wertParam) {
    // The object may still carry a mark for a half-year it no longer covers; that mark is not
    // written. Both branches set the parameter, so that nothing from another enrolment can remain
    // in it if one query serves several rows.
    if (belegt)
        query.SetParamAsInteger(artParam, int(bewertung.Art()));
    else
        query.SetParamIsNull(artParam, true);
    // The value needs both conditions. A mark of kind baWert in a half-year that is not covered
    // writes NULL for the kind and NULL for the value.
    if (belegt && bewertung.Art() == baWert)
        query.SetParamAsInteger(wertParam, bewertung.Wert());
    else
        query.SetParamIsNull(wertParam, true);
}

// The columns insert and update share; `unbekannt` starts the message for a class that is neither kind.
void FillBelegungParams(TtiQuery& query, const TBelegung& belegung, const QString& unbekannt) {
    // The names set in this method must match the placeholders of the INSERT in
    // TVisBelegung_Create and of the UPDATE in TVisBelegung_Update. Id, the version and the
    // insert's JahrgangsdatenId are left to the callers. A new column of the table therefore needs
    // a line here and a place in both statements.
    query.SetParamAsInteger(QStringLiteral("Von"), belegung.Von());
    query.SetParamAsInteger(QStringLiteral("Bis"), belegung.Bis());
    query.SetParamAsInteger(QStringLiteral("Art"), int(belegung.Art()));
    query.SetParamAsInteger(QStringLiteral("FremdsprachenTyp"), int(belegung.FremdsprachenTyp()));
    query.SetParamAsInteger(QStringLiteral("Niveau"), int(belegung.Niveau()));
    // Mark 0 of the object goes to the columns ending in 1, mark 1 to those ending in 2. With Von
    // 1 and Bis 2 both are written; with Von 1 and Bis 1 the second becomes NULL; with Von 2 and
    // Bis 2 the first becomes NULL.
    SetBewertungParams(query, belegung.Bewertung(0), belegung.Von() == 1, QStringLiteral("BewertungsArt1"),
                       QStringLiteral("BewertungsWert1"));
    SetBewertungParams(query, belegung.Bewertung(1), belegung.Bis() == 2, QStringLiteral("BewertungsArt2"),
                       QStringLiteral("BewertungsWert2"));
    // Taken before the kinds part ways because both can use it; an active enrolment with a course
    // discards it again.
    const TFach* fach = belegung.GetFach();
    const TOID fachId = fach ? fach->OID() : TOID();
    if (const auto* aktiv = qobject_cast<const TAktiveBelegung*>(&belegung)) {
        // Course and subject exclude each other in the row. An enrolment in course 17 writes
        // KursId 17 and FachId NULL, even if GetFach returns a subject; without a course it writes
        // KursId NULL and the subject's identifier.
        const TKurs* kurs = aktiv->Kurs();
        SetIdParamOrNull(query, QStringLiteral("KursId"), kurs ? kurs->OID() : TOID());
        SetIdParamOrNull(query, QStringLiteral("FachId"), kurs ? TOID() : fachId);
        query.SetParamIsNull(QStringLiteral("KursBezeichnung"), true);
    } else if (const auto* gespeichert = qobject_cast<const TGespeicherteBelegung*>(&belegung)) {
        // Saving a stored enrolment cuts the row's link to a course, because KursId becomes NULL.
        // From then on the list reader takes subject and designation from the row's own columns
        // and no longer from the table kurs.
        SetIdParamOrNull(query, QStringLiteral("FachId"), fachId);
        query.SetParamAsString(QStringLiteral("KursBezeichnung"), gespeichert->GetKursbezeichnung());
        query.SetParamIsNull(QStringLiteral("KursId"), true);
    } else {
        // Guards against a further subclass of TBelegung being saved without anybody having
        // decided what its course columns should hold.
        throw Exception(unbekannt + InAnfuehrungszeichen(belegung.ClassName()));
    }
}

// The course whose references or count are read: the owner of the visited object.
TOID KursIdDesEigentuemers(const TtiObject& visited) {
    // An owner that is not a course gives a null identifier. Bound as NULL it matches no row,
    // since a comparison with NULL is not true in SQL, so the references stay empty and the count
    // is 0.
    const auto* kurs = qobject_cast<const TKurs*>(visited.Owner());
    return kurs ? kurs->OID() : TOID();
}

} // namespace

// Fills one enrolment that already exists, found by its key. Its class decides how the course
// columns are understood; unlike the list reader below, this one creates no object and does not
// consult the owner to choose a class.
class TVisBelegung_Read : public TVisOwnedQrySelectAbs {
protected:
    // Accepts the object while it is still unread. MapRowToObject sets it to posClean at the end,
    // so a second run passes it over.
    bool AcceptsObject() override { return VisitedIs<TBelegung>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Von, Bis, Art, BewertungsArt1, BewertungsWert1, BewertungsArt2, BewertungsWert2, FremdsprachenTyp, KursId, FachId, KursBezeichnung, Niveau FROM   belegung WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TBelegung& belegung = *VisitedAs<TBelegung>();
        const TtiQuery& q = Query();
        // Checked first, so that a row is never half read into an object that cannot hold it.
        auto* aktiv = qobject_cast<TAktiveBelegung*>(&belegung);
        auto* gespeichert = qobject_cast<TGespeicherteBelegung*>(&belegung);
        if (!aktiv && !gespeichert)
            throw Exception(QStringLiteral("Fehler beim Lesen einer belegung. Unbekannte Art der belegung ") +
                            InAnfuehrungszeichen(belegung.ClassName()));
        // The version must come from the same row as the values, because TVisBelegung_Update later
        // writes only where UpdateCount still has the expected number.
        ReadVersion(belegung);
        belegung.SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
        belegung.SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
        belegung.SetArt(TBelegungsArt(q.FieldAsInteger(QStringLiteral("Art"))));
        belegung.SetFremdsprachenTyp(TFremdsprachenTyp(q.FieldAsInteger(QStringLiteral("FremdsprachenTyp"))));
        // A stored kind outside the range raises here: this reader keeps no silent repair.
        LeseBewertung(q, belegung.Bewertung(0), TBewertungsArt(q.FieldAsInteger(QStringLiteral("BewertungsArt1"))),
                      QStringLiteral("BewertungsWert1"));
        LeseBewertung(q, belegung.Bewertung(1), TBewertungsArt(q.FieldAsInteger(QStringLiteral("BewertungsArt2"))),
                      QStringLiteral("BewertungsWert2"));
        belegung.SetNiveau(TKursNiveau(q.FieldAsInteger(QStringLiteral("Niveau"))));
        const TOID fachId = IdFieldOrNull(q, QStringLiteral("FachId"));
        if (aktiv) {
            // Subject and course are both set anew, so that nothing the object held before can
            // survive beside the row's content.
            aktiv->SetFach(nullptr);
            const TOID kursId = IdFieldOrNull(q, QStringLiteral("KursId"));
            // The course list hangs on the year record and not on the enrolment, hence the way
            // through GetParent. A KursId that the list does not know ends as nullptr here.
            aktiv->SetKurs(kursId.IsNull() ? nullptr : KursAusListe(GetParent(belegung), kursId));
            // Must follow SetKurs, because it asks whether a course was really found. The row's
            // own subject is a fallback and does not override the course.
            if (!aktiv->Kurs() && !fachId.IsNull())
                aktiv->SetFach(FachAusListe(fachId));
        } else {
            // The row's own subject and designation are used as they stand. A KursId in the row is
            // not followed here, whereas the list reader prefers the course's present data.
            gespeichert->SetFach(FachAusListe(fachId));
            gespeichert->SetKursBezeichnung(q.FieldAsString(QStringLiteral("KursBezeichnung")));
        }
        // Comes last, so that an exception from one of the steps above does not leave a partly
        // filled object marked as clean.
        belegung.SetObjectState(posClean);
    }
};

// Builds the enrolments of one year record, choosing the class of each item by the kind of record
// that owns the list. The two set-wise readers below derive from it and use its row mapping, so a
// column read in MapRowToObject has to be present, under the same name, in all three SELECT texts.
class TVisBelegungen_Read : public TVisOwnedQrySelectAbs {
public:
    // Refuses the single step from a year record into its enrolments. Every other step, such as
    // from a group into its records, stays open.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TJahrgangsdaten*>(parent) && qobject_cast<TBelegungenListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TBelegungenListe>({posEmpty}); }
    void PrepareStatement() override {
        // The LEFT JOIN keeps enrolments that name a subject but no course; an INNER JOIN would
        // lose them. The aliases KBezeichnung and KFachId hold the course's data apart from the
        // row's own KursBezeichnung and FachId.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   b.Id, b.UpdateCount, b.Von, b.Bis, b.Art, b.BewertungsArt1,   b.BewertungsWert1, b.BewertungsArt2, b.BewertungsWert2, b.FremdsprachenTyp, b.Niveau,   b.KursId, k.Bezeichnung KBezeichnung, KursBezeichnung,   b.FachId, k.FachId KFachId FROM   belegung b LEFT JOIN kurs k ON (b.KursId = k.Id) WHERE   JahrgangsdatenId = :JahrgangsdatenId)"));
    }
    void FillParams() override {
        // A list without an owner asks with a null identifier and therefore finds nothing.
        const TtiObject* jahrgangsdaten = Visited()->Owner();
        SetIdParamOrNull(Query(), QStringLiteral("JahrgangsdatenId"), jahrgangsdaten ? jahrgangsdaten->OID() : TOID());
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        auto& liste = *VisitedAs<TBelegungenListe>();
        const TtiObject* jahrgangsdaten = liste.Owner();
        const TOID kursId = IdFieldOrNull(q, QStringLiteral("KursId"));
        const TOID fachId = IdFieldOrNull(q, QStringLiteral("FachId"));
        // Held as the base class, so that the columns common to both kinds are mapped once, after
        // the branches.
        std::unique_ptr<TBelegung> belegung;
        // A pupil's record gets stored enrolments. Any other owner, a missing one included, gets
        // active ones.
        if (qobject_cast<const TSchuelerJahrgangsdaten*>(jahrgangsdaten)) {
            auto gespeichert = NewItemFromRow<TGespeicherteBelegung>();
            gespeichert->SetFach(nullptr);
            gespeichert->SetKursBezeichnung(QString());
            // Example: KursId NULL with FachId 5 takes subject 5 and the row's KursBezeichnung.
            // KursId 17 takes name and subject from course 17 and ignores the row's own FachId.
            // With neither, subject and designation stay empty.
            if (kursId.IsNull() && !fachId.IsNull()) {
                gespeichert->SetKursBezeichnung(q.FieldAsString(QStringLiteral("KursBezeichnung")));
                gespeichert->SetFach(FachAusListe(fachId));
            } else if (!kursId.IsNull()) {
                // The course's present name and subject.
                gespeichert->SetKursBezeichnung(q.FieldAsString(QStringLiteral("KBezeichnung")));
                // KFachId comes from the LEFT JOIN, so it is NULL if course 17 no longer exists;
                // the enrolment is then listed without a subject.
                gespeichert->SetFach(FachAusListe(IdFieldOrNull(q, QStringLiteral("KFachId"))));
            }
            belegung = std::move(gespeichert);
        } else {
            auto aktiv = NewItemFromRow<TAktiveBelegung>();
            aktiv->SetFach(nullptr);
            aktiv->SetKurs(nullptr);
            // The course goes first and the subject second, as in the single read: FachId counts
            // when no course was found, be it that the row names none or that the branch's list
            // does not contain it.
            if (!kursId.IsNull())
                aktiv->SetKurs(KursAusListe(jahrgangsdaten, kursId));
            if (!aktiv->Kurs() && !fachId.IsNull())
                aktiv->SetFach(FachAusListe(fachId));
            belegung = std::move(aktiv);
        }
        belegung->SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
        belegung->SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
        belegung->SetArt(TBelegungsArt(q.FieldAsInteger(QStringLiteral("Art"))));
        belegung->SetFremdsprachenTyp(TFremdsprachenTyp(q.FieldAsInteger(QStringLiteral("FremdsprachenTyp"))));
        // Uses the tolerant conversion, so that one row with an odd kind does not stop the whole
        // list: a stored 7 becomes baKeine, and its value 0.
        LeseBewertung(q, belegung->Bewertung(0), BewertungsArtOderKeine(q, QStringLiteral("BewertungsArt1")),
                      QStringLiteral("BewertungsWert1"));
        LeseBewertung(q, belegung->Bewertung(1), BewertungsArtOderKeine(q, QStringLiteral("BewertungsArt2")),
                      QStringLiteral("BewertungsWert2"));
        belegung->SetNiveau(TKursNiveau(q.FieldAsInteger(QStringLiteral("Niveau"))));
        // The state is set before the list takes ownership, since the local pointer is empty after
        // the move.
        belegung->SetObjectState(posClean);
        liste.Add(std::move(belegung));
    }
};

// The enrolments of all records of a group at once (visitor group "BelegungenTask_Read", run over the group's list
// of year records): the list reader's columns for the group's records, each row into its record's enrolments, in
// the order each record's own read returns them. Records not yet stored are left out.
class TVisGruppenBelegungen_Read : public TVisListenweise_Read<TVisBelegungen_Read> {
protected:
    // ListenSchluessel carries the identifier of the year record, the same number that SammleZiele
    // pairs with each list to be filled. Sorting by it keeps the rows of one record together, and
    // b.Id fixes the order within the record.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   b.Id, b.UpdateCount, b.Von, b.Bis, b.Art, b.BewertungsArt1,   b.BewertungsWert1, b.BewertungsArt2, b.BewertungsWert2, b.FremdsprachenTyp, b.Niveau,   b.KursId, k.Bezeichnung KBezeichnung, KursBezeichnung,   b.FachId, k.FachId KFachId, b.JahrgangsdatenId ListenSchluessel FROM   belegung b LEFT JOIN kurs k ON (b.KursId = k.Id) WHERE   b.JahrgangsdatenId IN (SELECT Id FROM jahrgangsdaten WHERE GruppeId = :Id) ORDER BY b.JahrgangsdatenId, b.Id)");
    }
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        // The statement selects by GruppeId, so it makes sense only for a list of active records
        // that a group owns. Both conditions are tested before the SQL is handed out.
        return qobject_cast<const TAktiveJahrgangsdatenListe*>(&liste) && qobject_cast<const TGruppe*>(liste.Owner())
                   ? ListenSQL()
                   : QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        // The cast without a check relies on ListenSQLFuer having let through nothing but a list
        // of active year records.
        for (TtiObject* jahrgangsdaten : liste)
            if (jahrgangsdaten->ObjectState() != posCreate)
                ziele.emplace_back(jahrgangsdaten->OID().AsInteger(),
                                   static_cast<TJahrgangsdaten*>(jahrgangsdaten)->Belegungen());
    }
};

// The enrolments of the year records of all pupils of an export list, one statement for the set; each record's
// enrolments in the order of the key the single read walks.
class TVisListenBelegungen_Read : public TVisListenweise_Read<TVisBelegungen_Read> {
protected:
    // The {P} is a mark for the set of pupils and not SQL. The text must pass through
    // ListenPersonenSQL, as ListenSQLFuer does, before it can be executed.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   b.Id, b.UpdateCount, b.Von, b.Bis, b.Art, b.BewertungsArt1,   b.BewertungsWert1, b.BewertungsArt2, b.BewertungsWert2, b.FremdsprachenTyp, b.Niveau,   b.KursId, k.Bezeichnung KBezeichnung, KursBezeichnung,   b.FachId, k.FachId KFachId, b.JahrgangsdatenId ListenSchluessel FROM   belegung b LEFT JOIN kurs k ON (b.KursId = k.Id) WHERE   b.JahrgangsdatenId IN (SELECT j.Id FROM jahrgangsdaten j WHERE j.SchuelerId IN ({P})) ORDER BY b.JahrgangsdatenId, b.Id)");
    }
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        return qobject_cast<const TExportSchuelerListe*>(&liste) ? ListenPersonenSQL(liste, ListenSQL()) : QString();
    }
    // Goes through the year records the pupils hold in memory, so these must have been read
    // beforehand. A record missing from a pupil's list contributes no target for its rows.
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        for (const TSchueler* schueler : static_cast<const TExportSchuelerListe&>(liste))
            for (TSchuelerJahrgangsdaten* jgd : *schueler->Jahrgangsdaten())
                ziele.emplace_back(jgd->OID().AsInteger(), jgd->Belegungen());
    }
};

// Lists the pupils enrolled in a course without building their records: each reference takes
// group, name and half-years straight from the joined row. The statement is either the user's
// filter or the one put together here, and FillParams has to follow the same choice.
class TVisKursBelegungRefs_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TKurs*>(parent) && qobject_cast<TKursBelegungRefListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TKursBelegungRefListe>({posEmpty}); }
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        // KeineFilterung on the list switches off both restrictions, the filter here and the
        // hiding of leavers below. The decision is kept in the member, so that FillParams binds
        // for the statement that was really chosen.
        FGefiltert = !VisitedAs<TKursBelegungRefListe>()->KeineFilterung() && appData.FilterAktiv();
        if (FGefiltert) {
            // The filter's statement replaces the whole text, hiding of leavers included. It has
            // to deliver the column names MapRowToObject reads and contain :KursId, because
            // FillParams sets that in both cases.
            Query().SetSQLText(appData.GetFilterKursJahrgangsdaten());
            return;
        }
        QString sql = QStringLiteral("SELECT b.Id, b.UpdateCount, b.KursId, b.von, b.bis, b.Niveau, ") + kCrLf +
                      QStringLiteral("  g.Bezeichnung, p.Nachname, p.Rufname, p.Vornamen, p.Geschlecht, j.id as JGDID ") +
                      kCrLf + kKursBelegungFrom;
        // The text is appended directly behind the WHERE clause of kKursBelegungFrom and must
        // therefore continue that condition.
        if (!VisitedAs<TKursBelegungRefListe>()->KeineFilterung() && appData.AbgaengerAusblenden())
            sql += kCrLf + TApplicationData::GetFilterBefristeteVorgaenge_Kurs();
        Query().SetSQLText(sql);
    }
    void FillParams() override {
        // Bound just for the filter's own statement; the one assembled above has no placeholders
        // but :KursId.
        if (FGefiltert)
            AppData().Filter().BindParams(Query().SqlQuery());
        SetIdParamOrNull(Query(), QStringLiteral("KursId"), KursIdDesEigentuemers(*Visited()));
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        // The row's Id is that of the enrolment itself. This is why TVisBelegung_Delete can remove
        // an enrolment through its reference.
        std::unique_ptr<TKursBelegungRef> ref = NewItemFromRow<TKursBelegungRef>();
        ref->SetGruppenName(q.FieldAsString(QStringLiteral("Bezeichnung")));
        ref->SetJGDID(q.FieldAsString(QStringLiteral("JGDID")));
        ref->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        ref->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        ref->SetVornamen(q.FieldAsString(QStringLiteral("Vornamen")));
        // The row knows the pupil by the year record only.
        ref->SetGeschlecht(TGeschlecht(EnumFeld(
            q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
            QStringLiteral("%1, %2 (Jahrgangsdaten-Id %3)").arg(ref->Nachname(), ref->Rufname(), ref->JGDID()))));
        ref->SetNiveau(TKursNiveau(q.FieldAsInteger(QStringLiteral("Niveau"))));
        ref->SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
        ref->SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
        ref->SetObjectState(posClean);
        VisitedAs<TKursBelegungRefListe>()->Add(std::move(ref));
    }

private:
    bool FGefiltert = false;
};

// Determines the number of a course's enrolments without loading them. It shares joins and
// restrictions with the references, but knows no KeineFilterung: for a list read with that switch
// on, the count can be smaller than the list.
class TVisKursBelegungCount_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TKurs*>(parent) && qobject_cast<TKursBelegungCount*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TKursBelegungCount>({posEmpty}); }
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        // Remembered for FillParams, as in the reader of the references, so that statement and
        // parameters belong together.
        FGefiltert = appData.FilterAktiv();
        if (FGefiltert) {
            Query().SetSQLText(appData.GetFilterKursBelegungCount());
            return;
        }
        // An aggregate without GROUP BY returns one row even when nothing matches. A course
        // without enrolments therefore still reaches MapRowToObject and becomes clean with 0.
        QString sql = QStringLiteral("SELECT count(b.Id) as Anzahl ") + kCrLf + kKursBelegungFrom;
        if (appData.AbgaengerAusblenden())
            sql += kCrLf + TApplicationData::GetFilterBefristeteVorgaenge_Kurs();
        Query().SetSQLText(sql);
    }
    void FillParams() override {
        if (FGefiltert)
            AppData().Filter().BindParams(Query().SqlQuery());
        SetIdParamOrNull(Query(), QStringLiteral("KursId"), KursIdDesEigentuemers(*Visited()));
    }
    void MapRowToObject() override {
        auto& anzahl = *VisitedAs<TKursBelegungCount>();
        anzahl.SetBelegungCount(int(Query().FieldAsInteger(QStringLiteral("Anzahl"))));
        anzahl.SetObjectState(posClean);
    }

private:
    bool FGefiltert = false;
};

class TVisBelegung_Create : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TBelegung>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO belegung   ( Id, UpdateCount, Von, Bis, Art, BewertungsArt1, BewertungsWert1, BewertungsArt2, BewertungsWert2, FremdsprachenTyp, KursId, FachId, JahrgangsdatenId, KursBezeichnung, Niveau ) VALUES   ( :Id, :UpdateCount, :Von, :Bis, :Art, :BewertungsArt1, :BewertungsWert1, :BewertungsArt2, :BewertungsWert2, :FremdsprachenTyp, :KursId, :FachId, :JahrgangsdatenId, :KursBezeichnung, :Niveau ) )"));
    }
    void FillParams() override {
        const TBelegung& belegung = *VisitedAs<TBelegung>();
        // A row without its year record would belong to nobody and never be read again.
        const TJahrgangsdaten* jahrgangsdaten = belegung.GetJahrgangsdaten();
        if (!jahrgangsdaten)
            throw Exception(QStringLiteral("Die Belegung %1 gehört zu keinen Jahrgangsdaten und kann nicht "
                                           "gespeichert werden.")
                                .arg(belegung.OID().AsString()));
        // The key is assigned by the object and not by the database, so it must be there before
        // the insert. UpdateCount is stored as the object holds it and is the number the first
        // update compares with.
        belegung.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), belegung.UpdateCount());
        FillBelegungParams(
            Query(), belegung,
            QStringLiteral("Fehler beim Speichern einer belegung. Unbekannte Art der belegung "));
        SetIdParamOrNull(Query(), QStringLiteral("JahrgangsdatenId"), jahrgangsdaten->OID());
    }
};

class TVisBelegung_Update : public TVisOwnedQryUpdateCheck {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TBelegung>({posUpdate}); }
    void PrepareStatement() override {
        // The row is found by key and version together. If the enrolment was read with UpdateCount
        // 4 and somebody else has since raised it, the condition fails and no row is overwritten.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE belegung SET   UpdateCount = :NewUpdateCount,   Von = :Von,  Bis = :Bis,  Art = :Art,   BewertungsArt1 = :BewertungsArt1,   BewertungsWert1 = :BewertungsWert1,   BewertungsArt2 = :BewertungsArt2,   BewertungsWert2 = :BewertungsWert2,   FremdsprachenTyp = :FremdsprachenTyp,   KursId = :KursId,   FachId = :FachId,   KursBezeichnung = :KursBezeichnung,   Niveau = :Niveau WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // The base class has to run as well, because FillBelegungParams sets neither the key nor
        // the two version parameters.
        TVisOwnedQryUpdateCheck::FillParams();
        FillBelegungParams(
            Query(), *VisitedAs<TBelegung>(),
            QStringLiteral("Fehler beim Speichern einer Belegung. Unbekannte Art der belegung "));
    }
};

// Removes the row for an enrolment or for a course's reference to it, both of which carry the same
// key. It goes by Id alone: unlike the update it does not compare the version, and a row already
// gone is no error in the statement.
class TVisBelegung_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TBelegung, TKursBelegungRef>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM belegung WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Each visitor is registered under a text equal to its class name. The compiler does not check
// that text, so a renamed class needs it changed in step with whatever asks for it.
void RegisterBelegungVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisBelegung_Read>(QStringLiteral("TVisBelegung_Read"));
    registry.Add<TVisBelegungen_Read>(QStringLiteral("TVisBelegungen_Read"));
    registry.Add<TVisListenBelegungen_Read>(QStringLiteral("TVisListenBelegungen_Read"));
    registry.Add<TVisGruppenBelegungen_Read>(QStringLiteral("TVisGruppenBelegungen_Read"));
    registry.Add<TVisKursBelegungRefs_Read>(QStringLiteral("TVisKursBelegungRefs_Read"));
    registry.Add<TVisKursBelegungCount_Read>(QStringLiteral("TVisKursBelegungCount_Read"));
    registry.Add<TVisBelegung_Create>(QStringLiteral("TVisBelegung_Create"));
    registry.Add<TVisBelegung_Update>(QStringLiteral("TVisBelegung_Update"));
    registry.Add<TVisBelegung_Delete>(QStringLiteral("TVisBelegung_Delete"));
}
