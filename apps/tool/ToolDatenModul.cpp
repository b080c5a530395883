#include "tool/ToolDatenModul.h"

#include "base/Exception.h"
#include "base/TextEncryption.h"
#include "base/UserInteraction.h"
#include "db/SqlError.h"
#include "editing/FormIBAN.h"
#include "model/Kontakt.h"
#include "model/VerkoIBAN.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/DBControl.h"
#include "shell/DBStatusForm.h"
#include "shell/LoginForm.h"

namespace {

// Stored statements, line by line as the queries hold them.
QString Zeilen(std::initializer_list<const char*> zeilen) {
    QString text;
    for (const char* zeile : zeilen)
        text += QString::fromUtf8(zeile) + QStringLiteral("\r\n");
    return text;
}

// The remark statements change two rows per pupil, the remark and the person's row version (the key joins them one
// to one, and the server counts the rows matched): the report counts pupils.
constexpr int cZeilenJeSchueler = 2;

QString FehlerText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

TToolDatenModul::TToolDatenModul(TOptions& options, IUserInteraction& user, QWidget* owner)
    : FOptions(options), FUser(user), FOwner(owner), FConnection(std::make_unique<TSqlConnection>()) {
    qryInfo = std::make_unique<TSqlQuery>(*FConnection);
    qryInfo->SetSQL(Zeilen({"SELECT * FROM info"}));
    qryBenutzer = std::make_unique<TSqlQuery>(*FConnection);
    // A deleted account keeps its row (and its password): it must not log in.
    qryBenutzer->SetSQL(Zeilen({"SELECT ID, RolleID FROM benutzer ", "where Name = :Name", "and Passwort = :Passwort",
                                "and Deleted = 0"}));
    qryOrte = std::make_unique<TSqlQuery>(*FConnection);
    qryOrte->SetSQL(Zeilen({"SELECT * FROM ort"}));
    qryAendern = std::make_unique<TSqlQuery>(*FConnection);
    qryBankdaten = std::make_unique<TSqlQuery>(*FConnection);
    qryBankdaten->SetSQL(Zeilen({"SELECT p.Nachname, p.Rufname, k.* from kontakt k ",
                                 "inner join person p on p.ID = k.personid", "where", " k.Art = 2 /*kaBank*/",
                                 "order by", "p.nachname, p.rufname, p.id;"}));
    qryUpdateBankKontakt = std::make_unique<TSqlQuery>(*FConnection);
    qryUpdateBankKontakt->SetSQL(Zeilen({"UPDATE kontakt", "SET    Adresse = :IBAN,", "UpdateCount = :NewUpdateCount",
                                         "WHERE  ID = :ID and ART = 2 and UpdateCount = :UpdateCount;"}));
    OnLoginDialog = [this] { return TLoginForm::AcquireLoginInformations(FOwner, FOptions, &FUser); };
    OnIBANDialog = [this](const QString& alt, QString& iban) {
        TFormIBAN dialog(FOwner, &FUser);
        dialog.SetBankverbindungAlt(alt);
        if (dialog.exec() != mrOk)
            return false;
        iban = dialog.IBAN();
        return true;
    };
    OnDBControl = [this] {
        static TDBStatusDisplay status;
        TDBControl::GetInstance(FUser, &status);
    };
}

TToolDatenModul::~TToolDatenModul() {
    FConnection->Close();
}

bool TToolDatenModul::LoginDialog() {
    return OnLoginDialog();
}

bool TToolDatenModul::ConnectToDatabase() {
    OnDBControl();
    while (LoginDialog()) {
        try {
            MyConnectionBeforeConnect();
            FConnection->Params().User = FOptions.UserName();
            FConnection->Params().Password = FOptions.UserPassword();
            FConnection->Open();
        } catch (const std::exception&) {
            FOptions.SetAutoLogon(false);
            FUser.Error(QString(), QStringLiteral("Die Verbindung mit der Datenbank konnte nicht hergestellt werden."));
            continue;
        }
        try {
            if (MyConnectionAfterConnect())
                return true;
        } catch (const std::exception& e) {
            FUser.Error(QString(), QStringLiteral("Fehler beim Verbinden mit der Datebank.\r\rDetails:\r") + FehlerText(e));
        }
        FConnection->Close();
        return false;
    }
    FOptions.SetAutoLogon(false);
    FUser.Warn(QString(), QStringLiteral("Sie haben die Anmeldung an die Datenbank abgebrochen.\rDas Programm wird nun "
                                         "beendet."));
    return false;
}

void TToolDatenModul::MyConnectionBeforeConnect() {
    // As every connection of the program: "localhost" over TCP, so that the options' port counts.
    const TSqlConnectionParams params =
        ServerConnectionParams(FOptions, QString(), QString(), FOptions.DatabaseName());
    FConnection->Params().Host = params.Host;
    FConnection->Params().Port = params.Port;
    FConnection->Params().Database = params.Database;
    FConnection->Params().Socket = params.Socket;
}

bool TToolDatenModul::MyConnectionAfterConnect() {
    qryInfo->Open();
    int minor = 0;
    int major = 0;
    if (!qryInfo->Eof()) {
        minor = qryInfo->FieldAsInteger(QStringLiteral("DBVersionMinor"));
        major = qryInfo->FieldAsInteger(QStringLiteral("DBVersionMajor"));
    }
    qryInfo->Close();
    if (minor == FOptions.DBVersionMinor() && major == FOptions.DBVersionMajor())
        return true;
    FUser.Error(QString(),
                QStringLiteral("Ihre aktuelle Datenbank-Version %1.%2 ist nicht kompatibel zu diesem Programm.\r\rBitte "
                               "verwenden Sie nur die zum Verko-Hauptprogramm passende Version dieses Programms, "
                               "\rbzw. verwenden Sie das Verko-Hauptprogramm, um Ihre Datenbank zu aktualisieren!")
                    .arg(major)
                    .arg(minor));
    return false;
}

int TToolDatenModul::ConnectBenutzer() {
    const QString passwort = EncryptString(FOptions.BenutzerPassword());
    qryBenutzer->SetParamAsString(QStringLiteral("Name"), FOptions.BenutzerName());
    qryBenutzer->SetParamAsString(QStringLiteral("Passwort"), passwort);
    qryBenutzer->Open();
    const bool gefunden = !qryBenutzer->Eof();
    const int id = gefunden ? qryBenutzer->FieldAsInteger(QStringLiteral("ID")) : 0;
    const int rolle = gefunden ? qryBenutzer->FieldAsInteger(QStringLiteral("RolleID")) : 0;
    qryBenutzer->Close();
    // The row matched the encrypted password: an empty one means the account has none yet.
    if (gefunden && passwort.isEmpty()) {
        FOptions.SetRollenID(0);
        return -2;
    }
    FOptions.SetRollenID(rolle);
    if (!gefunden)
        return -1;
    FOptions.SetBenutzerID(id);
    return id;
}

bool TToolDatenModul::IsAdmin() const {
    return FOptions.IsAdmin();
}

bool TToolDatenModul::IsBenutzer() const {
    return FOptions.IsBenutzer();
}

std::vector<TOrtEintrag> TToolDatenModul::HoleOrtsListe() {
    std::vector<TOrtEintrag> orte;
    qryOrte->Open();
    for (; !qryOrte->Eof(); qryOrte->Next()) {
        TOrtEintrag ort;
        ort.Text = qryOrte->FieldAsString(QStringLiteral("PLZ")) + u' ' + qryOrte->FieldAsString(QStringLiteral("Name"));
        const QString ortsteil = qryOrte->FieldAsString(QStringLiteral("Ortsteil"));
        if (!ortsteil.isEmpty())
            ort.Text += QStringLiteral(" (") + ortsteil + u')';
        ort.Id = qryOrte->FieldAsInteger(QStringLiteral("Id"));
        orte.push_back(ort);
    }
    qryOrte->Close();
    return orte;
}

qint64 TToolDatenModul::PLZAendern(int ortId, const QString& plz) {
    qryAendern->SetSQL(QStringLiteral("UPDATE ort SET    PLZ = :PLZ,        UpdateCount = UpdateCount + 1 WHERE Id = "
                                      ":Id"));
    qryAendern->SetParamAsString(QStringLiteral("PLZ"), plz);
    qryAendern->SetParamAsInteger(QStringLiteral("Id"), ortId);
    return AendernAusfuehren();
}

qint64 TToolDatenModul::StrasseAendern(int ortId, const QString& alt, const QString& neu) {
    // The old beginning is cut off by its length in characters; the pattern matches it as literal text, so that
    // no wildcard can match more than the length that is cut.
    qryAendern->SetSQL(QStringLiteral("UPDATE adresse SET    Strasse = CONCAT(:StrasseNeu, SUBSTRING(Strasse, "
                                      "CHAR_LENGTH(:StrasseAlt) + 1)),        UpdateCount = UpdateCount + 1 WHERE  "
                                      "OrtId = :OrtId AND Strasse LIKE :Muster"));
    qryAendern->SetParamAsString(QStringLiteral("StrasseNeu"), neu);
    qryAendern->SetParamAsString(QStringLiteral("StrasseAlt"), alt);
    qryAendern->SetParamAsInteger(QStringLiteral("OrtId"), ortId);
    qryAendern->SetParamAsString(QStringLiteral("Muster"), LikeLiteral(alt) + u'%');
    return AendernAusfuehren();
}

qint64 TToolDatenModul::BemerkungenAendern(const QString& muster, const QString& neu) {
    qryAendern->SetSQL(QStringLiteral("UPDATE schueler s, person p SET    s.Bemerkungen = :NeueBemerkung,        "
                                      "p.UpdateCount = p.UpdateCount + 1 WHERE  s.Id = p.Id AND s.Bemerkungen Like "
                                      ":AlteBemerkung"));
    qryAendern->SetParamAsString(QStringLiteral("NeueBemerkung"), neu);
    qryAendern->SetParamAsString(QStringLiteral("AlteBemerkung"), muster);
    return AendernAusfuehren(cZeilenJeSchueler);
}

qint64 TToolDatenModul::BemerkungenLoeschen(const QString& muster) {
    qryAendern->SetSQL(QStringLiteral("UPDATE schueler s, person p SET    s.Bemerkungen = '',        p.UpdateCount = "
                                      "p.UpdateCount + 1 WHERE  s.Id = p.Id AND s.Bemerkungen <> '' AND s.Bemerkungen "
                                      "Like :Bemerkung"));
    qryAendern->SetParamAsString(QStringLiteral("Bemerkung"), muster);
    return AendernAusfuehren(cZeilenJeSchueler);
}

qint64 TToolDatenModul::AendernAusfuehren(int zeilenJeDatensatz) {
    qint64 rows = 0;
    try {
        rows = qryAendern->ExecSQL() / zeilenJeDatensatz;
    } catch (const std::exception& e) {
        qryAendernAfterExecute(false, 0);
        FUser.Error(QString(), FehlerText(e));
        return -1;
    }
    qryAendernAfterExecute(true, rows);
    return rows;
}

void TToolDatenModul::qryAendernAfterExecute(bool ran, qint64 rows) {
    if (!ran)
        FUser.Error(QString(), QStringLiteral("Änderung fehlgeschlagen"));
    else if (rows == 0)
        FUser.Warn(QString(), QStringLiteral("Keine entsprechenden Datensätze gefunden."));
    else if (rows == 1)
        FUser.Inform(QString(), QStringLiteral("1 Datensatz wurde geändert."));
    else
        FUser.Inform(QString(), QStringLiteral("%1 Datensätze wurden geändert.").arg(rows));
}

void TToolDatenModul::AnonymisiereDaten(bool fotosLoeschen, bool logNichtSichern,
                                        const std::function<void(const QString&)>& nachSchritt) {
    struct TSchritt {
        const char* sql; // null: no statement
        const char* status;
    };
    std::vector<TSchritt> schritte = {
        {"UPDATE person SET    Rufname = CONCAT('R', Id),        Vornamen = CONCAT('V', Id),        Nachname = "
         "CONCAT('N', Id) ",
         "Namen anonymisiert."},
        {"UPDATE person SET    Geburtsdatum =  SUBDATE(Geburtsdatum, DAYOFYEAR(Geburtsdatum) -1)WHERE Geburtsdatum "
         "is not null",
         "Geburtsdaten anonymisiert."},
        {"UPDATE person SET    IdentNummer = CONCAT(LEFT(IdentNummer, 9), RIGHT(IdentNummer, 7) ^ :XOR) WHERE  "
         "IdentNummer IS NOT NULL AND IdentNummer <> '' ",
         "Identnummern anonymisiert."},
        {"UPDATE adresse SET    Strasse = CONCAT('Straße ', Id)", "Strassen anonymisiert."},
        {"UPDATE kontakt SET    adresse = CONCAT(Id, Id, Id)", "Kontakte anonymisiert."},
    };
    if (fotosLoeschen)
        schritte.push_back({"DELETE FROM bild ", "Fotos nicht sichern."});
    if (logNichtSichern)
        schritte.push_back({nullptr, "Log-Tabelle nicht sichern."});

    FConnection->StartTransaction();
    try {
        TSqlQuery query(*FConnection);
        for (const TSchritt& schritt : schritte) {
            if (schritt.sql) {
                query.SetSQL(QString::fromUtf8(schritt.sql));
                if (query.HasParam(QStringLiteral("XOR")))
                    query.SetParamAsInteger(QStringLiteral("XOR"), cIdentNummerXOR);
                query.ExecSQL();
            }
            nachSchritt(QString::fromUtf8(schritt.status));
        }
        FConnection->Commit();
    } catch (...) {
        FConnection->Rollback();
        throw;
    }
}

void TToolDatenModul::BankdatenOeffnen() {
    qryBankdaten->Close();
    qryBankdaten->Open();
}

void TToolDatenModul::BankdatenSchliessen() {
    qryBankdaten->Close();
}

bool TToolDatenModul::BankdatenOffen() const {
    return qryBankdaten->Active();
}

std::vector<TBankdatenZeile> TToolDatenModul::Bankdaten() {
    std::vector<TBankdatenZeile> zeilen;
    if (!qryBankdaten->Active())
        return zeilen;
    for (qryBankdaten->First(); !qryBankdaten->Eof(); qryBankdaten->Next()) {
        TBankdatenZeile zeile;
        zeile.Nachname = qryBankdaten->FieldAsString(QStringLiteral("Nachname"));
        zeile.Rufname = qryBankdaten->FieldAsString(QStringLiteral("Rufname"));
        zeile.Id = qryBankdaten->FieldAsInteger(QStringLiteral("Id"));
        zeile.UpdateCount = qryBankdaten->FieldAsInteger(QStringLiteral("UpdateCount"));
        zeile.PersonId = qryBankdaten->FieldAsInteger(QStringLiteral("PersonId"));
        zeile.Art = qryBankdaten->FieldAsInteger(QStringLiteral("Art"));
        zeile.BerichtsStufe = qryBankdaten->FieldAsInteger(QStringLiteral("BerichtsStufe"));
        zeile.Adresse = qryBankdaten->FieldAsString(QStringLiteral("Adresse"));
        zeile.NurIntern = qryBankdaten->FieldAsBoolean(QStringLiteral("NurIntern"));
        qryBankdatenCalcFields(zeile);
        zeilen.push_back(zeile);
    }
    return zeilen;
}

void TToolDatenModul::qryBankdatenCalcFields(TBankdatenZeile& zeile) {
    zeile.IsIBAN = TVerkoIBAN::CheckIBAN(zeile.Adresse, false);
}

QString TToolDatenModul::KonvertiereNachIBAN(const QString& text) {
    TBankKontakt kontakt;
    kontakt.SetAdresse(text);
    const QString iban = kontakt.BankToIBAN();
    if (iban.isEmpty())
        throw EIBANError(QStringLiteral("Keine BLZ erkannt."));
    return iban;
}

int TToolDatenModul::ConvertToIBAN(const TBankdatenZeile& zeile, bool cMitDialogIfFailed) {
    if (zeile.Adresse.trimmed().isEmpty())
        return 0;
    QString iban;
    try {
        iban = KonvertiereNachIBAN(zeile.Adresse);
    } catch (const EBLZFileNotFound& e) {
        throw EBLZFileNotFound(QStringLiteral("Die Verko-Installation ist unvollständig.\r\n") + e.Message());
    } catch (const ECantConvertIsIBAN&) {
        return 0;
    } catch (const EIBANError&) {
        if (!cMitDialogIfFailed || !OnIBANDialog(zeile.Adresse, iban))
            return 0;
    }
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("ID"), zeile.Id);
    qryUpdateBankKontakt->SetParamAsString(QStringLiteral("IBAN"), iban);
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("UpdateCount"), zeile.UpdateCount);
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("NewUpdateCount"), zeile.UpdateCount + 1);
    const qint64 rows = qryUpdateBankKontakt->ExecSQL();
    if (rows != 1) {
        FUser.Warn(QString(), QStringLiteral("Bankdaten von \"%1, %2\" [ID=%3] konnten nicht konvertiert werden: "
                                             "\"%4\" \r\nGrund: unbekannt")
                                  .arg(zeile.Nachname, zeile.Rufname, QString::number(zeile.PersonId),
                                       zeile.Adresse));
        return 0;
    }
    return 1;
}

QString TToolDatenModul::LikeLiteral(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            result += u'\\';
        result += c;
    }
    return result;
}
