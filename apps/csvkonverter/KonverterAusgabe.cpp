#include "csvkonverter/KonverterAusgabe.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "exchange/AustauschDatei.h"
#include "persistence/FileUtils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {

// The intermediate XML goes when the ZIP road ends, written or not.
class TZwischendatei {
public:
    explicit TZwischendatei(QString pfad) : FPfad(std::move(pfad)) {}
    ~TZwischendatei() {
        if (QFileInfo::exists(FPfad))
            DateiSicherLoeschen(FPfad, 1);
    }
    TZwischendatei(const TZwischendatei&) = delete;
    TZwischendatei& operator=(const TZwischendatei&) = delete;
    const QString& Pfad() const { return FPfad; }

private:
    QString FPfad;
};

} // namespace

void TKonverterAusgabe::DoWrite(const QString& AZielName, int cFilterIndex) {
    if (AnzahlSchueler() == 0)
        return;
    QString AFileName = AZielName;
    const bool zip = AustauschDateiArt(AFileName, cFilterIndex == cFilterZip ? TAustauschDateiArt::Zip
                                                                            : TAustauschDateiArt::Xml) ==
                     TAustauschDateiArt::Zip;
    QString fehler;
    try {
        QString meldung;
        if (zip) {
            QString passwort;
            const int antwort = Passwort(passwort);
            if (antwort != 1 && antwort != 5)
                return;
            {
                // In a private folder under the target's name, so the container's entry is named like the target
                // and no file of the user's beside the target is overwritten. Folder and plain XML are gone before
                // the message: it may stay open for long.
                QTemporaryDir ordner;
                if (!ordner.isValid())
                    throw Exception(QStringLiteral("Der temporäre Ordner kann nicht angelegt werden: %1")
                                        .arg(ordner.errorString()));
                TZwischendatei xml(ordner.filePath(QFileInfo(AFileName).completeBaseName() + QStringLiteral(".xml")));
                Schreiben(xml.Pfad(), meldung);
                if (QFileInfo::exists(xml.Pfad()))
                    Packen(xml.Pfad(), AFileName, passwort, antwort == 1);
            }
            UI.Inform(QString(), QStringLiteral("Die ZIP-Datei \"%1\" wurde generiert:\r\n%2").arg(AFileName, meldung));
        } else {
            Schreiben(AFileName, meldung);
            UI.Inform(QString(), QStringLiteral("Die XML-Datei \"%1\" wurde generiert:\r\n%2").arg(AFileName, meldung));
        }
        return;
    } catch (const Exception& e) {
        fehler = e.Message();
    } catch (const std::exception& e) {
        fehler = ExceptionText(e);
    }
    // The writers put a file in place only when it is whole: a target there now is an earlier one, which stays.
    UI.Error(QString(), QStringLiteral("Es ist ein Fehler aufgetreten: \r\n%1\r\n\r\nDie Daten wurden nicht konvertiert.")
                            .arg(fehler));
}
