// The exchange export over the awkward class 7d: pupils whose stored sex ('' or 'x') or recommendation (99) the
// model cannot map are written with those values not given beside every other pupil, and the export's user hears
// of them once, each person named with Id and field.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include "exchange/VerkoXML.h"
#include "exchange/VerkoXMLMapper.h"
#include "opf/UngueltigeWerte.h"

#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// An export needs an import decision too, because TVerkoXMLUmgebung takes one; these answers abort
// or skip rather than overwrite or add.
class KeineImportFragen : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override { return vbAbort; }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

class ExportUngueltigeWerteTest : public CatalogueDbTest {
protected:
    // Member initializers run before this body, so the school number option is already in place
    // when the rows are inserted.
    ExportUngueltigeWerteTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
    }
    // Removes the variable instead of restoring an earlier value, so later tests in the same
    // process do not inherit the directory.
    ~ExportUngueltigeWerteTest() override { qunsetenv("VERKO_DATA_DIR"); }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    ScriptedUserInteraction FUi;
    KeineImportFragen FEntscheidung;
    RecordingProgress FProgress;
    QTemporaryDir FDir;
};

TEST_F(ExportUngueltigeWerteTest, EveryPupilIsWrittenAndTheUserHearsOfTheBadValuesOnce) {
    // Only the kSeltsame pupils are exported; a row added there changes both counts of 14 below.
    std::vector<TOID> ids;
    for (const awkward::TSeltsam& p : awkward::kSeltsame)
        ids.push_back(TOID(p.Id));
    const QString datei = FDir.filePath(QStringLiteral("7d.xml"));
    QString meldung;
    TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
    TVerkoXMLMapper::Write(ids, datei, meldung, true, ieaExportProgress, umgebung);
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Export abgeschlossen. Es wurden 14 Schüler(innen) exportiert.")))
        << meldung.toStdString();
    // The whole list is compared with a single entry, so a second warning, a missing person or
    // another order of the lines fails. The surrounding text comes from UngueltigeWerte::Meldung
    // itself and is not pinned here.
    EXPECT_EQ(FUi.Texts(TUserCallKind::Warn),
              QStringList{UngueltigeWerte::Meldung({
                  QStringLiteral("Leer, Lena (Id 1101): ungültiger Wert \"\" für Feld \"Geschlecht\""),
                  QStringLiteral("Iks, Kim (Id 1102): ungültiger Wert \"x\" für Feld \"Geschlecht\""),
                  QStringLiteral("Empfehlungsfehler, Nora (Id 1113): ungültiger Wert \"99\" für Feld \"Empfehlung\""),
              })})
        << FUi.Transcript().toStdString();
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Error).isEmpty()) << FUi.Transcript().toStdString();

    // Reading the file back tests what was really written, independently of the count the message
    // reports.
    const IXMLVerko xml = LoadVerkoFile(datei, VerkoSchemaFile());
    ASSERT_EQ(xml->Count(), 14);
    QStringList namen;
    for (int i = 0; i < xml->Count(); ++i) {
        const QString nachname = xml->Get(i)->Person()->Nachname();
        namen << nachname;
        if (nachname == QLatin1String("Empfehlungsfehler")) {
            // The stored 99 must come back as empfKeine. This check runs only if the pupil is
            // found, which the loop over the names below ensures.
            EXPECT_EQ(xml->Get(i)->Empfehlung(), empfKeine);
        }
    }
    for (const char* name : {"Leer", "Iks", "Empfehlungsfehler", "Oz"})
        EXPECT_TRUE(namen.contains(QString::fromUtf8(name))) << name;
}

} // namespace
} // namespace verko::test
