/*
 * Looks for newer program and report versions by probing the update server for a file with the
 * next version number, and tells the user the outcome; nothing is downloaded. AutoAktualisierung
 * first decides which kind of search is due and keeps it in fUpdateSucheArt; AutoSuche then runs
 * that kind and moves the next search dates on. Two flags carry the result "up to date" from the
 * searches back to AutoSuche. Each connection takes its proxy settings from FProxy unless a caller
 * passes its own.
 */
#include "shell/UpdaterModul.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "network/InternetVerbindung.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtCore/QUrl>
#include <algorithm>
#include <memory>

namespace {

const QString kProgrammUpdate = QStringLiteral("Programm-Update");
const QString kBerichtsUpdate = QStringLiteral("Berichts-Update");

// Not owned; while it is set, UpdaterModul() returns it instead of the module it creates itself.
TUpdaterModul* gRegistriert = nullptr;

} // namespace

TUpdaterModul::TUpdaterModul(TOptions& options, IUserInteraction& ui, TProxyQuelle proxy)
    : FOptions(options), FUi(ui), FProxy(std::move(proxy)), FZeitlimitMs(TInternetVerbindung::kStandardZeitlimitMs) {}

// Reads the proxy settings anew on each call, so a change in them takes effect at the next
// connection. PruefeFreigabe raises when the internet connection is switched off, and fUpdaterComp
// then keeps its old value.
tProxyRec TUpdaterModul::Verbindungsaufbau() {
    const tProxyRec satz = FProxy();
    TInternetVerbindung::PruefeFreigabe(satz);
    fUpdaterComp = satz.ProxyArt == 1 ? ucIE : ucIndy;
    return satz;
}

// False covers both a missing file and a failed connection. Callers that must tell the two apart
// probe the server afterwards.
bool TUpdaterModul::Existiert(const QString& adresse) {
    try {
        TInternetVerbindung verbindung(Verbindungsaufbau(), FZeitlimitMs);
        return verbindung.Existiert(QUrl(adresse));
    } catch (const std::exception&) {
        return false;
    }
}

QString TUpdaterModul::ServerName() const {
    const QUrl url(QUrl::fromPercentEncoding(FOptions.WebUpdateLink().toUtf8()));
    return url.host().left(256).section(u'/', 0, 0);
}

QString TUpdaterModul::KeinServerText() {
    return QStringLiteral("Es ist kein Update-Server eingerichtet. Die Suche nach Updates ist daher nicht möglich.");
}

// With `satz` the given settings are tried as they are: Verbindungsaufbau is skipped, so neither
// its permission check runs nor does fUpdaterComp change. `ergebnis` receives "OK." or the text of
// the error.
bool TUpdaterModul::PruefeInternetVerbindung(QString& ergebnis, const tProxyRec* satz) {
    if (!ServerEingerichtet()) {
        ergebnis = KeinServerText();
        return false;
    }
    try {
        const tProxyRec proxy = satz ? *satz : Verbindungsaufbau();
        TInternetVerbindung verbindung(proxy, FZeitlimitMs);
        // The server's own port counts: a server address with a port is reached there, not on port 80.
        const QUrl link(QUrl::fromPercentEncoding(FOptions.WebUpdateLink().toUtf8()));
        QString adresse = QStringLiteral("http://") + ServerName();
        // QUrl gives -1 for a link without a port, and nothing is added then; a link with port
        // 8080 gets ":8080" appended to the host.
        if (link.port() > 0)
            adresse += QStringLiteral(":%1").arg(link.port());
        verbindung.Head(QUrl(adresse));
        ergebnis = QStringLiteral("OK.");
        return true;
    } catch (const Exception& e) {
        ergebnis = e.Message();
        return false;
    }
}

// `test` asks for the success message and `mitMeldung` for the failure message. A failed test
// without `mitMeldung` therefore shows nothing and only returns false; a missing update server is
// reported for either flag.
bool TUpdaterModul::PruefeVerbindung(bool test, bool mitMeldung) {
    if (!ServerEingerichtet()) {
        if (test || mitMeldung)
            FUi.Inform(QStringLiteral("Proxy-Test Fehler"), KeinServerText());
        return false;
    }
    QString fehler;
    const bool ok = PruefeInternetVerbindung(fehler);
    if (ok && test)
        FUi.Inform(QStringLiteral("Proxy-Test OK"),
                   QStringLiteral("Verko kann Verbindung zum Server ") + ServerName() + QStringLiteral(" herstellen!"));
    else if (!ok && mitMeldung)
        FUi.Inform(QStringLiteral("Proxy-Test Fehler"), QStringLiteral("Verko kann keine Verbindung zum Server ") +
                                                            ServerName() + QStringLiteral(" herstellen!\r\nFehler: ") +
                                                            fehler);
    return ok;
}

bool TUpdaterModul::PruefeInternetVerbindung(bool test) {
    return PruefeVerbindung(test, fUpdateSucheArt == usaMonatMitInfo);
}

bool TUpdaterModul::PruefeInternetVerbindungFuerSchuldatenAbgleich() {
    // The register is a server of its own: without an update server to probe, only a switched-off internet
    // connection stops the comparison.
    if (!ServerEingerichtet()) {
        try {
            Verbindungsaufbau();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    QString fehler;
    return PruefeInternetVerbindung(fehler);
}

void TUpdaterModul::Info(bool automatisch, const QString& text) {
    if (MitInfo(automatisch))
        FUi.Inform(kProgrammUpdate, text);
}

// Speaks directly through FUi and not through Info, so the offer also appears during an automatic
// search.
void TUpdaterModul::AngebotProgramm() {
    if (FOptions.VerkoInstallArt() == diaKHXInstaller)
        FUi.Inform(kProgrammUpdate, QStringLiteral("Es liegt eine neue Version vor. Bitte starten Sie den "
                                                   "KHXInstaller zur Installation des Updates."));
    else
        // The installer is a Windows program: the offer's first sentence, and nothing is downloaded.
        FUi.Inform(kProgrammUpdate, QStringLiteral("Es liegt eine neue Version vor."));
}

// Returns false on every path, as the search only informs; the probed address is left in
// `adresse`, which stays untouched without a server.
bool TUpdaterModul::ProgrammSuche(bool updateRecht, QString& adresse, bool automatisch, bool test, bool mitLog) {
    if (!ServerEingerichtet()) {
        if (!automatisch)
            FUi.Inform(kProgrammUpdate, KeinServerText());
        return false;
    }
    // Called outside any try: with the connection switched off the search ends here with an
    // exception, which Existiert would have turned into a mere "not found".
    Verbindungsaufbau();
    FbProgrammAktuell = false;
    FOptions.LeseVersionen();
    // The newer version is found by guessing its number: with web version 41 the file probed is
    // verkoSetup42.exe. A test asks for number 1 instead.
    const int nummer = test ? 1 : FOptions.WebVersion() + 1;
    if (mitLog)
        adresse = FOptions.WebUpdateMitLogLink() + QStringLiteral("download.php?sn=%1&pn=%2&pv=%3")
                                                       .arg(FOptions.Schulnummer(), QStringLiteral("verko"))
                                                       .arg(nummer);
    else
        adresse = FOptions.WebUpdateLink() + QStringLiteral("verkoSetup%1.exe").arg(nummer);

    const bool gefunden = Existiert(adresse);
    // In a test the second branch is taken whether or not the file exists: PruefeVerbindung
    // reports on the connection, and no version message follows.
    if (gefunden && !test) {
        if (updateRecht && !FOptions.ConfigParameter() && FOptions.IsServer())
            AngebotProgramm();
        else
            Info(automatisch, QStringLiteral("Es liegt eine neue Version vor. Bitte informieren Sie \r\nIhren "
                                             "Verko-Administrator über die neue Version."));
    } else if (PruefeVerbindung(test, MitInfo(automatisch)) && !test) {
        Info(automatisch, QStringLiteral("Sie benutzen die aktuelle Verko-Version!"));
        // Set only after the server has answered, so a failed connection never counts as "up to
        // date".
        if (automatisch && (fUpdateSucheArt == usaMonatMitInfo || fUpdateSucheArt == usaWocheOhneInfo))
            FbProgrammAktuell = true;
    }
    return false;
}

bool TUpdaterModul::AktualisierungMelden(bool updateRecht, QString& adresse, bool automatisch, bool test) {
    return ProgrammSuche(updateRecht, adresse, automatisch, test, false);
}

bool TUpdaterModul::AktualisierungMeldenMitLog(bool updateRecht, QString& adresse, bool automatisch, bool test) {
    return ProgrammSuche(updateRecht, adresse, automatisch, test, true);
}

bool TUpdaterModul::AktualisierungBerichteMelden(bool updateRecht, QString& adresse, bool automatisch) {
    if (!ServerEingerichtet()) {
        if (!automatisch)
            FUi.Inform(kBerichtsUpdate, KeinServerText());
        return false;
    }
    Verbindungsaufbau();
    fbBerichteAktuell = false;
    FOptions.LeseVersionen();
    // The same guess as for the program: with report version 7 the file probed is
    // verkoBerichte8.exe.
    const int nummer = FOptions.WebVersionBerichte() + 1;
    adresse = FOptions.WebUpdateLink() + QStringLiteral("verkoBerichte%1.exe").arg(nummer);
    if (Existiert(adresse)) {
        if (updateRecht)
            return AktualisierungBerichteInstallieren(nummer, adresse);
        FUi.Inform(kBerichtsUpdate,
                   QStringLiteral("Es liegen neue Berichte vor. Bitte informieren Sie Ihren Verko-Administrator."));
        return false;
    }
    // The file was not found; this probe tells "no new reports" from "server not reachable". Both
    // are reported even in an automatic search.
    QString fehler;
    if (PruefeInternetVerbindung(fehler)) {
        FUi.Inform(kBerichtsUpdate, QStringLiteral("Es liegen keine neuen Berichte vor."));
        if (automatisch && fUpdateSucheArt == usaMonatMitInfo)
            fbBerichteAktuell = true;
    } else {
        FUi.Inform(kBerichtsUpdate, QStringLiteral("Verko kann keine Verbindung zum Server ") + ServerName() +
                                        QStringLiteral(" herstellen"));
    }
    return false;
}

bool TUpdaterModul::AktualisierungBerichteInstallieren(int nummer, const QString& /*adresse*/) {
    // The report installer is a Windows program: the offer's first sentence, and nothing is downloaded.
    FUi.Inform(kBerichtsUpdate, QStringLiteral("Es liegen neue Berichte vor (Version %1).").arg(nummer));
    return false;
}

TUpdateSucheArt TUpdaterModul::AutoAktualisierung(TDateTime heute) {
    // Without an update server nothing can be searched.
    if (FOptions.WebUpdateLink() == QLatin1String("/"))
        return fUpdateSucheArt;
    const bool internetAus = FProxy().ProxyArt == -1;
    // The leading :: selects the free function; without it the member of the same name would hide
    // it.
    fUpdateSucheArt = ::AutoAktualisierung(heute, FOptions.WebNextCheck(), FOptions.WebNextSilentCheck(), internetAus,
                                           fUpdateSucheArt);
    return fUpdateSucheArt;
}

// Relies on fUpdateSucheArt from an earlier AutoAktualisierung. The program is searched in any
// case, the reports only in the monthly search, and only the report search supplies the result.
bool TUpdaterModul::AutoSuche(bool updateRecht, TDateTime heute) {
    fbBerichteAktuell = false;
    FbProgrammAktuell = false;
    QString adresse;
    AktualisierungMelden(updateRecht, adresse, true, false);
    bool ergebnis = false;
    if (fUpdateSucheArt == usaMonatMitInfo) {
        ergebnis = AktualisierungBerichteMelden(updateRecht, adresse, true);
        // The monthly date moves on only when both searches found nothing new. With an update
        // waiting or the server out of reach it stays, so the search remains due.
        if (FbProgrammAktuell && fbBerichteAktuell)
            UpdateAutoAktualisierung(heute);
    } else if (fUpdateSucheArt == usaWocheOhneInfo) {
        // The weekly date moves on whatever the program search found.
        UpdateAutoAktualisierungSilent(heute);
    }
    fbBerichteAktuell = false;
    FbProgrammAktuell = false;
    return ergebnis;
}

// Sets the next monthly check to the first of the following month: 10 March gives 1 April, and any
// day in December gives 1 January of the next year.
void TUpdaterModul::UpdateAutoAktualisierung(TDateTime heute) {
    int jahr = 0, monat = 0, tag = 0;
    heute.DatePart().DecodeDate(jahr, monat, tag);
    const TDateTime ersterNaechsterMonat =
        monat == 12 ? TDateTime::EncodeDate(jahr + 1, 1, 1) : TDateTime::EncodeDate(jahr, monat + 1, 1);
    // Dates only move forward. If 1 April is newly set, the silent check falls on 7 April at the
    // earliest; a later date already stored is kept.
    if (FOptions.WebNextCheck() < ersterNaechsterMonat) {
        FOptions.SetWebNextCheck(ersterNaechsterMonat);
        FOptions.SetWebNextSilentCheck(std::max(FOptions.WebNextSilentCheck(), ersterNaechsterMonat + 6));
    }
    FOptions.Write();
}

void TUpdaterModul::UpdateAutoAktualisierungSilent(TDateTime heute) {
    // Without its time of day, a search on the 10th sets the 16th, unless a later date is stored.
    FOptions.SetWebNextSilentCheck(std::max(FOptions.WebNextSilentCheck(), heute.DatePart() + 6));
    FOptions.Write();
}

// The module of its own is created at the first call with nothing registered and then kept. `ui`
// is static because the module goes on referring to it after this call.
TUpdaterModul& UpdaterModul() {
    if (gRegistriert)
        return *gRegistriert;
    static TMessageBoxUserInteraction ui;
    static std::unique_ptr<TUpdaterModul> eigenes;
    if (!eigenes)
        eigenes = std::make_unique<TUpdaterModul>(Options(), ui);
    return *eigenes;
}

// Takes no ownership: the caller must pass null before destroying the registered module. Null
// brings back the module UpdaterModul() creates itself.
void SetUpdaterModul(TUpdaterModul* modul) {
    gRegistriert = modul;
}
