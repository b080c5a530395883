// Courses. A branch's course list holds its own courses and, without owner, the open courses of the other
// branches of the same school year, each with its number of enrolments. While the application's record filter is
// active the list runs the filter's script, which returns the same columns and takes the same two parameters. A
// course row keeps its branch: the update does not write SchulgliederungId; the delete is physical.
#include "persistence/visitors/KursVisitors.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/Belegung.h"
#include "model/Fach.h"
#include "model/Filter.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <unordered_set>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kKursSpalten = QStringLiteral(
    "k.SchulgliederungId, k.Id, k.UpdateCount, k.Bezeichnung, k.Spezial, k.TypId, k.FachId, k.Von, k.Bis, "
    "k.LehrerId, k.Niveau, k.OffenerKurs, k.Art, k.GrWechsel, k.Wochentag");

// The subject and the teacher as they resolve: one that is no longer there is written as NULL.
void FillKursParams(TtiQuery& query, const TKurs& kurs) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), kurs.Bezeichnung());
    query.SetParamAsInteger(QStringLiteral("Bis"), kurs.Bis());
    const TFach* fach = kurs.GetFach();
    SetIdParamOrNull(query, QStringLiteral("FachId"), fach ? fach->OID() : TOID());
    query.SetParamAsString(QStringLiteral("Spezial"), kurs.Spezial());
    query.SetParamAsInteger(QStringLiteral("TypId"), int(kurs.TypID()));
    query.SetParamAsInteger(QStringLiteral("Von"), kurs.Von());
    const TLehrer* lehrer = kurs.GetLehrer();
    SetIdParamOrNull(query, QStringLiteral("LehrerId"), lehrer ? lehrer->OID() : TOID());
    query.SetParamAsInteger(QStringLiteral("Niveau"), int(kurs.Niveau()));
    query.SetParamAsBoolean(QStringLiteral("OffenerKurs"), kurs.OffenerKurs());
    query.SetParamAsInteger(QStringLiteral("Art"), int(kurs.Art()));
    query.SetParamAsBoolean(QStringLiteral("GrWechsel"), kurs.GrWechsel());
    query.SetParamAsInteger(QStringLiteral("Wochentag"), int(kurs.GetWochentag()));
}

} // namespace

class TVisKurs_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TKurs>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Bezeichnung, Bis, FachId, Spezial, TypId, Von, LehrerId, Niveau, OffenerKurs, Art, GrWechsel, Wochentag FROM   kurs WHERE   Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TKurs& kurs = *VisitedAs<TKurs>();
        const TtiQuery& q = Query();
        ReadVersion(kurs);
        kurs.SetBezeichnung(q.FieldAsString(QStringLiteral("Bezeichnung")));
        kurs.SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
        kurs.SetFachId(IdFieldOrNull(q, QStringLiteral("FachId")));
        kurs.SetSpezial(q.FieldAsString(QStringLiteral("Spezial")));
        kurs.SetTypID(TFremdsprachenTyp(q.FieldAsInteger(QStringLiteral("TypId"))));
        kurs.SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
        kurs.SetLehrerId(IdFieldOrNull(q, QStringLiteral("LehrerId")));
        kurs.SetNiveau(TKursNiveau(q.FieldAsInteger(QStringLiteral("Niveau"))));
        kurs.SetOffenerKurs(q.FieldAsBoolean(QStringLiteral("OffenerKurs")));
        kurs.SetArt(TBelegungsArt(q.FieldAsInteger(QStringLiteral("Art"))));
        kurs.SetGrWechsel(q.FieldAsBoolean(QStringLiteral("GrWechsel")));
        kurs.SetWochentag(TWochentag(q.FieldAsInteger(QStringLiteral("Wochentag"))));
        kurs.SetObjectState(posClean);
    }
};

// The course lists of a read. When the walk comes to the first list from a school year's branch list (the read of
// the branch list in full), that statement reads the lists of the year's other unread branches as well, all courses
// of the year in one statement, each list given the rows its own statement gives it (its branch's courses and the
// year's open ones); the walk passes those lists by, and after the run they become clean with the first list. While
// the record filter is active, or while a course-list read ends after its first list, each list reads alone.
class TVisKurse_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override {
        return AppData().PersonEditable() && VisitedIs<TKurseListe>({posEmpty}) && !FMitgelesen.count(Visited());
    }
    void Final(TtiObject* visited) override {
        TVisOwnedQrySelectAbs::Final(visited);
        if (visited != FErsteListe)
            return;
        for (const QPointer<TKurseListe>& liste : FMitgelesenListen)
            if (liste)
                TVisOwnedQrySelectAbs::Final(liste);
    }
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        FContinueVisiting = appData.NachKursWeiter();
        FZiele = {VisitedAs<TKurseListe>()};
        if (!FErsteListeGelesen && FContinueVisiting && !appData.FilterAktiv() && Depth() >= 2)
            if (const auto* schulgliederung = qobject_cast<const TSchulgliederung*>(Visited()->Owner()))
                if (auto* liste = qobject_cast<TSchulgliederungsListe*>(schulgliederung->Owner()))
                    for (TSchulgliederung* andere : *liste)
                        if (andere != schulgliederung && andere->Kurse()->ObjectState() == posEmpty) {
                            FZiele.push_back(andere->Kurse());
                            FMitgelesen.insert(andere->Kurse());
                            FMitgelesenListen.emplace_back(andere->Kurse());
                        }
        if (!FErsteListeGelesen)
            FErsteListe = Visited();
        FErsteListeGelesen = true;
        if (appData.FilterAktiv()) {
            Query().SetSQLText(appData.Filter().BuildFilterSQL(fbKursBelegungCount2));
            return;
        }
        const bool ohneAbgaenger = appData.AbgaengerAusblenden();
        // With leavers hidden, the enrolments of absent pupils are left out of the count, not out of the rows: as a
        // condition of the whole statement it would drop a course all of whose pupils are away today.
        QString zaehlung = QStringLiteral("count(bel.id)");
        if (ohneAbgaenger) {
            QString bedingung = TFilter::BuildFilterBefristeteVorgaenge_Kurs2().trimmed();
            if (bedingung.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
                bedingung = bedingung.mid(4);
            zaehlung = QStringLiteral("count(case when %1 then bel.id end)").arg(bedingung);
        }
        QStringList zeilen;
        zeilen << QStringLiteral("SELECT ") + kKursSpalten + QStringLiteral(", ") + zaehlung +
                      QStringLiteral(" as Belegungszahl")
               << QStringLiteral("FROM kurs k")
               << QStringLiteral("LEFT OUTER JOIN schulgliederung sg ON (k.SchulgliederungId = sg.Id)")
               << QStringLiteral("LEFT OUTER JOIN belegung bel ON (k.ID = bel.KursId)");
        if (ohneAbgaenger)
            zeilen << QStringLiteral("left outer join jahrgangsdaten j on (bel.JahrgangsdatenID = j.id) ");
        // The year's courses hold every list's rows: its branch's courses and the year's open ones.
        zeilen << (FZiele.size() > 1 ? QStringLiteral("WHERE (sg.SchuljahrId = :MySchuljahrId)")
                                     : QStringLiteral("WHERE ((k.SchulgliederungId = :MySchulgliederungId) OR "
                                                      "((sg.SchuljahrId = :MySchuljahrId) AND (OffenerKurs=TRUE)))"))
               << QStringLiteral("GROUP BY ") + kKursSpalten << QStringLiteral("ORDER BY k.Bezeichnung, k.Von");
        Query().SetSQLText(zeilen.join(kCrLf));
    }
    void FillParams() override {
        TApplicationData& appData = AppData();
        if (appData.FilterAktiv())
            appData.Filter().BindParams(Query().SqlQuery());
        const auto* schulgliederung = qobject_cast<const TSchulgliederung*>(Visited()->Owner());
        const TSchuljahr* schuljahr = schulgliederung ? schulgliederung->GetSchuljahr() : nullptr;
        if (FZiele.size() <= 1)
            SetIdParamOrNull(Query(), QStringLiteral("MySchulgliederungId"),
                             schulgliederung ? schulgliederung->OID() : TOID());
        SetIdParamOrNull(Query(), QStringLiteral("MySchuljahrId"), schuljahr ? schuljahr->OID() : TOID());
    }
    void MapRowToObject() override {
        if (FZiele.size() <= 1) {
            MapRowInto(*VisitedAs<TKurseListe>());
            return;
        }
        const TtiQuery& q = Query();
        const TOID schulgliederungId = IdFieldOrNull(q, QStringLiteral("SchulgliederungId"));
        const bool offen = q.FieldAsInteger(QStringLiteral("OffenerKurs")) == 1; // OffenerKurs=TRUE
        for (TKurseListe* liste : FZiele) {
            const TtiObject* eigentuemer = liste->Owner();
            if (offen || (eigentuemer && eigentuemer->OID() == schulgliederungId))
                MapRowInto(*liste);
        }
    }

private:
    void MapRowInto(TKurseListe& liste) {
        const TtiQuery& q = Query();
        std::unique_ptr<TKurs> kurs = NewItemFromRow<TKurs>();
        kurs->SetBezeichnung(q.FieldAsString(QStringLiteral("Bezeichnung")));
        kurs->SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
        kurs->SetFachId(IdFieldOrNull(q, QStringLiteral("FachId")));
        kurs->SetSpezial(q.FieldAsString(QStringLiteral("Spezial")));
        kurs->SetTypID(TFremdsprachenTyp(q.FieldAsInteger(QStringLiteral("TypId"))));
        kurs->SetLehrerId(IdFieldOrNull(q, QStringLiteral("LehrerId")));
        kurs->SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
        kurs->SetNiveau(TKursNiveau(q.FieldAsInteger(QStringLiteral("Niveau"))));
        kurs->SetOffenerKurs(q.FieldAsBoolean(QStringLiteral("OffenerKurs")));
        kurs->SetArt(TBelegungsArt(q.FieldAsInteger(QStringLiteral("Art"))));
        kurs->SetGrWechsel(q.FieldAsBoolean(QStringLiteral("GrWechsel")));
        kurs->SetWochentag(TWochentag(q.FieldAsInteger(QStringLiteral("Wochentag"))));
        kurs->SetBelegungszahl(int(q.FieldAsInteger(QStringLiteral("Belegungszahl"))));
        kurs->SetObjectState(posClean);
        const TOID schulgliederungId = IdFieldOrNull(q, QStringLiteral("SchulgliederungId"));
        TKurs* neu = kurs.get();
        liste.Add(std::move(kurs));
        // An open course of another branch: the list holds and frees it, but it has no branch.
        const TtiObject* eigentuemer = liste.Owner();
        if (!eigentuemer || schulgliederungId != eigentuemer->OID())
            neu->SetOwner(nullptr);
    }

    // The lists the current statement fills, the visited one first; the lists filled along with an earlier one.
    std::vector<TKurseListe*> FZiele;
    std::unordered_set<const TtiObject*> FMitgelesen;
    std::vector<QPointer<TKurseListe>> FMitgelesenListen;
    QPointer<TtiObject> FErsteListe;
    bool FErsteListeGelesen = false;
};

class TVisKurs_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKurs>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO kurs ( Id, UpdateCount, Bezeichnung, Bis, FachId, Spezial, TypId, Von,  SchulgliederungId, LehrerId, Niveau, OffenerKurs, Art, GrWechsel, Wochentag) Values ( :Id, :UpdateCount, :Bezeichnung, :Bis, :FachId, :Spezial, :TypId, :Von,   :SchulgliederungId, :LehrerId, :Niveau, :OffenerKurs, :Art, :GrWechsel, :Wochentag ) )"));
    }
    void FillParams() override {
        const TKurs& kurs = *VisitedAs<TKurs>();
        // A course row without its branch would belong nowhere and never be read again.
        const TSchulgliederung* schulgliederung = kurs.GetSchulgliederung();
        if (!schulgliederung)
            throw Exception(
                QStringLiteral("Der Kurs \"%1\" gehört zu keiner Schulgliederung und kann nicht gespeichert werden.")
                    .arg(kurs.Bezeichnung()));
        kurs.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), kurs.UpdateCount());
        FillKursParams(Query(), kurs);
        SetIdParamOrNull(Query(), QStringLiteral("SchulgliederungId"), schulgliederung->OID());
    }
};

class TVisKurs_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKurs>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE kurs SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,  Bis = :Bis,  FachId = :FachId,   Spezial = :Spezial,  TypId = :TypId,  Von = :Von,   LehrerId = :LehrerId,   Niveau = :Niveau,   OffenerKurs = :OffenerKurs,   Art = :Art,   GrWechsel = :GrWechsel,   Wochentag = :Wochentag WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        FillKursParams(Query(), *VisitedAs<TKurs>());
    }
};

class TVisKurs_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKurs>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM kurs WHERE Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

void RegisterKursVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisKurs_Read>(QStringLiteral("TVisKurs_Read"));
    registry.Add<TVisKurse_Read>(QStringLiteral("TVisKurse_Read"));
    registry.Add<TVisKurs_Create>(QStringLiteral("TVisKurs_Create"));
    registry.Add<TVisKurs_Update>(QStringLiteral("TVisKurs_Update"));
    registry.Add<TVisKurs_Delete>(QStringLiteral("TVisKurs_Delete"));
}
