/*
 * Lets a reader fetch data for all persons of a list with one statement instead of one per person.
 * ListenPersonenSQL fills the reader's SQL template with a subselect that fits the list's class,
 * ListenPersonenParameter binds the key of that subselect, and ListenPersonenZiele collects pairs
 * of person id and receiving object, by which rows can be assigned. The SQL must be set on the
 * query before its parameter is bound, because the binding looks at the text.
 */
#include "persistence/VisListenweiseRead.h"

#include "model/AdressenListe.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/ExportSchuelerListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/KontakteListe.h"
#include "model/ListenPersonen.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/SchulelternschaftenListe.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"

namespace {

// Alle stands for every kind of target: Faellt(Alle, Kontakte) is true, Faellt(Adressen, Kontakte)
// is false.
bool Faellt(TPersonenZiele art, TPersonenZiele unter) {
    return art == TPersonenZiele::Alle || art == unter;
}

// Appends and never clears, so targets of several persons gather in one vector. The address and
// contact lists are entered under their owner's id, not an id of their own. The pointers are
// borrowed from the person.
void PersonUndListen(TPerson& person, std::vector<TListenZiel>& ziele, TPersonenZiele art) {
    const qint64 id = person.OID().AsInteger();
    if (Faellt(art, TPersonenZiele::Personen))
        ziele.emplace_back(id, &person);
    if (Faellt(art, TPersonenZiele::Adressen))
        ziele.emplace_back(id, person.Adressen());
    if (Faellt(art, TPersonenZiele::Kontakte))
        ziele.emplace_back(id, person.Kontakte());
}

// The persons of the list as one SELECT of a column Id, keyed by the list's owner as :Id (an export list: its
// identifiers as :Ids).
QString PersonenDerListe(const TtiObjectList& liste) {
    // The identifiers travel as one bound JSON text, so the statement stays the same for any
    // number of them: "[4,7]" becomes two rows with the Ids 4 and 7.
    if (qobject_cast<const TExportSchuelerListe*>(&liste))
        return QStringLiteral("SELECT ids.Id FROM JSON_TABLE(:Ids, '$[*]' COLUMNS (Id INT PATH '$')) ids");
    // Compares the exact class, where the other tests use qobject_cast and accept derived classes
    // too. A list class derived from this one does not match here and goes on to the tests below.
    if (liste.metaObject() == &TAktiveJahrgangsdatenListe::staticMetaObject)
        return QStringLiteral("SELECT SchuelerId AS Id FROM jahrgangsdaten WHERE GruppeId = :Id");
    if (qobject_cast<const TKlassenkonferenzTeilnahmenListe*>(&liste))
        return QStringLiteral("SELECT PersonId AS Id FROM klassenkonferenz WHERE GruppeId = :Id");
    if (qobject_cast<const TFachkonferenzteilnahmenListe*>(&liste))
        return QStringLiteral("SELECT PersonId AS Id FROM fachkonferenzteilnahme WHERE SchulgliederungId = :Id");
    if (qobject_cast<const TGesamtkonferenzTeilnahmenListe*>(&liste))
        return QStringLiteral("SELECT PersonId AS Id FROM gesamtkonferenz WHERE SchulgliederungId = :Id");
    if (qobject_cast<const TSchulvorstandTeilnahmenListe*>(&liste))
        return QStringLiteral("SELECT PersonId AS Id FROM schulvorstand WHERE SchulgliederungId = :Id");
    // Rows with a SchulgliederungId belong to the school-wide list handled next, hence the IS NULL
    // here.
    if (qobject_cast<const TGruppenelternschaftenListe*>(&liste))
        return QStringLiteral(
            "SELECT VerantwortlicherId AS Id FROM elternschaft WHERE GruppeId = :Id AND SchulgliederungId IS NULL");
    if (qobject_cast<const TSchulelternschaftenListe*>(&liste))
        return QStringLiteral("SELECT VerantwortlicherId AS Id FROM elternschaft WHERE SchulgliederungId = :Id");
    // An empty text means that the list class has no such subselect; ListenPersonenSQL passes this
    // on as an empty statement.
    return QString();
}

} // namespace

void ListenPersonenParameter(const TtiObjectList& liste, TtiQuery& query) {
    const auto* export_ = qobject_cast<const TExportSchuelerListe*>(&liste);
    if (!export_) {
        BindId(query, liste.Owner(), QStringLiteral("Id"));
        return;
    }
    // A statement without :Ids gets no value bound.
    if (query.SQLText().contains(QLatin1String(":Ids")))
        query.SetParamAsString(QStringLiteral("Ids"), export_->IdsAlsJson());
}

void ListenPersonenZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele, TPersonenZiele art) {
    // Only the persons and the lists they own are below a guardian.
    const bool mitVerantwortlichen = Faellt(art, TPersonenZiele::Personen) || Faellt(art, TPersonenZiele::Adressen) ||
                                     Faellt(art, TPersonenZiele::Kontakte);
    for (TPerson* person : ListenPersonen(liste)) {
        // A teacher is read by the readers of the single read afterwards.
        if (auto* schueler = qobject_cast<TSchueler*>(person)) {
            PersonUndListen(*schueler, ziele, art);
            const qint64 id = schueler->OID().AsInteger();
            if (Faellt(art, TPersonenZiele::Verantwortliche))
                ziele.emplace_back(id, schueler->Verantwortliche());
            if (Faellt(art, TPersonenZiele::Attribute))
                ziele.emplace_back(id, schueler->Attribute());
            if (Faellt(art, TPersonenZiele::BefristeteVorgaenge))
                ziele.emplace_back(id, schueler->BefristeteVorgaenge());
            // Guardians are reached through the pupil's links as they stand now; a link without a
            // guardian is skipped. A guardian linked to two listed pupils is entered twice under
            // the same id.
            if (mitVerantwortlichen)
                for (const TSchuelerVerantwortlicher* link : *schueler->Verantwortliche())
                    if (TVerantwortlicher* verantwortlicher = link->Verantwortlicher())
                        PersonUndListen(*verantwortlicher, ziele, art);
        } else if (qobject_cast<TVerantwortlicher*>(person)) {
            // Reached for lists whose persons are themselves guardians.
            PersonUndListen(*person, ziele, art);
        }
    }
}

QString ListenPersonenSQL(const TtiObjectList& liste, const QString& sql) {
    const QString personen = PersonenDerListe(liste);
    if (personen.isEmpty())
        return QString();
    // The union as a derived table: the server materialises its few ids once. As a plain "IN (... UNION ...)" it
    // runs the union as a dependent subquery for every row of the outer table, every address, contact and guardian
    // the school ever stored.
    const QString mitVerantwortlichen =
        QStringLiteral("SELECT pv.Id FROM (") + personen +
        QStringLiteral(" UNION SELECT sv.VerantwortlicherId AS Id FROM schuelerverantwortlicher sv WHERE "
                       "sv.SchuelerId IN (") +
        personen + QStringLiteral(")) pv");
    // Guardians alone, for templates that must not touch the pupils' own rows. A guardian of two
    // pupils may appear twice, which makes no difference inside an IN.
    const QString verantwortliche =
        QStringLiteral("SELECT sv.VerantwortlicherId AS Id FROM schuelerverantwortlicher sv WHERE sv.SchuelerId IN (") +
        personen + QStringLiteral(")");
    QString text = sql;
    // {P} stands for the listed persons, {V} for their guardians and {PV} for both. The braces
    // keep the marks apart, since "{PV}" contains neither "{P}" nor "{V}". In {PV} the person
    // subselect occurs twice, so its named parameter does too.
    text.replace(QStringLiteral("{PV}"), mitVerantwortlichen);
    text.replace(QStringLiteral("{V}"), verantwortliche);
    text.replace(QStringLiteral("{P}"), personen);
    return text;
}
