/*
 * Does the tool's database work: logging in to the server and as a program user, mass changes to
 * places, streets and remarks, an anonymised copy of the database, and the conversion of bank
 * details to IBAN. The queries share one connection, so ConnectToDatabase has to succeed first.
 * The mass changes take turns with the single query qryAendern, each setting its own SQL, and
 * report through qryAendernAfterExecute. For the copy, LegeAnonymKopieAn must run before
 * AnonymisiereDaten, and LoescheAnonymKopie removes it.
 */
#include "tool/ToolDatenModul.h"

#include "base/Exception.h"
#include "base/TextEncryption.h"
#include "base/UserInteraction.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "editing/FormIBAN.h"
#include "model/Adresse.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/Steuerzeichen.h"
#include "model/TextLaengen.h"
#include "model/VerkoIBAN.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/AnonymisierungsMarke.h"
#include "persistence/DBControl.h"
#include "shell/DBStatusForm.h"
#include "shell/LoginForm.h"

namespace {

// Stored statements, line by line as the queries hold them.
QString Zeilen(std::initializer_list<const char*> zeilen) {
    QString text;
    // Every line gets its own line end, so the last word of one line and the first of the next
    // stay apart.
    for (const char* zeile : zeilen)
        text += QString::fromUtf8(zeile) + QStringLiteral("\r\n");
    return text;
}

// The remark statements change two rows per pupil, the remark and the person's row version (the key joins them one
// to one, and the server counts the rows matched): the report counts pupils.
constexpr int cZeilenJeSchueler = 2;

} // namespace

// Only sets up the statements and handlers; no statement is executed here, so the module can exist
// before there is a connection.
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
    // The row is changed only while it still has the UpdateCount it was read with, so a change
    // made by someone else in the meantime is not overwritten.
    qryUpdateBankKontakt = std::make_unique<TSqlQuery>(*FConnection);
    qryUpdateBankKontakt->SetSQL(Zeilen({"UPDATE kontakt", "SET    Adresse = :IBAN,", "UpdateCount = :NewUpdateCount",
                                         "WHERE  ID = :ID and ART = 2 and UpdateCount = :UpdateCount;"}));
    // The handlers capture this module, so none of them may be called after it has been destroyed.
    OnLoginDialog = [this] { return TLoginForm::AcquireLoginInformations(FOwner, FOptions, &FUser); };
    OnIBANDialog = [this](const QString& alt, QString& iban) {
        TFormIBAN dialog(FOwner, &FUser);
        dialog.SetBankverbindungAlt(alt);
        // A cancelled dialog leaves iban untouched, and the false makes ConvertToIBAN skip the
        // row.
        if (dialog.exec() != mrOk)
            return false;
        iban = dialog.IBAN();
        return true;
    };
    OnDBControl = [this] {
        // Static, so that the pointer handed to GetInstance stays valid after this handler has
        // returned.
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

// Repeats the login dialog until the connection opens or the dialog is cancelled. Once the
// connection is open there is no further round: a version that does not fit, or an error while
// reading it, closes the connection and returns false.
bool TToolDatenModul::ConnectToDatabase() {
    OnDBControl();
    while (LoginDialog()) {
        try {
            MyConnectionBeforeConnect();
            FConnection->Params().User = FOptions.UserName();
            FConnection->Params().Password = FOptions.UserPassword();
            FConnection->Open();
        } catch (const std::exception&) {
            // The stored credentials have just failed, so automatic logon is switched off before
            // the next round.
            FOptions.SetAutoLogon(false);
            FUser.Error(QString(), QStringLiteral("Die Verbindung mit der Datenbank konnte nicht hergestellt werden."));
            continue;
        }
        // A separate try block, because an error from here on does not come from the credentials
        // and asking for them again would not help.
        try {
            if (MyConnectionAfterConnect())
                return true;
        } catch (const std::exception& e) {
            FUser.Error(QString(),
                        QStringLiteral("Fehler beim Verbinden mit der Datebank.\r\rDetails:\r") + ExceptionText(e));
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
    // User and password are not taken over here; ConnectToDatabase sets them right after this call
    // and before it opens the connection.
    FConnection->Params().Host = params.Host;
    FConnection->Params().Port = params.Port;
    FConnection->Params().Database = params.Database;
    FConnection->Params().Socket = params.Socket;
}

// Compares the version in the info table with the one the options expect. Both parts must be
// equal, so a newer database is refused just like an older one: with 5.3 expected, 5.4 fails.
bool TToolDatenModul::MyConnectionAfterConnect() {
    qryInfo->Open();
    // These values stay when the info table is empty, which then counts as version 0.0.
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

// Returns the account's identifier, -1 when no account that is not deleted has this name and
// password, and -2 when the account matched with an empty password. The role in the options is set
// in each of these cases and is 0 unless the login succeeded, so no role of an earlier login
// remains.
int TToolDatenModul::ConnectBenutzer() {
    // The table holds passwords in encrypted form, so the entered one is encrypted the same way
    // and compared by the server.
    const QString passwort = EncryptString(FOptions.BenutzerPassword());
    qryBenutzer->SetParamAsString(QStringLiteral("Name"), FOptions.BenutzerName());
    qryBenutzer->SetParamAsString(QStringLiteral("Passwort"), passwort);
    qryBenutzer->Open();
    const bool gefunden = !qryBenutzer->Eof();
    // The fields are read before the query is closed, and only if there is a row.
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

// Builds one entry per place, in the order the server delivers them. PLZ "12345", Name "Neustadt"
// and Ortsteil "Nord" give "12345 Neustadt (Nord)"; without an Ortsteil the brackets are left out.
// Errors are not caught here: TOrtAuswahl::Laden shows them and empties its list.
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

// Takes the finished message of a control character check, where an empty one means there is no
// objection. True tells the caller to stop before it writes; the user has then seen both the
// general failure notice and the reason.
bool TToolDatenModul::SteuerzeichenAblehnen(const QString& meldung) {
    if (meldung.isEmpty())
        return false;
    qryAendernAfterExecute(false, 0);
    FUser.Error(QString(), meldung + QStringLiteral(" Es wurde nichts geändert."));
    return true;
}

// One changed row is enough for all addresses of the place, since they refer to it by OrtId. The
// format of the code is not checked here; TPLZAendernFrame enables its button only for five
// digits. Raising UpdateCount makes the row's earlier version outdated for updates that compare
// it.
qint64 TToolDatenModul::PLZAendern(int ortId, const QString& plz) {
    qryAendern->SetSQL(QStringLiteral("UPDATE ort SET    PLZ = :PLZ,        UpdateCount = UpdateCount + 1 WHERE Id = "
                                      ":Id"));
    qryAendern->SetParamAsString(QStringLiteral("PLZ"), plz);
    qryAendern->SetParamAsInteger(QStringLiteral("Id"), ortId);
    return AendernAusfuehren();
}

// Returns the street with its beginning replaced, or an empty string when it is to stay as it is.
// From "Bahnhofstr" to "Bahnhofstraße", the street "Bahnhofstraße 3" is left alone. From "Lange
// Str" to "Lange", the first test does not apply, and "Lange Str 4" becomes "Lange 4".
QString TToolDatenModul::NeuerStrassenname(const QString& strasse, const QString& alt, const QString& neu) {
    // Already the new name (the new text lengthens the old one, and a first run changed it): nothing to do. When
    // the new text shortens the old one, every street that begins with the old text begins with the new one too.
    if (!alt.startsWith(neu, Qt::CaseInsensitive) && strasse.startsWith(neu, Qt::CaseInsensitive))
        return QString();
    // Cut off by length without comparing, because the caller's LIKE pattern has already matched
    // the beginning, possibly in different case.
    QString rest = strasse.mid(alt.size());
    // The old beginning must end where a word ends: "Hauptstr" is not the beginning of "Hauptstrasse".
    if (!rest.isEmpty() && rest.front().isLetterOrNumber())
        return QString();
    // The dot of an abbreviation goes with it: "Hauptstr. 5" becomes "Hauptstraße 5", unless the new text keeps
    // an abbreviation of its own.
    if (rest.startsWith(u'.') && !alt.endsWith(u'.') && !neu.endsWith(u'.'))
        rest.remove(0, 1);
    return neu + rest;
}

// Returns the number of changed rows, 0 when there is nothing to change or the user declines, and
// -1 after an error or a rejected text. Reading, checking and asking all come before the first
// write, so one unsuitable street stops the whole change.
qint64 TToolDatenModul::StrasseAendern(int ortId, const QString& alt, const QString& neu) {
    // The addresses whose street begins with the old text in the database's comparison (the pattern matches it as
    // literal text); which of them change, and how, is decided per row, and the user is asked before anything is
    // written.
    struct TAenderung {
        int Id;
        int UpdateCount;
        QString Strasse;
    };
    std::vector<TAenderung> aenderungen;
    try {
        TSqlQuery lesen(*FConnection);
        lesen.SetSQL(QStringLiteral("SELECT Id, UpdateCount, Strasse FROM adresse WHERE OrtId = :OrtId AND Strasse "
                                    "LIKE :Muster ORDER BY Id"));
        lesen.SetParamAsInteger(QStringLiteral("OrtId"), ortId);
        // Only the "%" added at the end acts as a wildcard; it lets a house number or any other
        // rest follow.
        lesen.SetParamAsString(QStringLiteral("Muster"), LikeLiteral(alt) + u'%');
        lesen.Open();
        for (; !lesen.Eof(); lesen.Next()) {
            const QString strasse = NeuerStrassenname(lesen.FieldAsString(QStringLiteral("Strasse")), alt, neu);
            if (!strasse.isEmpty())
                aenderungen.push_back({lesen.FieldAsInteger(QStringLiteral("Id")),
                                       lesen.FieldAsInteger(QStringLiteral("UpdateCount")), strasse});
        }
    } catch (const std::exception& e) {
        qryAendernAfterExecute(false, 0);
        FUser.Error(QString(), ExceptionText(e));
        return -1;
    }
    // Reached when no street matched, and also when NeuerStrassenname left every match as it was.
    if (aenderungen.empty()) {
        qryAendernAfterExecute(true, 0);
        return 0;
    }
    // A street the new text makes longer than its column is named, and nothing is written.
    const int laenge = MaxTextLaenge(TAdresse::staticMetaObject, QStringLiteral("Strasse"));
    // Counted in code points through toUcs4(), because QString::size() counts a character outside
    // the Basic Multilingual Plane as two.
    for (const TAenderung& aenderung : aenderungen)
        if (const qsizetype ist = aenderung.Strasse.toUcs4().size(); ist > laenge) {
            qryAendernAfterExecute(false, 0);
            FUser.Error(QString(),
                        QStringLiteral("Adresse %1: Der Text im Feld \"Strasse\" ist %2 Zeichen lang, erlaubt "
                                       "sind höchstens %3 Zeichen. Es wurde nichts geändert.")
                            .arg(aenderung.Id)
                            .arg(ist)
                            .arg(laenge));
            return -1;
        }
    // The same for a control character, from the new text or already in the rest of a street.
    for (const TAenderung& aenderung : aenderungen)
        if (SteuerzeichenAblehnen(SteuerzeichenMeldung(QStringLiteral("Adresse %1").arg(aenderung.Id),
                                                       QStringLiteral("Strasse"), aenderung.Strasse, false)))
            return -1;
    const QString frage = (aenderungen.size() == 1
                               ? QStringLiteral("1 Straßenname wird geändert.")
                               : QStringLiteral("%1 Straßennamen werden geändert.").arg(aenderungen.size())) +
                          QStringLiteral("\r\nMöchten Sie fortfahren?");
    // No is the preset answer, and anything but Yes ends here without a report.
    if (FUser.Ask(QString(), frage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) != TUserAnswer::Yes)
        return 0;

    // One transaction; each row only while it is as it was read, so that a change made meanwhile stays.
    qryAendern->SetSQL(QStringLiteral("UPDATE adresse SET    Strasse = :Strasse,        UpdateCount = UpdateCount + 1 "
                                      "WHERE  Id = :Id AND UpdateCount = :UpdateCount"));
    qint64 rows = 0;
    try {
        FConnection->StartTransaction();
        // A row that was changed in the meantime matches nothing and adds 0, while the others are
        // still written: of three planned rows with one changed elsewhere, two are reported.
        for (const TAenderung& aenderung : aenderungen) {
            qryAendern->SetParamAsString(QStringLiteral("Strasse"), aenderung.Strasse);
            qryAendern->SetParamAsInteger(QStringLiteral("Id"), aenderung.Id);
            qryAendern->SetParamAsInteger(QStringLiteral("UpdateCount"), aenderung.UpdateCount);
            rows += qryAendern->ExecSQL();
        }
        FConnection->Commit();
    } catch (const std::exception& e) {
        // Takes back the rows already written, so after an error no street of this run stays
        // changed.
        FConnection->Rollback();
        qryAendernAfterExecute(false, 0);
        FUser.Error(QString(), ExceptionText(e));
        return -1;
    }
    qryAendernAfterExecute(true, rows);
    return rows;
}

// Sets the remark of every pupil whose remark matches the pattern. The pattern goes to LIKE
// without LikeLiteral, so its wildcards keep their effect. Returns the number of pupils, or -1
// after an error or a rejected text.
qint64 TToolDatenModul::BemerkungenAendern(const QString& muster, const QString& neu) {
    // A remark keeps its line breaks and tabs, as the pupil's validation does.
    if (SteuerzeichenAblehnen(SteuerzeichenMeldung(QStringLiteral("Schüler(innen)"), QStringLiteral("Bemerkungen"),
                                                   neu,
                                                   MehrzeiligerText(TSchueler::staticMetaObject,
                                                                    QStringLiteral("Bemerkungen")))))
        return -1;
    // The remark has no version of its own in this statement: the UpdateCount raised is that of
    // the person row with the same Id.
    qryAendern->SetSQL(QStringLiteral("UPDATE schueler s, person p SET    s.Bemerkungen = :NeueBemerkung,        "
                                      "p.UpdateCount = p.UpdateCount + 1 WHERE  s.Id = p.Id AND s.Bemerkungen Like "
                                      ":AlteBemerkung"));
    qryAendern->SetParamAsString(QStringLiteral("NeueBemerkung"), neu);
    qryAendern->SetParamAsString(QStringLiteral("AlteBemerkung"), muster);
    return AendernAusfuehren(cZeilenJeSchueler);
}

// Pupils without a remark are excluded by the condition <> ''. Otherwise the pattern "%" would
// also match empty remarks, raise the version of those persons and count them in the report.
qint64 TToolDatenModul::BemerkungenLoeschen(const QString& muster) {
    qryAendern->SetSQL(QStringLiteral("UPDATE schueler s, person p SET    s.Bemerkungen = '',        p.UpdateCount = "
                                      "p.UpdateCount + 1 WHERE  s.Id = p.Id AND s.Bemerkungen <> '' AND s.Bemerkungen "
                                      "Like :Bemerkung"));
    qryAendern->SetParamAsString(QStringLiteral("Bemerkung"), muster);
    return AendernAusfuehren(cZeilenJeSchueler);
}

// Runs qryAendern with the SQL and parameters the caller has just set, and reports the outcome.
// The number of rows is divided by the rows each record takes: five pupils with two rows each give
// 10 / 2 = 5. Returns -1 when the statement throws.
qint64 TToolDatenModul::AendernAusfuehren(int zeilenJeDatensatz) {
    qint64 rows = 0;
    try {
        rows = qryAendern->ExecSQL() / zeilenJeDatensatz;
    } catch (const std::exception& e) {
        // The general notice comes first, then the text of the error itself.
        qryAendernAfterExecute(false, 0);
        FUser.Error(QString(), ExceptionText(e));
        return -1;
    }
    qryAendernAfterExecute(true, rows);
    return rows;
}

// Gives the mass changes one common report. When ran is false, rows is ignored; 0 rows is a
// warning and not an error, because the statement itself succeeded.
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

// Quotes a database or table name for use in SQL text, since names cannot be bound as parameters.
// A backtick inside the name is doubled, so it does not end the quoted name early.
QString TToolDatenModul::NameInBackticks(const QString& name) {
    return u'`' + QString(name).replace(QStringLiteral("`"), QStringLiteral("``")) + u'`';
}

// Derived from the configured database name, so creating, connecting to, finding and dropping the
// copy all use the same name: "schule" gives "schule_anonym_tmp".
QString TToolDatenModul::AnonymKopie() const {
    return FOptions.DatabaseName() + QStringLiteral("_anonym_tmp");
}

// Opens a second connection with the same server and login but with the copy as its database, so
// table names without a database prefix refer to the copy. The names are compared without regard
// to case, because a MySQL server may treat names that differ only in case as the same database.
std::unique_ptr<TSqlConnection> TToolDatenModul::VerbindeAnonymKopie() const {
    // Never the live database: everything below changes the copy it is connected to.
    if (AnonymKopie().compare(FConnection->Params().Database, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("Die Kopie für die Anonymisierung darf nicht die Datenbank selbst sein."));
    // Changed on a local copy of the parameters, so the module's own connection keeps pointing at
    // the live database.
    TSqlConnectionParams params = FConnection->Params();
    params.Database = AnonymKopie();
    auto kopie = std::make_unique<TSqlConnection>();
    kopie->Open(params);
    return kopie;
}

// Creates the empty database, then the tables, then copies the rows. An error after the database
// has been created is passed on and leaves the unfinished copy behind; LoescheAnonymKopie or the
// next run drops it.
void TToolDatenModul::LegeAnonymKopieAn(bool mitLog) {
    const QString live = FConnection->Params().Database;
    const QString kopie = AnonymKopie();
    TSqlQuery query(*FConnection);
    // A copy left by a run that ended early goes first.
    try {
        query.SetSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + NameInBackticks(kopie));
        query.ExecSQL();
        query.SetSQL(QStringLiteral("CREATE DATABASE ") + NameInBackticks(kopie) +
                     QStringLiteral(" DEFAULT CHARACTER SET utf8mb4"));
        query.ExecSQL();
    } catch (const std::exception& e) {
        // A separate exception type lets the caller tell this case from an error during the later
        // copying.
        throw EAnonymKopieNichtMoeglich(
            QStringLiteral("Die Kopie \"%1\" für die Anonymisierung kann nicht angelegt werden: der MySQL-Benutzer "
                           "\"%2\" darf keine Datenbanken anlegen und löschen.\r\n%3")
                .arg(kopie, FConnection->Params().User, ExceptionText(e)));
    }
    QStringList tabellen;
    // Base tables only, so views are not copied. Sorting by name takes no account of which table
    // refers to which; the foreign key setting below makes up for that.
    query.SetSQL(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :Schema AND "
                                "TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"));
    query.SetParamAsString(QStringLiteral("Schema"), live);
    query.Open();
    for (; !query.Eof(); query.Next())
        tabellen << query.FieldValueByIndex(0).toString();
    query.Close();
    // Without the log the table is left out altogether: the copy gets neither its definition nor
    // its rows.
    if (!mitLog)
        tabellen.removeIf([](const QString& t) { return t.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0; });

    const std::unique_ptr<TSqlConnection> ziel = VerbindeAnonymKopie();
    TSqlQuery schreiben(*ziel);
    // A table may be created and filled before the one its foreign key refers to. The setting
    // holds for this session only, so the live connection keeps its checks.
    schreiben.SetSQL(QStringLiteral("SET SESSION foreign_key_checks = 0"));
    schreiben.ExecSQL();
    for (const QString& tabelle : tabellen) {
        // Column 1 of the result holds the CREATE TABLE statement. Its table name has no database
        // prefix, so running it over the second connection creates the table in the copy.
        query.SetSQL(QStringLiteral("SHOW CREATE TABLE ") + NameInBackticks(live) + u'.' + NameInBackticks(tabelle));
        query.Open();
        const QString definition = query.FieldValueByIndex(1).toString();
        query.Close();
        schreiben.SetSQL(definition);
        schreiben.ExecSQL();
    }
    // The rows in one transaction, so that the copy is one state of the live data.
    ziel->StartTransaction();
    try {
        for (const QString& tabelle : tabellen) {
            // The server copies the rows itself, so they do not pass through the tool. SELECT *
            // fits because the target table was created from the source table's own definition.
            schreiben.SetSQL(QStringLiteral("INSERT INTO ") + NameInBackticks(tabelle) + QStringLiteral(" SELECT * FROM ") +
                             NameInBackticks(live) + u'.' + NameInBackticks(tabelle));
            schreiben.ExecSQL();
        }
        ziel->Commit();
    } catch (...) {
        ziel->Rollback();
        throw;
    }
}

// Does nothing when there is no copy, so it can be called after any outcome of a run.
void TToolDatenModul::LoescheAnonymKopie() {
    TSqlQuery query(*FConnection);
    query.SetSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + NameInBackticks(AnonymKopie()));
    query.ExecSQL();
}

bool TToolDatenModul::AnonymKopieVorhanden() {
    TSqlQuery query(*FConnection);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :Schema"));
    query.SetParamAsString(QStringLiteral("Schema"), AnonymKopie());
    // COUNT(*) delivers exactly one row even when nothing matches, so no test for an empty result
    // is needed.
    query.Open();
    return query.FieldValueByIndex(0).toInt() > 0;
}

// The mark is set through the module's own connection and therefore in the live database, not in
// the copy. EntferneAnonymMarke and PruefeAnonymMarke use the same connection.
void TToolDatenModul::SetzeAnonymMarke(const QString& dumpDatei) {
    anonymisierungsmarke::Setze(*FConnection, dumpDatei);
}

void TToolDatenModul::EntferneAnonymMarke() {
    anonymisierungsmarke::Entferne(*FConnection);
}

bool TToolDatenModul::PruefeAnonymMarke(const std::function<void(const QString&)>& wiederherstellen) {
    return anonymisierungsmarke::PruefeNachAnmeldung(*FConnection, FUser, wiederherstellen);
}

// Carries out a list of steps in one transaction and calls nachSchritt with the status text after
// each. With live set, the statements overwrite the module's own database; otherwise they go to
// the copy, which must already exist. Any exception, including one from nachSchritt, takes back
// all steps and is passed on.
void TToolDatenModul::AnonymisiereDaten(bool fotosLoeschen, bool logNichtSichern,
                                        const std::function<void(const QString&)>& nachSchritt, bool live) {
    struct TSchritt {
        std::vector<const char*> sql; // empty: no statement
        const char* status;
    };
    // Replacements are built from the row's Id, so rows stay distinguishable: person 17 becomes
    // R17, V17, N17. A birth date keeps its year: 2010-05-20 is day 140, and 139 days less give
    // 2010-01-01. For Id 42 the identity number "1234567890" keeps its first three characters and
    // becomes "1230000042"; the four-character "1234" becomes "0042".
    std::vector<TSchritt> schritte = {
        {{"UPDATE person SET    Rufname = CONCAT('R', Id),        Vornamen = CONCAT('V', Id),        Nachname = "
          "CONCAT('N', Id) "},
         "Namen anonymisiert."},
        {{"UPDATE person SET    Geburtsdatum =  SUBDATE(Geburtsdatum, DAYOFYEAR(Geburtsdatum) -1)WHERE Geburtsdatum "
          "is not null"},
         "Geburtsdaten anonymisiert."},
        // The last seven characters (all of a shorter number) become those of the row's identifier: the length
        // stays, nothing of the old number can be computed back.
        {{"UPDATE person SET    IdentNummer = CONCAT(LEFT(IdentNummer, GREATEST(CHAR_LENGTH(IdentNummer) - 7, 0)), "
          "RIGHT(LPAD(Id, 7, '0'), LEAST(CHAR_LENGTH(IdentNummer), 7))) WHERE  IdentNummer IS NOT NULL AND "
          "IdentNummer <> '' "},
         "Identnummern anonymisiert."},
        {{"UPDATE adresse SET    Strasse = CONCAT('Straße ', Id),        OPNV = NULL"}, "Strassen anonymisiert."},
        {{"UPDATE kontakt SET    adresse = CONCAT(Id, Id, Id)"}, "Kontakte anonymisiert."},
        // Every other column that names or describes a person: left empty or replaced.
        {{"UPDATE person SET Titel = NULL, AkadTitel = NULL, Namenszusatz = NULL, Geburtsort = NULL, guid = NULL",
          "UPDATE schueler SET Bemerkungen = NULL, Berufswunsch = NULL",
          "UPDATE lehrer SET Kuerzel = CONCAT('L', Id), Personalnummer = NULL, Grund = NULL, Bemerkung = NULL",
          "UPDATE attributwert SET Wert = NULL", "UPDATE befristetervorgang SET Vorgang = CONCAT('Vorgang ', Id)",
          "DELETE FROM konfig WHERE Mitarbeiter <> 0",
          // Secrets of the installation's settings (the proxy password) are kept in a reversible encryption: they
          // go, whatever key names them.
          "DELETE FROM konfig WHERE Eigenschaft LIKE '%Passwort%' OR Eigenschaft LIKE '%Kennwort%' OR Eigenschaft "
          "LIKE '%Password%' OR Eigenschaft LIKE '%Passphrase%'",
          "UPDATE benutzer SET Name = CONCAT('Benutzer', Id), Passwort = ''",
          // Stored filters: their names and clause values may name persons; the school's bank account.
          "DELETE FROM filter", "UPDATE schule SET Bank = NULL"},
         "Weitere persönliche Angaben anonymisiert."},
    };
    if (fotosLoeschen)
        schritte.push_back({{"DELETE FROM bild "}, "Fotos nicht sichern."});
    // This step has no SQL and only reports its status. It is LegeAnonymKopieAn that leaves the
    // log table out of the copy.
    if (logNichtSichern)
        schritte.push_back({{}, "Log-Tabelle nicht sichern."});

    // Owns the second connection and closes over its lifetime; it stays empty in live mode, where
    // kopie points to the module's connection instead.
    std::unique_ptr<TSqlConnection> eigene;
    if (!live)
        eigene = VerbindeAnonymKopie();
    TSqlConnection* kopie = live ? FConnection.get() : eigene.get();
    kopie->StartTransaction();
    try {
        TSqlQuery query(*kopie);
        for (const TSchritt& schritt : schritte) {
            for (const char* sql : schritt.sql) {
                query.SetSQL(QString::fromUtf8(sql));
                query.ExecSQL();
            }
            // Reported before the commit, so even the last status text does not yet mean that the
            // changes are permanent.
            nachSchritt(QString::fromUtf8(schritt.status));
        }
        kopie->Commit();
    } catch (...) {
        kopie->Rollback();
        throw;
    }
}

void TToolDatenModul::BankdatenOeffnen() {
    // Closed first, so that opening runs the query again even when a result is already open.
    qryBankdaten->Close();
    qryBankdaten->Open();
}

void TToolDatenModul::BankdatenSchliessen() {
    qryBankdaten->Close();
}

bool TToolDatenModul::BankdatenOffen() const {
    return qryBankdaten->Active();
}

// Turns the result opened by BankdatenOeffnen into rows, and returns an empty list while it is
// closed. Starting with First() lets it be called repeatedly on the same result.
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
        // Must come after Adresse has been filled, because the calculation reads it.
        qryBankdatenCalcFields(zeile);
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// IsIBAN is not a column of the query; it is worked out for each row from the address text.
void TToolDatenModul::qryBankdatenCalcFields(TBankdatenZeile& zeile) {
    zeile.IsIBAN = TVerkoIBAN::CheckIBAN(zeile.Adresse, false);
}

// Builds an IBAN from free text holding a bank code and an account number. The exception type
// carries the reason: ECantConvertIsIBAN when the text already is an IBAN, EIBANError when a part
// is not recognised. ConvertToIBAN treats the two differently.
QString TToolDatenModul::KonvertiereNachIBAN(const QString& text) {
    // The IBAN service itself: the tool has no object model and no persistence layer behind it.
    if (TVerkoIBAN::CheckIBAN(text, false))
        throw ECantConvertIsIBAN(text + QStringLiteral(" ist bereits korrekte IBAN"));
    TVerkoIBAN& service = VerkoIBAN();
    // Autoscan keeps what it finds in the service object, and Kontonummer() and IBAN() read it
    // from there, so no other scan may come in between.
    if (!service.Autoscan(text, true))
        throw EIBANError(QStringLiteral("Keine BLZ erkannt."));
    // A bank code without any other number: nothing to build the IBAN from.
    if (service.Kontonummer().isEmpty())
        throw EIBANError(QStringLiteral("Keine eindeutige Erkennung einer Kontonummer möglich."));
    return service.IBAN();
}

// Converts one contact and returns 1 when its row was written, otherwise 0, so a caller can add up
// the results. Blank addresses and those that already are an IBAN are skipped without a message.
int TToolDatenModul::ConvertToIBAN(const TBankdatenZeile& zeile, bool cMitDialogIfFailed) {
    if (zeile.Adresse.trimmed().isEmpty())
        return 0;
    QString iban;
    try {
        iban = KonvertiereNachIBAN(zeile.Adresse);
    } catch (const EBLZFileNotFound& e) {
        // Passed on instead of returning 0, because this points to the installation and not to the
        // single contact.
        throw EBLZFileNotFound(QStringLiteral("Die Verko-Installation ist unvollständig.\r\n") + e.Message());
    } catch (const ECantConvertIsIBAN&) {
        return 0;
    } catch (const EIBANError&) {
        // The dialog opens only when the caller allows it, and on confirmation it supplies the
        // iban that is written below.
        if (!cMitDialogIfFailed || !OnIBANDialog(zeile.Adresse, iban))
            return 0;
    }
    // The version read serves as the condition and the next one as the new value: a row read with
    // UpdateCount 7 is updated only while it still has 7, and then gets 8.
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("ID"), zeile.Id);
    qryUpdateBankKontakt->SetParamAsString(QStringLiteral("IBAN"), iban);
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("UpdateCount"), zeile.UpdateCount);
    qryUpdateBankKontakt->SetParamAsInteger(QStringLiteral("NewUpdateCount"), zeile.UpdateCount + 1);
    const qint64 rows = qryUpdateBankKontakt->ExecSQL();
    // No row matches when the contact was deleted or changed after it was read; it is then left as
    // it is and the user is told whose it was.
    if (rows != 1) {
        FUser.Warn(QString(), QStringLiteral("Bankdaten von \"%1, %2\" [ID=%3] konnten nicht konvertiert werden: "
                                             "\"%4\" \r\nGrund: unbekannt")
                                  .arg(zeile.Nachname, zeile.Rufname, QString::number(zeile.PersonId),
                                       zeile.Adresse));
        return 0;
    }
    return 1;
}

// Makes a text match itself in a LIKE pattern by putting a backslash, MySQL's default escape
// character, before each wildcard. The backslash is escaped too, or it would take away the meaning
// of the character after it. "50%_a" becomes "50\%\_a".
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
