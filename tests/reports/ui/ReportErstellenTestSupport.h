#pragma once
// The report selection and photo file-name dialogs on the test server: a school of two years, three branches and
// four groups, the report module on its database, the global and a user's settings, rights the case chooses, and
// scripted answers.
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "reports/ReportDatenModul.h"
#include "reports/ReportsTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtWidgets/QListWidget>
#include <set>

namespace verko::test {

class ReportErstellenRechte : public IRechteProvider {
public:
    explicit ReportErstellenRechte(std::set<int> rechte) : Rechte(std::move(rechte)) {}
    bool HatRecht(int right) const override { return Rechte.count(right) > 0; }
    std::set<int> Rechte;
};

// Branches 110 (22/23, OBS), 210 (23/24, OBS), 220 (23/24, GS); groups 111 "7a" in 110, 211 "8a" and 212 "8b" in
// 210, 221 "1a" in 220; four year records in 8a, one in 8b and 7a, one pupil in the null group.
inline void ReportErstellenSchule(const TestDatabase& db) {
    const char* const fixture[] = {
        "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS'), "
        "(20, 'Grundschule', 2, 'GS')",
        "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100, '22/23', 0), (200, '23/24', 1)",
        "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200), "
        "(220, 20, 200)",
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '7a', 7, 110), "
        "(211, '8a', 8, 210), (212, '8b', 8, 210), (221, '1a', 1, 220)",
        "INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Alt', 'w'), "
        "(1002, 'Ben', 'Bau', 'm'), (1003, 'Cem', 'Cal', 'm'), (1004, 'Dana', 'Dorn', 'w'), "
        "(1005, 'Emil', 'Esser', 'm'), (1006, 'Fee', 'Fink', 'w'), (1007, 'Gus', 'Gast', 'm')",
        "INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004), (1005), (1006), (1007)",
        "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 111, 0), "
        "(5002, 1002, 211, 0), (5003, 1003, 211, 0), (5004, 1004, 211, 0), (5005, 1005, 211, 0), "
        "(5006, 1006, 212, 0), (5007, 1007, -1, 0)",
    };
    for (const char* sql : fixture)
        db.Exec(QString::fromUtf8(sql));
}

// The options' login on the test database and no preselection; restored afterwards.
class ReportErstellenOptionen {
public:
    explicit ReportErstellenOptionen(const TestDatabase& db) {
        TOptions& o = Options();
        o.SetServerName(db.Server().host);
        o.SetServerPort(db.Server().port);
        o.SetDatabaseName(db.Name());
        o.SetUserName(db.Server().user);
        o.SetUserPassword(db.Server().password);
        o.SetSchuljahr(QString());
        o.SetAbgaengerAusblenden(true);
    }
    ~ReportErstellenOptionen() {
        Options().SetSchuljahr(QString());
        Options().SetNurLaufendesSchuljahr(false);
        Options().SetSchuljahr(QString());
    }
};

// The texts of a check list, "(text)" for an unchecked item.
inline QStringList ReportErstellenListe(const QListWidget* list) {
    QStringList texte;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        texte << (item->checkState() == Qt::Checked ? item->text() : QLatin1Char('(') + item->text() + ')');
    }
    return texte;
}

// Checks (or unchecks) the item of that text as a click does.
inline void ReportErstellenMarkiere(QListWidget* list, const QString& text, bool checked = true) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.first()->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace verko::test
