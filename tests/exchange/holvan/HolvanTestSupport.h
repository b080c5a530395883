/*
 * Fills the global application data with small catalogues, builds one year with a branch and a
 * group on top of them, and gives the tests helpers for pupils, guardians, addresses, phones and
 * courses. Catalogue entries have fixed identifiers and end in state posClean; objects of the year
 * get running identifiers and state posCreate. The helpers find catalogue entries again by
 * identifier through AppData(), so they depend on the constructor having filled it. A scripted
 * save dialog and a DBF reader run in Python complete the set, so that a written table is read by
 * other code than wrote it.
 */
#pragma once
// The fixture of the export tests: the school year "2017/18" with a branch of school form 12 ("Realschule") and
// the group "7a" (grade 7, class teacher Lehmann), built in memory; the cases add their pupils. The catalogues
// the export reads are handed to the application data; new objects take their identifiers from the test server.
// The templates are made by our generator into a private folder; the second reader is Debian's python3-dbfread.
#include "exchange/DBFVorlagen.h"
#include "exchange/ExportZiel.h"
#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/FaecherListe.h"
#include "model/Foerderung.h"
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/LandIso.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/Verantwortlicher.h"
#include "model/VisSetNewListsClean.h"
#include "support/QStringPrinter.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace verko::test {

// Catalogue identifiers of the fixture.
constexpr qint64 cHannover = 301, cKoeln = 302, cEvangelisch = 311, cDeutschland = 321, cAOK = 331, cHSA = 341,
                 cSprachfoerderung = 351, cAchtzigProzent = 361, cRealschule = 371, cEN = 401, cFR = 402, cMS = 403,
                 cEvReligion = 404, cWuN = 405, cLehmann = 501;

// A new object as CreateNew leaves it (state posCreate, its empty lists read), with an identifier of its own.
inline qint64 NaechsteOid() {
    // Counting starts far above the catalogue identifiers (1 to 501), so the first new object gets
    // 100001 and cannot clash with them. The count runs on from test to test in one process; a
    // test must not expect a fixed value.
    static qint64 naechste = 100000; // one sequence for every class, as the server's
    return ++naechste;
}

// The caller owns the result. The owner argument only sets the back reference, so an object made
// for a list must still be added to it, as Neu does.
template <class T> std::unique_ptr<T> NeuesObjekt(TtiObject* owner = nullptr) {
    auto objekt = std::make_unique<T>();
    objekt->OID().SetAsInteger(NaechsteOid());
    objekt->SetOwner(owner);
    objekt->SetObjectState(posCreate);
    TVisSetNewListsClean visitor;
    objekt->Iterate(visitor);
    return objekt;
}

// The list takes over the object, so the plain pointer is fetched before the move empties objekt;
// it is valid as long as the list keeps the object.
template <class T, class L> T* Neu(L* liste) {
    std::unique_ptr<T> objekt = NeuesObjekt<T>(liste);
    T* result = objekt.get();
    liste->Add(std::move(objekt));
    return result;
}

// State posClean is set last, so an entry ends clean whatever the setters called in fill do to its
// state.
template <class T, class F> std::unique_ptr<T> Eintrag(qint64 oid, F&& fill) {
    auto object = std::make_unique<T>();
    object->OID().SetAsInteger(oid);
    fill(*object);
    object->SetObjectState(posClean);
    return object;
}

template <class L> std::unique_ptr<L> SaubereListe() {
    auto liste = std::make_unique<L>();
    liste->SetObjectState(posClean);
    return liste;
}

// The records of a DBF file as dbfread gives them: field name to value (dates as ISO text).
inline std::vector<QJsonObject> DbfRead(const QString& datei, const char* encoding = "cp1252") {
    // default=str turns values JSON has no type for into text, so date(2005, 3, 9) arrives as
    // "2005-03-09", while an empty date stays null. File and encoding come in as arguments and
    // need no quoting inside the script.
    const QString script = QStringLiteral("import dbfread, json, sys\n"
                                          "t = dbfread.DBF(sys.argv[1], encoding=sys.argv[2])\n"
                                          "print(json.dumps({'fields': [[f.name, f.type, f.length] for f in t.fields],"
                                          " 'records': [dict(r) for r in t]}, default=str))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, datei, QString::fromLatin1(encoding)});
    p.waitForFinished(60000);
    // An ASSERT cannot stand here, since it returns without a value. After a run without output
    // the text parses to an empty object and the result is an empty vector, which is why the tests
    // check the number of records before they index.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    std::vector<QJsonObject> records;
    for (const QJsonValue& r : doc.value(QStringLiteral("records")).toArray())
        records.push_back(r.toObject());
    return records;
}

// The save dialog of a test: records what it was shown and answers with a name and a filter (or cancels).
class ScriptedDateiAuswahl : public IExportDateiAuswahl {
public:
    bool Speichern(TExportDateiDialog& dialog) override {
        // The copy is taken before the answer is written into dialog, so Gezeigt holds what the
        // exporter proposed, not what was chosen.
        Gezeigt.push_back(dialog);
        if (Antworten.empty())
            return false;
        // The pair is copied, not bound by reference, because pop_front destroys the element.
        const auto [name, filter] = Antworten.front();
        Antworten.pop_front();
        dialog.Dateiname = name;
        if (filter > 0)
            dialog.FilterIndex = filter;
        return true;
    }
    // Each shown dialog uses up one answer, in the order queued; with none left the dialog counts
    // as cancelled.
    std::deque<std::pair<QString, int>> Antworten;
    std::vector<TExportDateiDialog> Gezeigt;
};

class ExportFixture : public ::testing::Test {
protected:
    ExportFixture() {
        // Drops what an earlier test left in the global data; the reference is fetched only
        // afterwards, so that it refers to the data filled here.
        FreeAppData();
        TApplicationData& app = AppData();
        auto orte = SaubereListe<TOrteListe>();
        orte->Add(Eintrag<TOrt>(cHannover, [](TOrt& o) {
            o.SetName(QStringLiteral("Hannover"));
            o.SetPLZ(QStringLiteral("30159"));
            o.SetOrtsteil(QStringLiteral("Mitte"));
            o.SetLandkreis(QStringLiteral("Region Hannover"));
        }));
        orte->Add(Eintrag<TOrt>(cKoeln, [](TOrt& o) {
            o.SetName(QStringLiteral("Köln"));
            o.SetPLZ(QStringLiteral("50667"));
        }));
        app.Uebernehmen(std::move(orte));
        auto konfessionen = SaubereListe<TKonfessionenListe>();
        konfessionen->Add(Eintrag<TKonfession>(
            cEvangelisch, [](TKonfession& k) { k.SetBezeichnung(QStringLiteral("evangelisch")); }));
        app.Uebernehmen(std::move(konfessionen));
        app.Uebernehmen(SaubereListe<TLaenderListe>());
        auto laender = SaubereListe<TLaenderIsoListe>();
        laender->Add(
            Eintrag<TLandIso>(cDeutschland, [](TLandIso& l) { l.SetBezeichnung(QStringLiteral("Deutschland")); }));
        app.Uebernehmen(std::move(laender));
        auto kassen = SaubereListe<TKrankenkassenListe>();
        kassen->Add(Eintrag<TKrankenkasse>(cAOK, [](TKrankenkasse& k) { k.SetBezeichnung(QStringLiteral("AOK")); }));
        app.Uebernehmen(std::move(kassen));
        auto abschluesse = SaubereListe<TAbschlussArtenListe>();
        abschluesse->Add(Eintrag<TAbschlussArt>(cHSA, [](TAbschlussArt& a) {
            a.SetKennzahl(QStringLiteral("HSA"));
            a.SetBezeichnung(QStringLiteral("Hauptschulabschluss"));
        }));
        app.Uebernehmen(std::move(abschluesse));
        auto foerderungen = SaubereListe<TFoerderungenListe>();
        foerderungen->Add(Eintrag<TFoerderung>(
            cSprachfoerderung, [](TFoerderung& f) { f.SetBezeichnung(QStringLiteral("Sprachförderung")); }));
        app.Uebernehmen(std::move(foerderungen));
        auto ausleihen = SaubereListe<TLehrmittelausleihenListe>();
        // The two values go to different columns: 80 is expected as an amount in column 45, the
        // text in column 50.
        ausleihen->Add(Eintrag<TLehrmittelausleihe>(cAchtzigProzent, [](TLehrmittelausleihe& l) {
            l.SetBezeichnung(QStringLiteral("80%-Zahler"));
            l.SetProzent(80);
        }));
        app.Uebernehmen(std::move(ausleihen));
        auto schulformen = SaubereListe<TSchulformenListe>();
        schulformen->Add(Eintrag<TSchulform>(cRealschule, [](TSchulform& s) {
            s.SetKennzahl(12);
            s.SetBezeichnung(QStringLiteral("Realschule"));
        }));
        app.Uebernehmen(std::move(schulformen));
        auto schule = Eintrag<TSchule>(1, [](TSchule&) {});
        // The lambda adds to schule by reference and may be called only until schule is moved into
        // the application data below.
        const auto fach = [&](qint64 oid, const char* kennzahl, const char* name, TFachKategorie kategorie) {
            schule->Faecher()->Add(Eintrag<TFach>(oid, [&](TFach& f) {
                f.SetKennzahl(QString::fromUtf8(kennzahl));
                f.SetBezeichnung(QString::fromUtf8(name));
                f.SetKategorie(kategorie);
            }));
        };
        fach(cEN, "EN", "Englisch", fkFremdsprache);
        fach(cFR, "FR", "Französisch", fkFremdsprache);
        fach(cMS, "MS", "Herkunftssprache", fkFremdsprache);
        fach(cEvReligion, "RE", "Religion ev.", fkEvReligion);
        fach(cWuN, "WN", "Werte und Normen", fkSonstige);
        schule->Faecher()->SetObjectState(posClean);
        app.Uebernehmen(std::move(schule));
        // The teachers' list already belongs to the application data, so it is filled in place and
        // marked posClean once the entry is in.
        app.LehrerListe()->Add(
            Eintrag<TLehrer>(cLehmann, [](TLehrer& l) { l.SetNachname(QStringLiteral("Lehmann")); }));
        app.LehrerListe()->SetObjectState(posClean);

        // The fixture owns the year; branch and group belong to lists below it, so FGliederung and
        // FGruppe are valid only until FJahr is reset. The catalogues must be in place by now,
        // because Find looks up the school form and the teacher in them.
        FJahr = NeuesObjekt<TSchuljahr>();
        FJahr->SetBezeichnung(QStringLiteral("2017/18"));
        FGliederung = Neu<TSchulgliederung>(FJahr->Schulgliederungen());
        FGliederung->SetSchulform(app.Schulformen()->Find(TOID(cRealschule)));
        FGruppe = Neu<TGruppe>(FGliederung->Gruppen());
        FGruppe->SetBezeichnung(QStringLiteral("7a"));
        FGruppe->SetJahrgangsstufe(7);
        FGruppe->SetLehrer1(app.LehrerListe()->Find(TOID(cLehmann)));

        ErzeugeDBFVorlagen(FVorlagen.path());
    }
    ~ExportFixture() override {
        // The year goes first, because its records point to the pupils, and the application data
        // last, because year and pupils point into its catalogues. The members' own destruction
        // would run in reverse order and free FSchueler before FJahr.
        FJahr.reset();
        FSchueler.clear();
        FreeAppData();
    }

    // A pupil with a year record in the group; the record lends the pupil, which the fixture keeps.
    TSchueler* NeuerSchueler(const QString& nachname, const QString& vorname, TGeschlecht geschlecht,
                             TAktiveJahrgangsdaten** jahrgangsdaten = nullptr) {
        // The vector holds pointers, so a pupil keeps its address when later calls make the vector
        // grow.
        FSchueler.push_back(NeuesObjekt<TSchueler>());
        TSchueler* s = FSchueler.back().get();
        // The first name is the call name, as the imports leave it; the given names stay empty.
        s->SetNachname(nachname);
        s->SetRufname(vorname);
        s->SetGeschlecht(geschlecht);
        TAktiveJahrgangsdaten* jgd = Neu<TAktiveJahrgangsdaten>(FGruppe->Jahrgangsdaten());
        jgd->SetSchueler(s);
        if (jahrgangsdaten)
            *jahrgangsdaten = jgd;
        return s;
    }
    static TVerantwortlicher* NeuerVerantwortlicher(TSchueler& s, const QString& nachname, TGeschlecht geschlecht,
                                                    TVerantwortlichenArt art) {
        // The guardian hangs on the pupil through a link object that takes it over, hence the
        // pointer is fetched back from the link.
        TSchuelerVerantwortlicher* link = Neu<TSchuelerVerantwortlicher>(s.Verantwortliche());
        link->SetVerantwortlicher(NeuesObjekt<TVerantwortlicher>());
        TVerantwortlicher* v = link->Verantwortlicher();
        v->SetNachname(nachname);
        // Call name and given names come out different, "V-Müller" and "Vornamen von Müller" for
        // Müller, so a test can tell which of them reached a column.
        v->SetRufname(QStringLiteral("V-") + nachname);
        v->SetVornamen(QStringLiteral("Vornamen von ") + nachname);
        v->SetGeschlecht(geschlecht);
        v->SetArt(art);
        return v;
    }
    static void NeueAdresse(TPerson& p, const QString& strasse, qint64 ort) {
        TAdresse* a = Neu<TAdresse>(p.Adressen());
        a->SetStrasse(strasse);
        a->SetOrt(AppData().Orte()->Find(TOID(ort)));
    }
    static void NeuesTelefon(TPerson& p, const QString& nummer) {
        Neu<TTelefonKontakt>(p.Kontakte())->SetAdresse(nummer);
    }
    static void NeueBelegung(TJahrgangsdaten& jgd, qint64 fach, TFremdsprachenTyp typ = fstNichtZutreffend) {
        TAktiveBelegung* b = Neu<TAktiveBelegung>(jgd.Belegungen());
        b->SetFach(AppData().Schule()->Faecher()->Find(TOID(fach)));
        b->SetFremdsprachenTyp(typ);
    }

    // Templates and results have separate folders, because a test compares the full listing of
    // FZiel with the one exported file. Both folders are removed with the fixture.
    QTemporaryDir FVorlagen;
    QTemporaryDir FZiel;
    std::unique_ptr<TSchuljahr> FJahr;
    TSchulgliederung* FGliederung = nullptr;
    TGruppe* FGruppe = nullptr;
    std::vector<std::unique_ptr<TSchueler>> FSchueler;
};

} // namespace verko::test
