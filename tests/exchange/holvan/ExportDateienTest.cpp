// The files of the exports to the other program and of the lending export are private and whole: the checks of
// every writer of a file for the user over the fixture's pupils.
#include "base/Exception.h"
#include "exchange/HolvanExporter.h"
#include "exchange/LehrmittelExporter.h"
#include "exchange/holvan/HolvanTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/ZielDateiFaelle.h"

namespace verko::test {
namespace {

class ExportDateienTest : public ExportFixture {
protected:
    // Pupils enough for files of several kilobytes.
    void Pupils(int anzahl) {
        for (int i = 0; i < anzahl; ++i) {
            TAktiveJahrgangsdaten* jgd = nullptr;
            TSchueler* s = NeuerSchueler(QStringLiteral("Müller-Lüdenscheidt %1").arg(i), QStringLiteral("Jürgen"),
                                         i % 2 ? gMaennlich : gWeiblich, &jgd);
            s->SetIdentNummer(QString::number(4711 + i));
            NeueAdresse(*s, QStringLiteral("Lindenstraße %1").arg(i), cHannover);
            NeuesTelefon(*s, QStringLiteral("0511 %1").arg(i));
            NeuerVerantwortlicher(*s, QStringLiteral("Müller"), gWeiblich, vaMutter);
            NeueBelegung(*jgd, cEN, fstErste);
        }
        FAnzahl = anzahl;
    }

    // The export's whole run; the question before a table is replaced answered Yes (the CSV's was the dialog's).
    void Exportiere(THolvanExporter& exporter, const QString& ziel, bool tabelle = true) {
        exporter.SetVorlagenOrdner(FVorlagen.path());
        if (tabelle && QFileInfo::exists(ziel))
            FUI.Answer(TUserAnswer::Yes);
        if (!exporter.FuehreExportDurch(ziel, {FGliederung}, FAnzahl))
            throw Exception(QStringLiteral("nicht exportiert: ") + FUI.Transcript());
    }

    rlim_t NachVorlage(const char* vorlage) const {
        return rlim_t(QFileInfo(FVorlagen.filePath(QString::fromLatin1(vorlage))).size() + 512);
    }

    ScriptedUserInteraction FUI;
    ScriptedDateiAuswahl FDialog;
    TKeinExportFortschritt FFortschritt;
    int FAnzahl = 0;
};

TEST_F(ExportDateienTest, EveryExportFileIsPrivateAndWholeOrTheOldOneStays) {
    Pupils(40);
    const TZielDateiFall faelle[] = {
        {"the other program's DBF",
         [&](const QString& ziel) {
             THolvanExporter exporter(FUI, FDialog, FFortschritt);
             Exportiere(exporter, ziel);
         },
         NachVorlage("Holvan_Template.DBF")},
        {"the lending CSV",
         [&](const QString& ziel) {
             TLehrmittelExporter exporter(FUI, FDialog, FFortschritt);
             exporter.SetDBArt(daCSV);
             Exportiere(exporter, ziel, false);
         }},
        {"the lending DBF",
         [&](const QString& ziel) {
             TLehrmittelExporter exporter(FUI, FDialog, FFortschritt);
             exporter.SetDBArt(daDBase);
             Exportiere(exporter, ziel);
         },
         NachVorlage("Ausleihe_Template.DBF")},
    };
    const char* namen[] = {"S_2017.DBF", "ausleihe.csv", "ausleihe.dbf"};
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const QString ordner = FZiel.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(ordner));
        PruefeZielDatei(faelle[i], QDir(ordner).filePath(QString::fromLatin1(namen[i])));
    }
}

} // namespace
} // namespace verko::test
