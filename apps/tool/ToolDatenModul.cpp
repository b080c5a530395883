#include "tool/ToolDatenModul.h"

#include "base/Exception.h"
#include "base/TextEncryption.h"
#include "base/UserInteraction.h"
#include "db/SqlError.h"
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
