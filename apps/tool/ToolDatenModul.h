#pragma once
// TToolDatenModul: the maintenance tool's own connection to the school database and the statements the tool runs
// on it. The tool does not use the object model or its persistence layer; what it changes it changes with one
// statement each, raising the changed rows' UpdateCount so that a main program still holding the old row cannot
// write over the change.
//
// The connection takes server, port and database from the options before every connect, user and password from
// the database login; it stays open for the whole run and is closed when the module goes.
#include "base/Exception.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class IUserInteraction;
class QWidget;
class TOptions;

// One line of the place list: "PLZ Name (Ortsteil)" and the place's identifier.
struct TOrtEintrag {
    QString Text;
    int Id = 0;
};

// One row of qryBankdaten: a bank contact with its person's names; IsIBAN is calculated.
struct TBankdatenZeile {
    QString Nachname;
    QString Rufname;
    int Id = 0;
    int UpdateCount = 0;
    int PersonId = 0;
    int Art = 0;
    int BerichtsStufe = 0;
    QString Adresse;
    bool NurIntern = false;
    bool IsIBAN = false;
};

// The account may not create the scratch database of the anonymised export.
class EAnonymKopieNichtMoeglich : public Exception {
public:
    using Exception::Exception;
};

class TToolDatenModul {
public:
    // `owner` (may be null) owns the login dialog.
    TToolDatenModul(TOptions& options, IUserInteraction& user, QWidget* owner = nullptr);
    ~TToolDatenModul();
    TToolDatenModul(const TToolDatenModul&) = delete;
    TToolDatenModul& operator=(const TToolDatenModul&) = delete;

    // The database login dialog ("MySQL-Anmeldung", true at once while AutoLogon is set); tests replace it.
    std::function<bool()> OnLoginDialog;
    // Makes sure that a local server runs (TDBControl); tests replace it.
    std::function<void()> OnDBControl;

    // The local server, then the login loop with the version check. False when the program is to end: the login
    // was cancelled, the database has another version or could not be read (the message was shown).
    bool ConnectToDatabase();
    bool LoginDialog();
    // The program user of the options with the options' password: the user's identifier (also kept in the
    // options with the user's role), -1 for an unknown name or a wrong password, -2 for an account without a
    // password, which nobody may use before an administrator gave it one.
    int ConnectBenutzer();
    bool IsAdmin() const;
    bool IsBenutzer() const;

    // The places in the order the database gives them. Raises the statement's error.
    std::vector<TOrtEintrag> HoleOrtsListe();

    // The global changes, each one statement on qryAendern with its report; the rows changed, -1 when the
    // statement failed (both messages shown).
    qint64 PLZAendern(int ortId, const QString& plz);
    // The streets of the place's addresses that begin with `alt` (as literal text, in the database's comparison)
    // begin with `neu` instead (NeuerStrassenname); after the question how many change, in one transaction, each
    // row guarded by its UpdateCount. 0 when nothing changes or the user says No.
    qint64 StrasseAendern(int ortId, const QString& alt, const QString& neu);
    // The new name of a street that begins with `alt`; empty when it is to stay: it already begins with a `neu`
    // that lengthens `alt`, or `alt` ends inside a word of it. A dot right after an abbreviation `alt` is replaced
    // with it.
    static QString NeuerStrassenname(const QString& strasse, const QString& alt, const QString& neu);
    // `muster` is a LIKE pattern ("%" for all remarks).
    qint64 BemerkungenAendern(const QString& muster, const QString& neu);
    // Only remarks that are not empty count.
    qint64 BemerkungenLoeschen(const QString& muster);
    // The report after each statement: `ran` false is a failure.
    void qryAendernAfterExecute(bool ran, qint64 rows);

    // `text` as a LIKE pattern that matches itself only ("%", "_" and "\" escaped).
    static QString LikeLiteral(const QString& text);

    // The anonymised export works on a scratch copy, never on the live data: a database of its own on the server,
    // "<database>_anonym_tmp". A run that ends early (even killed) leaves at most this copy, which the next run
    // drops first.
    QString AnonymKopie() const;
    // Drops a copy left behind, creates it anew with the definitions of the live base tables (without `log`
    // unless `mitLog`) and copies their rows in one transaction. The live data are only read. Raises
    // EAnonymKopieNichtMoeglich when the account may not create the database.
    void LegeAnonymKopieAn(bool mitLog);
    void LoescheAnonymKopie();
    bool AnonymKopieVorhanden();
    // The anonymising statements on the copy, in one transaction: names, birth dates, ident numbers, streets and
    // contacts, every other personal column (titles, name affixes, birthplaces, remarks, teachers' initials and
    // staff numbers, attribute values, time-limited procedures, user settings, program users' names and
    // passwords), with `fotosLoeschen` the photos, with `logNichtSichern` a step without statement. `nachSchritt`
    // gets each step's status line after it ran. On any failure the transaction is rolled back and the failure
    // passes on.
    // `live`: on the school database itself, the road of an account without a copy (under the mark below).
    void AnonymisiereDaten(bool fotosLoeschen, bool logNichtSichern,
                           const std::function<void(const QString&)>& nachSchritt, bool live = false);
    // The mark of an export on the live data (anonymisierungsmarke), on the module's connection.
    void SetzeAnonymMarke(const QString& dumpDatei);
    void EntferneAnonymMarke();
    // After the login: a mark left by a killed export offers the restore from its file (`wiederherstellen`).
    // True when the database holds the school's own data.
    bool PruefeAnonymMarke(const std::function<void(const QString&)>& wiederherstellen);

    // qryBankdaten, open while the bank-data tab is shown; its rows in the query's order.
    void BankdatenOeffnen();
    void BankdatenSchliessen();
    bool BankdatenOffen() const;
    std::vector<TBankdatenZeile> Bankdaten();
    // IsIBAN: the whole text is a valid IBAN, without any normalising.
    static void qryBankdatenCalcFields(TBankdatenZeile& zeile);
    // The IBAN of the bank details in `text`: ECantConvertIsIBAN when it is one already, EIBANError when the
    // bank code and account number cannot be recognised, EBLZFileNotFound without the bank-code file.
    static QString KonvertiereNachIBAN(const QString& text);
    // Writes the IBAN of the row's details with the guarded update; the rows written (0 or 1). A blank text, an
    // IBAN already, unrecognised details without the dialog or a cancelled dialog write nothing. A row changed
    // or deleted meanwhile is reported and not written. The missing bank-code file raises with the note that
    // the installation is incomplete.
    int ConvertToIBAN(const TBankdatenZeile& zeile, bool cMitDialogIfFailed);
    // The bank-details dialog (TFormIBAN) with the old text; true and the IBAN when it ended with "Übernehmen".
    // Tests replace it.
    std::function<bool(const QString& alt, QString& iban)> OnIBANDialog;

    TSqlConnection& MyConnection() { return *FConnection; }
    // The bank contacts of all persons and the guarded update of one of them, for the bank-data tab.
    TSqlQuery& QryBankdaten() { return *qryBankdaten; }
    TSqlQuery& QryUpdateBankKontakt() { return *qryUpdateBankKontakt; }

private:
    void MyConnectionBeforeConnect();
    // The version check; raises for a failure while reading, returns false for another version (message shown).
    bool MyConnectionAfterConnect();
    // `zeilenJeDatensatz`: the rows the statement changes for each record it reports.
    qint64 AendernAusfuehren(int zeilenJeDatensatz = 1);
    // A control character the field cannot take (the message of SteuerzeichenMeldung, empty for none) refuses the
    // change with that message before anything is written: true when it did.
    bool SteuerzeichenAblehnen(const QString& meldung);
    // A connection to the copy; raises when the copy's name would be the live database's.
    std::unique_ptr<TSqlConnection> VerbindeAnonymKopie() const;
    static QString NameInBackticks(const QString& name);

    TOptions& FOptions;
    IUserInteraction& FUser;
    QWidget* FOwner;
    std::unique_ptr<TSqlConnection> FConnection;
    std::unique_ptr<TSqlQuery> qryInfo;
    std::unique_ptr<TSqlQuery> qryBenutzer;
    std::unique_ptr<TSqlQuery> qryOrte;
    std::unique_ptr<TSqlQuery> qryAendern;
    std::unique_ptr<TSqlQuery> qryBankdaten;
    std::unique_ptr<TSqlQuery> qryUpdateBankKontakt;
};
