// The statements of saving new pupils with two guardians each, everyone with an address and contacts: the rows
// written, and what the save sends beside their INSERTs.
#include "CatalogueDbTest.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QMap>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <initializer_list>
#include <memory>
#include <vector>

namespace verko::test {
namespace {

class SchuelerSpeichernStatementsTest : public CatalogueDbTest {
protected:
    SchuelerSpeichernStatementsTest() {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (700, 'Brelstad', '12345')");
    }

    // The statements of the save since ClearLog, each as its text (parameters left out).
    QStringList Anweisungen() const {
        QStringList texte;
        for (const QString& line : SqlLog())
            if (!line.contains(QStringLiteral("[Params]")))
                texte << line.mid(line.indexOf(QStringLiteral(": ")) + 2).simplified();
        return texte;
    }

    // New pupil n with an address, a telephone contact and two new guardians, each with an address and a
    // telephone contact.
    TSchueler& NeuerSchueler(int n) {
        auto neu = TtiObject::CreateNew<TSchueler>();
        neu->SetNachname(QStringLiteral("N%1").arg(n));
        neu->SetRufname(QStringLiteral("R%1").arg(n));
        neu->SetGeschlecht(gWeiblich);
        auto adresse = TtiObject::CreateNew<TAdresse>(neu->Adressen());
        adresse->SetStrasse(QStringLiteral("Weg %1").arg(n));
        neu->Adressen()->Add(std::move(adresse));
        auto telefon = TtiObject::CreateNew<TTelefonKontakt>(neu->Kontakte());
        telefon->SetAdresse(QStringLiteral("0511 %1").arg(n));
        neu->Kontakte()->Add(std::move(telefon));
        for (int e = 0; e < 2; ++e) {
            auto v = TtiObject::CreateNew<TVerantwortlicher>();
            v->SetNachname(QStringLiteral("V%1").arg(n));
            v->SetRufname(QStringLiteral("E%1").arg(e));
            v->SetArt(e == 0 ? vaMutter : vaVater);
            v->SetGeschlecht(e == 0 ? gWeiblich : gMaennlich);
            auto va = TtiObject::CreateNew<TAdresse>(v->Adressen());
            va->SetStrasse(QStringLiteral("Gasse %1-%2").arg(n).arg(e));
            v->Adressen()->Add(std::move(va));
            auto vt = TtiObject::CreateNew<TTelefonKontakt>(v->Kontakte());
            vt->SetAdresse(QStringLiteral("0170 %1-%2").arg(n).arg(e));
            v->Kontakte()->Add(std::move(vt));
            auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>();
            link->SetVerantwortlicher(std::move(v));
            neu->Verantwortliche()->Add(std::move(link));
        }
        FSchueler.push_back(std::move(neu));
        return *FSchueler.back();
    }

    // Saves new pupils first .. first + anzahl - 1 in one save run; its statements.
    QStringList Speichern(int first, int anzahl) {
        std::vector<TtiObject*> starts;
        for (int n = first; n < first + anzahl; ++n)
            starts.push_back(&NeuerSchueler(n));
        ClearLog();
        TBaseObject::Save(starts);
        return Anweisungen();
    }

    // What the save sent beside its INSERTs, and the INSERTs counted per table.
    static QStringList AusserInserts(const QStringList& anweisungen) {
        QStringList rest;
        for (const QString& a : anweisungen)
            if (!a.startsWith(QStringLiteral("[Prepare] INSERT INTO ")))
                rest << a;
        return rest;
    }
    static QMap<QString, int> InsertsJeTabelle(const QStringList& anweisungen) {
        QMap<QString, int> je;
        const QString kopf = QStringLiteral("[Prepare] INSERT INTO ");
        for (const QString& a : anweisungen)
            if (a.startsWith(kopf))
                ++je[a.mid(kopf.size()).section(QLatin1Char(' '), 0, 0)];
        return je;
    }

    // The rows of each table the save writes, counted on the server.
    QMap<QString, int> ZeilenJeTabelle() const {
        QMap<QString, int> je;
        for (const char* tabelle :
             {"person", "schueler", "verantwortlicher", "schuelerverantwortlicher", "adresse", "kontakt"})
            je[QString::fromLatin1(tabelle)] = Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt();
        return je;
    }
    static QMap<QString, int> Zuwachs(const QMap<QString, int>& vorher, const QMap<QString, int>& nachher) {
        QMap<QString, int> zuwachs = nachher;
        for (auto it = zuwachs.begin(); it != zuwachs.end(); ++it)
            it.value() -= vorher.value(it.key());
        return zuwachs;
    }

    // The rows of a statement, one line a row, sorted.
    QStringList Zeilen(const QString& sql) const {
        QSqlQuery query(Db().Raw());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList zeilen;
        while (query.next()) {
            QStringList zellen;
            for (int i = 0; i < query.record().count(); ++i)
                zellen << query.value(i).toString();
            zeilen << zellen.join(QLatin1Char('|'));
        }
        zeilen.sort();
        return zeilen;
    }

    // School years with year records of other pupils, as a school keeps them.
    void JahreHinzu(int jahre) {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        for (int y = 0; y < jahre; ++y) {
            const int jahr = 20 + y * 10;
            Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (%1, '%2/%3', %4)")
                     .arg(jahr)
                     .arg(2010 + y)
                     .arg(11 + y)
                     .arg(y == jahre - 1 ? 1 : 0));
            Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (%1, 31, %2)")
                     .arg(jahr + 1)
                     .arg(jahr));
            Exec(QStringLiteral("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
                                "(%1, '7a', 7, %2)")
                     .arg(jahr + 2)
                     .arg(jahr + 1));
            for (int s = 0; s < 3; ++s) {
                const int id = 5000 + y * 10 + s;
                Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'A', 'B', "
                                    "'m')")
                         .arg(id));
                Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(id));
                Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, "
                                    "%3, 0)")
                         .arg(id + 1000)
                         .arg(id)
                         .arg(jahr + 2));
            }
        }
    }

    std::vector<std::unique_ptr<TSchueler>> FSchueler;
};

// Per table one INSERT holding the rows of every pupil saved, and nothing else, whether one pupil or four are
// saved and whether the school keeps one year or ten: a statement per pupil beside the INSERTs (a check, an id
// fetch, a transaction of its own) shows as a difference in what is sent beside them, a row per statement as more
// INSERTs, a row left out as fewer rows stored.
TEST_F(SchuelerSpeichernStatementsTest, APupilWithTwoGuardiansIsSavedWithItsRowsInsertsAlone) {
    const QMap<QString, int> leer = ZeilenJeTabelle();
    const QStringList einer = Speichern(0, 1);
    const QMap<QString, int> nachEinem = ZeilenJeTabelle();
    const QStringList vier = Speichern(1, 4);
    const QMap<QString, int> nachVier = ZeilenJeTabelle();
    JahreHinzu(10);
    const QMap<QString, int> mitJahren = ZeilenJeTabelle();
    const QStringList zehnJahre = Speichern(5, 4);
    const QMap<QString, int> nachZehnJahren = ZeilenJeTabelle();

    const QStringList rahmen{QStringLiteral("[Start Trans]"), QStringLiteral("[Commit Trans]")};
    EXPECT_EQ(AusserInserts(einer), rahmen) << einer.join('\n').toStdString();
    EXPECT_EQ(AusserInserts(vier), rahmen) << vier.join('\n').toStdString();
    EXPECT_EQ(AusserInserts(zehnJahre), rahmen) << zehnJahre.join('\n').toStdString();
    const QMap<QString, int> jeTabelle{{"person", 1},  {"schueler", 1}, {"verantwortlicher", 1},
                                        {"schuelerverantwortlicher", 1}, {"adresse", 1}, {"kontakt", 1}};
    EXPECT_EQ(InsertsJeTabelle(einer), jeTabelle);
    EXPECT_EQ(InsertsJeTabelle(vier), jeTabelle);
    EXPECT_EQ(InsertsJeTabelle(zehnJahre), jeTabelle);
    const QMap<QString, int> jeSchueler{{"person", 3},  {"schueler", 1}, {"verantwortlicher", 2},
                                         {"schuelerverantwortlicher", 2}, {"adresse", 3}, {"kontakt", 3}};
    EXPECT_EQ(Zuwachs(leer, nachEinem), jeSchueler);
    QMap<QString, int> jeVier = jeSchueler;
    for (int& anzahl : jeVier)
        anzahl *= 4;
    EXPECT_EQ(Zuwachs(nachEinem, nachVier), jeVier);
    EXPECT_EQ(Zuwachs(mitJahren, nachZehnJahren), jeVier);
}

// The rows of a pupil with two guardians as the save writes them: the persons with their names, the pupil's and
// the guardians' rows, the links, every address and contact with its owner, and each object clean afterwards.
TEST_F(SchuelerSpeichernStatementsTest, ThePupilsGuardiansAddressesAndContactsAreStoredWithTheirOwners) {
    Speichern(7, 1);
    const TSchueler& s = *FSchueler.back();
    const auto id = [](const TtiObject& o) { return o.OID().AsString(); };
    const TVerantwortlicher& mutter = *s.Verantwortliche()->Items(0)->Verantwortlicher();
    const TVerantwortlicher& vater = *s.Verantwortliche()->Items(1)->Verantwortlicher();
    QStringList personen{id(s) + "|R7|N7|w", id(mutter) + "|E0|V7|w", id(vater) + "|E1|V7|m"};
    personen.sort();
    EXPECT_EQ(Zeilen("SELECT Id, Rufname, Nachname, Geschlecht FROM person"), personen);
    EXPECT_EQ(Zeilen("SELECT Id FROM schueler"), QStringList{id(s)});
    QStringList verantwortliche{QStringLiteral("%1|%2").arg(id(mutter)).arg(int(vaMutter)),
                                QStringLiteral("%1|%2").arg(id(vater)).arg(int(vaVater))};
    verantwortliche.sort();
    EXPECT_EQ(Zeilen("SELECT Id, Art FROM verantwortlicher"), verantwortliche);
    QStringList links;
    for (const TSchuelerVerantwortlicher* link : *s.Verantwortliche())
        links << id(*link) + "|" + id(s) + "|" + id(*link->Verantwortlicher());
    links.sort();
    EXPECT_EQ(Zeilen("SELECT Id, SchuelerId, VerantwortlicherId FROM schuelerverantwortlicher"), links);
    QStringList adressen, kontakte;
    for (const TPerson* p : std::initializer_list<const TPerson*>{&s, &mutter, &vater}) {
        adressen << id(*p->Adressen()->Items(0)) + "|" + id(*p) + "|" + p->Adressen()->Items(0)->Strasse();
        kontakte << id(*p->Kontakte()->Items(0)) + "|" + id(*p) + "|0|" + p->Kontakte()->Items(0)->Adresse();
    }
    adressen.sort();
    kontakte.sort();
    EXPECT_EQ(Zeilen("SELECT Id, PersonId, Strasse FROM adresse"), adressen);
    EXPECT_EQ(Zeilen("SELECT Id, PersonId, Art, Adresse FROM kontakt"), kontakte);
    EXPECT_EQ(s.ObjectState(), posClean);
    EXPECT_EQ(mutter.ObjectState(), posClean);
    EXPECT_EQ(vater.Kontakte()->Items(0)->ObjectState(), posClean);
}

} // namespace
} // namespace verko::test
