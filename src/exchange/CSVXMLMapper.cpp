/*
 * Turns the pupils of the temporary list into an XML document and writes it to a file. Write adds
 * one element per pupil to a new document while a progress display is open, then saves the
 * document to bytes and hands them over in one piece. The completion text is set last, so an
 * exception on the way leaves strMessage empty.
 */
#include "exchange/CSVXMLMapper.h"

#include "base/Exception.h"
#include "base/ZielDatei.h"
#include "exchange/SchuelerXMLMapper.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/ApplicationData.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"

namespace {

// Open from construction to destruction, also when a failure leaves the loop.
class TOffenerFortschritt {
public:
    explicit TOffenerFortschritt(IExportProgress& progress) : FProgress(progress) { FProgress.Open(true); }
    ~TOffenerFortschritt() { FProgress.Close(); }
    // A copy would call Close a second time on the same display.
    TOffenerFortschritt(const TOffenerFortschritt&) = delete;
    TOffenerFortschritt& operator=(const TOffenerFortschritt&) = delete;

private:
    IExportProgress& FProgress;
};

} // namespace

void TCSVXMLMapper::Write(const QString& AFileName, QString& strMessage, IExportProgress& AProgress,
                          const QString& programmversion) {
    strMessage.clear();
    TSchuelerOhneZuordnungListe* liste = AppData().SchuelerListeTemp();
    IXMLVerko xml = TVerkoXMLMapper::NeuesDokument();
    if (!programmversion.isEmpty())
        xml->SetProgrammversion(programmversion);
    {
        TOffenerFortschritt fenster(AProgress);
        AProgress.SetImportExportArt(ieaExportProgress);
        if (liste->Count() > 1)
            AProgress.Show();
        AProgress.SetMax(liste->Count());
        int fertig = 0;
        for (TSchueler* s : *liste) {
            // Reports the pupils already done, so the first call passes 0 and the last one Count
            // minus 1.
            AProgress.Progress(fertig, QString());
            TSchuelerXMLMapper::ObjToXML(xml->Add(), s);
            ++fertig;
        }
    }
    // The inner block has ended, so the display is closed before the document is saved.
    const QByteArray bytes = xml->Element().Document()->SaveToBytes();
    try {
        // Personal data: written whole and privately; an existing file stays as it was after a failure.
        ZielDateiSchreiben(AFileName, bytes);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Fehler beim Analysieren der Datendatei:\r%1").arg(e.Message().trimmed()));
    }
    strMessage = QStringLiteral("Export abgeschlossen. Es wurden %1 Schüler(innen) exportiert.").arg(liste->Count());
}
