// The one table of text widths against the schema the program creates its databases from. (The validation that
// names a too-long field is tested on the test server, through the frames and the imports.)
#include "model/TextLaengen.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/Schulform.h"
#include "model/Sonderpaed.h"
#include "opf/ObjectErrors.h"
#include "support/TestDatabase.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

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
              QStringLiteral("Schulform: Der Text im Feld \"Kuerzel\" ist 21 Zeichen lang, erlaubt sind höchstens 20 "
                             "Zeichen."));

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
              QStringLiteral("Ort: Der Text im Feld \"PLZ\" ist 11 Zeichen lang, erlaubt sind höchstens 10 Zeichen."));

    TSonderpaed sonderpaed;
    sonderpaed.OID().SetAsInteger(3);
    sonderpaed.SetBezeichnung(QString(300, u's'));
    errors.Clear();
    EXPECT_FALSE(sonderpaed.IsValid(errors));
    EXPECT_TRUE(errors.HasMessage(QStringLiteral("Bezeichnung: Der Text im Feld \"Bezeichnung\" ist 300 Zeichen lang, "
                                                 "erlaubt sind höchstens 255 Zeichen.")));
}

} // namespace
} // namespace verko::test
