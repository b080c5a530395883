// The one table of text widths against the schema the program creates its databases from. (The validation that
// names a too-long field is tested on the test server, through the frames and the imports.)
#include "model/TextLaengen.h"
#include "model/AttributTyp.h"
#include "model/Benutzer.h"
#include "model/Fach.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/Kurs.h"
#include "model/Lehrmittelausleihe.h"
#include "model/Nachbarschule.h"
#include "model/Ort.h"
#include "model/Recht.h"
#include "model/Rolle.h"
#include "model/Schueler.h"
#include "model/Schulform.h"
#include "model/Schuljahr.h"
#include "model/Sonderpaed.h"
#include "model/Standort.h"
#include "opf/ObjectErrors.h"
#include "support/TestDatabase.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace verko::test {
namespace {

TEST(TextLaengen, EveryWidthIsTheSchemasAndEveryPropertyExists) {
    TestDatabase db;
    QSet<QString> inTabelle;
    for (const TTextSpalte& spalte : TextSpalten()) {
        const QString name = QLatin1String(spalte.Tabelle) + u'.' + QLatin1String(spalte.Spalte);
        inTabelle.insert(name);
        const QVariant breite = db.Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND "
                                                         "COLUMN_NAME = '%2'")
                                              .arg(QLatin1String(spalte.Tabelle), QLatin1String(spalte.Spalte)));
        EXPECT_EQ(breite.toInt(), spalte.Laenge) << name.toStdString();
        // A property name the class does not have would never be checked.
        const int index = spalte.Klasse->indexOfProperty(spalte.Eigenschaft);
        ASSERT_GE(index, 0) << spalte.Klasse->className() << "." << spalte.Eigenschaft;
        EXPECT_EQ(spalte.Klasse->property(index).metaType().id(), QMetaType::QString) << spalte.Eigenschaft;
        EXPECT_EQ(MaxTextLaenge(*spalte.Klasse, QLatin1String(spalte.Eigenschaft)), spalte.Laenge)
            << spalte.Eigenschaft;
    }
    EXPECT_EQ(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Nachname")), 100) << "found on the base class";
    EXPECT_EQ(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Bemerkungen")), 0) << "a TEXT column";

    // Every width-limited text column of the schema is in the table, except those no editor, grid or import
    // writes text into.
    const QSet<QString> ausgenommen = {
        "infoprogramm.Programm",                     // the program's own name
        "person.Geschlecht",                         // a number in the model, written as its code
        "person.guid",                               // made by the program
        "jahrgangsdaten.Schulname",                  // copies of a school's, branch's and group's names, which are
        "jahrgangsdaten.Schulgliederungbezeichnung", // limited where they are typed
        "jahrgangsdaten.Gruppenbezeichnung",
        "belegung.KursBezeichnung", // the course's designation, as wide
        "elternschaft.Bezeichnung", // not written by the program
        "fremdsprachen.Kennzahl",
        "fremdsprachen.Bezeichnung", // the statistics' fixed catalogue
        "benutzer.Passwort",         // the cipher of the password, not the typed text
        "konfig.Eigenschaft",
        "konfig.WertString",  // the program's own keys and values
        "filter.Bezeichnung", // limited by the filter dialog
    };
    QSqlQuery spalten(db.Raw());
    ASSERT_TRUE(
        spalten.exec(QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS "
                                    "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN ('varchar', 'char') "
                                    "AND TABLE_NAME IN (SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                    "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE')")));
    int gezaehlt = 0;
    while (spalten.next()) {
        const QString name = spalten.value(0).toString();
        ++gezaehlt;
        EXPECT_TRUE(inTabelle.contains(name) || ausgenommen.contains(name)) << name.toStdString();
    }
    EXPECT_GT(gezaehlt, 80);
}

// The validation names the record and the field, for each class the width table covers, with the character count
// the server counts (not UTF-16 units).
TEST(TextLaengen, TheValidationNamesTheRecordAndTheField) {
    // Identifiers as read, so that no test needs the generator.
    TSchulform form;
    form.OID().SetAsInteger(1);
    form.SetBezeichnung(QStringLiteral("Realschule"));
    form.SetKuerzel(QString(21, u'x'));
    TtiObjectErrors errors;
    EXPECT_FALSE(form.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage,
              QStringLiteral("Schulform \"Realschule\": Der Text im Feld \"Kuerzel\" ist 21 Zeichen lang, erlaubt sind "
                             "höchstens 20 Zeichen."));

    TOrt ort;
    ort.OID().SetAsInteger(2);
    ort.SetName(QStringLiteral("Hannover"));
    QString zehn;
    for (int i = 0; i < 10; ++i)
        zehn += QStringLiteral("\U0001F600");
    ort.SetPLZ(zehn);
    errors.Clear();
    EXPECT_TRUE(TextLaengenPruefen(ort, QStringLiteral("Ort"), errors)) << "ten characters in twenty UTF-16 units";
    ort.SetPLZ(QStringLiteral("30159-12345"));
    EXPECT_FALSE(ort.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage,
              QStringLiteral("Ort \"Hannover\": Der Text im Feld \"PLZ\" ist 11 Zeichen lang, erlaubt sind höchstens "
                             "10 Zeichen."));
}

// Every catalogue names the entry the user has to mend as its catalogue shows it (its code or short name, else
// its designation), and the field. A name that is itself the too-long text is shown by its beginning. (An ISO
// country reads the statistics countries when it is made: its case is in the ISO-country dialog's test.)
TEST(TextLaengen, EveryCatalogueNamesItsEntryAndTheField) {
    // 256 characters whose first twenty read as a word; the message shows those and "...".
    const QString lang = QStringLiteral("Mathematik-Foerderkurs") + QString(234, u'x');
    const QString kopf = QStringLiteral("\"Mathematik-Foerderku...\"");
    struct TFall {
        const char* name;
        std::function<std::unique_ptr<TtiObject>()> neu;
        std::vector<std::pair<const char*, QString>> werte;
        QString meldung;
    } faelle[] = {
        {"subject by its code",
         [] { return std::make_unique<TFach>(); },
         {{"Kennzahl", QStringLiteral("M")}, {"Bezeichnung", lang}},
         QStringLiteral("Fach \"M\": Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind höchstens "
                        "255 Zeichen.")},
        {"subject whose code is too long, by its designation",
         [] { return std::make_unique<TFach>(); },
         {{"Kennzahl", QString(21, u'k')}, {"Bezeichnung", QStringLiteral("Mathematik")}},
         QStringLiteral("Fach \"Mathematik\": Der Text im Feld \"Kennzahl\" ist 21 Zeichen lang, erlaubt sind "
                        "höchstens 20 Zeichen.")},
        {"course",
         [] { return std::make_unique<TKurs>(); },
         {{"Bezeichnung", QStringLiteral("M-GK1")}, {"Spezial", lang}},
         QStringLiteral("Kurs \"M-GK1\": Der Text im Feld \"Spezial\" ist 256 Zeichen lang, erlaubt sind höchstens "
                        "255 Zeichen.")},
        {"school year",
         [] { return std::make_unique<TSchuljahr>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Schuljahr %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind höchstens "
                        "255 Zeichen.")
             .arg(kopf)},
        {"school form by its short name",
         [] { return std::make_unique<TSchulform>(); },
         {{"Kuerzel", QStringLiteral("RS")}, {"Bezeichnung", lang}},
         QStringLiteral("Schulform \"RS\": Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")},
        {"attribute",
         [] { return std::make_unique<TAttributTyp>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Attribut %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind höchstens "
                        "255 Zeichen.")
             .arg(kopf)},
        {"place by its name",
         [] { return std::make_unique<TOrt>(); },
         {{"PLZ", QStringLiteral("30159")}, {"Name", QStringLiteral("Hannover")}, {"Ortsteil", lang}},
         QStringLiteral("Ort \"Hannover\": Der Text im Feld \"Ortsteil\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 100 Zeichen.")},
        {"neighbour school",
         [] { return std::make_unique<tNachbarschule>(); },
         {{"SchulFormName", QStringLiteral("GS Nord")}, {"VonNach", lang}},
         QStringLiteral("Nachbarschule \"GS Nord\": Der Text im Feld \"VonNach\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")},
        {"lending kind",
         [] { return std::make_unique<TLehrmittelausleihe>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Lehrmittelausleihe %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")
             .arg(kopf)},
        {"user",
         [] { return std::make_unique<tBenutzer>(); },
         {{"Name", lang}},
         QStringLiteral("Benutzer %1: Der Text im Feld \"Name\" ist 256 Zeichen lang, erlaubt sind höchstens 100 "
                        "Zeichen.")
             .arg(kopf)},
        {"role",
         [] { return std::make_unique<tRolle>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Rolle %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind höchstens 100 "
                        "Zeichen.")
             .arg(kopf)},
        {"right",
         [] { return std::make_unique<tRecht>(); },
         {{"Bezeichnung", QStringLiteral("Schreiben")}, {"Beschreibung", lang}},
         QStringLiteral("Recht \"Schreiben\": Der Text im Feld \"Beschreibung\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")},
        {"school site",
         [] { return std::make_unique<TStandort>(); },
         {{"Name", QStringLiteral("Außenstelle Süd")}, {"Telefon", QString(51, u'0')}},
         QStringLiteral("Standort \"Außenstelle Süd\": Der Text im Feld \"Telefon\" ist 51 Zeichen lang, erlaubt sind "
                        "höchstens 50 Zeichen.")},
        {"designation with key number, by the number",
         [] { return std::make_unique<TKonfession>(); },
         {{"Kennzahl", QStringLiteral("RK")}, {"Bezeichnung", lang}},
         QStringLiteral("Bezeichnung mit Kennzahl \"RK\": Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, "
                        "erlaubt sind höchstens 255 Zeichen.")},
        {"designation",
         [] { return std::make_unique<TKrankenkasse>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Bezeichnung %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")
             .arg(kopf)},
        {"special-needs designation",
         [] { return std::make_unique<TSonderpaed>(); },
         {{"Bezeichnung", lang}},
         QStringLiteral("Bezeichnung %1: Der Text im Feld \"Bezeichnung\" ist 256 Zeichen lang, erlaubt sind "
                        "höchstens 255 Zeichen.")
             .arg(kopf)},
    };
    qint64 id = 10;
    for (const TFall& f : faelle) {
        std::unique_ptr<TtiObject> objekt = f.neu();
        objekt->OID().SetAsInteger(++id);
        TtiObjectErrors errors;
        try {
            for (const auto& [eigenschaft, wert] : f.werte)
                ASSERT_TRUE(objekt->setProperty(eigenschaft, wert)) << f.name << ": " << eigenschaft;
            EXPECT_FALSE(objekt->IsValid(errors)) << f.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << f.name << ": " << e.what();
            continue;
        }
        QStringList meldungen;
        for (int i = 0; i < errors.Count(); ++i)
            meldungen << errors.Items(i).ErrorMessage;
        // Other rules of the class (a report column name too long, a missing password) may add their own.
        EXPECT_TRUE(meldungen.contains(f.meldung)) << f.name << ":\n" << meldungen.join(u'\n').toStdString();
        EXPECT_EQ(meldungen.filter(QStringLiteral("Der Text im Feld")).size(), 1) << f.name;
    }
}

} // namespace
} // namespace verko::test
