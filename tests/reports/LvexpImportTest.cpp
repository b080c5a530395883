// The teacher import from teacher files of the versions 0, 11 and 13 built here, against a fixture staff on the
// test server: teachers matched, created after the scripted answers, changed and unchanged; the hours of each
// version; the header errors; bad fields; the summary and the main window's refresh.
#include "persistence/CatalogueDbTest.h"

#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "reports/StatistikFileReader.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/ProgressDialog.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace verko::test {
namespace {

// Denominations 1 and 2, service titles StR and OStR, teaching posts GY and RS, subjects D, M and E. Anna Meier
// holds what her line says; Bernd Schulz holds nothing yet.
const char* const kKollegium[] = {
    "INSERT INTO konfession (Id, Kennzahl, Bezeichnung) VALUES (11, '1', 'evangelisch'), (12, '2', 'katholisch')",
    "INSERT INTO dienstbezeichnung (Id, Kennzahl, Bezeichnung) VALUES (21, 'StR', 'Studienrat'), "
    "(22, 'OStR', 'Oberstudienrat')",
    "INSERT INTO lehramt (Id, Kennzahl, Bezeichnung) VALUES (31, 'GY', 'Gymnasium'), (32, 'RS', 'Realschule')",
    "INSERT INTO fach (Id, Kennzahl, Bezeichnung) VALUES (41, 'D', 'Deutsch'), (42, 'M', 'Mathematik'), "
    "(43, 'E', 'Englisch')",
    "INSERT INTO person (Id, Nachname, Rufname, Geburtsdatum, Geschlecht, KonfessionId) VALUES "
    "(501, 'Meier', 'Anna', '1980-05-01', 'w', 11), (502, 'Schulz', 'Bernd', '1975-02-03', 'm', NULL)",
    "INSERT INTO lehrer (Id, Kuerzel, Lehrkraft, DienstbezeichnungId, LehramtId, FachId1, Regelstunden, "
    "StdUnterrichtHier, Ermaessigung) VALUES (501, 'ME', 1, 21, 31, 41, 25.5, 24, 1.5), (502, 'SC', 1, NULL, NULL, "
    "NULL, 0, 0, 0)",
};

// One teacher line; hours in tenths.
struct TZeile {
    const char* nachname;
    const char* rufname;
    const char* geburtsdatum; // DDMMYYYY
    // "1" stands for male and "2" for female; the stored counterparts are 'm' and 'w'.
    // ABadFieldStopsTheImportAtItsLine uses "3" as the invalid value.
    const char* geschlecht;
    const char* konfession = "";
    const char* dienstbezeichnung = "";
    const char* lehramt = "";
    const char* faecher[3] = {"", "", ""};
    int regelstunden = 0;
    // Only the values; Zeile puts the same kind code in front of each. The import is expected to
    // store their sum, so {10, 5, 0, 0, 0} becomes a reduction of 1.5 hours.
    int ermaessigungen[5] = {0, 0, 0, 0, 0};
    int andereSchule = 0, mehrunterricht = 0, kontoPlus = 0, kontoMinus = 0;
};

// Puts value into the columns start to end, counted from 1 and both included, and pads a shorter
// line with blanks first. Columns 41 to 48 are thus bytes 40 to 47. The value must fit its
// columns: justifying does not cut it, so a longer one would lengthen the line and shift every
// field behind it.
void Setze(QByteArray& line, int start, int end, const QByteArray& value, bool rechts) {
    const int width = end - start + 1;
    if (line.size() < end)
        line.append(end - line.size(), ' ');
    const QByteArray field = rechts ? value.rightJustified(width, ' ') : value.leftJustified(width, ' ');
    line.replace(start - 1, width, field);
}

// Builds one line without its line end. Columns 1 to 69 are the same in all versions; from column
// 70 on, the positions depend on the version. Versions 11 and 13 differ only in the length of the
// last field.
QByteArray Zeile(const TZeile& z, int version) {
    QByteArray line;
    Setze(line, 1, 20, z.nachname, false);
    Setze(line, 21, 40, z.rufname, false);
    Setze(line, 41, 48, z.geburtsdatum, false);
    Setze(line, 49, 49, z.geschlecht, false);
    Setze(line, 50, 52, "999", false); // not read
    Setze(line, 53, 53, z.konfession, false);
    Setze(line, 54, 58, z.dienstbezeichnung, false);
    Setze(line, 59, 60, z.lehramt, false);
    for (int i = 0; i < 3; ++i)
        Setze(line, 61 + 2 * i, 62 + 2 * i, z.faecher[i], false);
    // A number takes three columns, right-aligned, so 5 tenths are written as two blanks and a 5,
    // and 999 is the largest value that fits.
    auto zahl = [&line](int start, int value) { Setze(line, start, start + 2, QByteArray::number(value), true); };
    zahl(67, z.regelstunden);
    const bool alt = version == 0;
    // Version 0 packs code and value into 5 columns, with values at 72, 77, 82, 87 and 92. The
    // later versions use 6, with values at 73, 79, 85, 91 and 97, which leaves one blank column
    // before each code.
    for (int i = 0; i < 5; ++i) {
        // The reduction's kind code in front of each value.
        const int wert = alt ? 72 + 5 * i : 73 + 6 * i;
        Setze(line, wert - 2, wert - 1, "07", false);
        zahl(wert, z.ermaessigungen[i]);
    }
    // Four more numbers follow the last reduction directly: columns 95 to 106 in version 0, 100 to
    // 111 in the others. The hours per school form fill the line up to column 131, 136 or 161.
    const int rest = alt ? 95 : 100;
    zahl(rest, z.andereSchule);
    zahl(rest + 3, z.mehrunterricht);
    zahl(rest + 6, z.kontoPlus);
    zahl(rest + 9, z.kontoMinus);
    // Hours per school form, not taken over.
    Setze(line, rest + 12, alt ? 131 : version == 11 ? 136 : 161, "12", true);
    return line;
}

// Runs the real import module against the test database. The file dialog is replaced by a function
// that returns FDatei, and the user's answers are scripted in FUser, which also records each call
// for the checks. A test writes the file with Datei, scripts the answers in the order the
// questions will come, runs the import and then compares recorded texts and stored rows.
class LvexpImportTest : public CatalogueDbTest {
protected:
    LvexpImportTest() : FLogin(Db()), FModul(Options(), &FUser, [this] { return SqlParamsFor(Db()); }) {
        for (const char* sql : kKollegium)
            Exec(QString::fromUtf8(sql));
        // FDatei is read when the dialog is called, not here, so a test can set or clear the path
        // at any time before the import. FDialog keeps the caption at index 0 of the first call.
        FModul.OpenDialog1 = [this](const QString& caption, const QString& folder) {
            FDialog << caption << folder;
            return FDatei;
        };
        FFenster.setObjectName("MainForm");
        auto* aktualisieren = new QAction(&FFenster);
        aktualisieren->setObjectName("AktualisierenAction");
        QObject::connect(aktualisieren, &QAction::triggered, [this] { ++FAktualisiert; });
    }

    // Writes the file: a header, then the lines; CR LF after each, as the statistics program writes it.
    void Datei(const QByteArray& kopf, const std::vector<QByteArray>& zeilen) {
        // The path is handed on through the member because ASSERT_TRUE can only be used in a
        // function that returns void. Each call overwrites the same file, so a test can import
        // several in turn.
        FDatei = FOrdner.filePath(QStringLiteral("LVEXP.TXT"));
        QFile file(FDatei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kopf);
        for (const QByteArray& zeile : zeilen)
            file.write("\r\n" + zeile);
        if (!zeilen.empty() || !kopf.isEmpty())
            file.write("\r\n");
    }

    // Runs the import as the command does; the test scripts the confirmation's answer first.
    void Importiere() {
        FModul.LvexpImport();
        // Lets anything the import left in the event queue run, so that FAktualisiert is final
        // before a test compares it.
        QCoreApplication::processEvents();
    }

    QString Wert(const QString& sql) { return Scalar(sql); }
    // One teacher as a single text, in this order: denomination, service title, teaching post,
    // three subjects, regular hours, hours at another school, extra hours, account plus, account
    // minus, reduction, hours taught here. CONCAT_WS leaves out NULL values, so COALESCE puts '-'
    // in the catalogue columns to keep the positions fixed.
    QString Lehrer(int id) {
        return Wert(QStringLiteral("SELECT CONCAT_WS('|', COALESCE(p.KonfessionId, '-'), "
                                   "COALESCE(l.DienstbezeichnungId, '-'), COALESCE(l.LehramtId, '-'), "
                                   "COALESCE(l.FachId1, '-'), COALESCE(l.FachId2, '-'), COALESCE(l.FachId3, '-'), "
                                   "l.Regelstunden, l.StdAndereSchule, l.Mehrunterricht, l.ArbZeitKontoPlus, "
                                   "l.ArbZeitKontoMinus, l.Ermaessigung, l.StdUnterrichtHier) FROM lehrer l "
                                   "JOIN person p ON p.Id = l.Id WHERE l.Id = %1")
                        .arg(id));
    }
    // The calls since the mark, as the texts of one kind.
    void Marke() { FMarke = FUser.Calls().size(); }
    QStringList Texts(TUserCallKind kind) const {
        QStringList texts;
        for (std::size_t i = FMarke; i < FUser.Calls().size(); ++i)
            if (FUser.Calls()[i].kind == kind)
                texts << FUser.Calls()[i].text;
        return texts;
    }
    std::size_t Anrufe() const { return FUser.Calls().size() - FMarke; }
    // The questions about single teachers. It expects at least one question since the mark,
    // because the first is removed as the confirmation.
    QStringList Fragen() {
        QStringList texts = Texts(TUserCallKind::Ask);
        texts.removeFirst(); // the confirmation
        return texts;
    }

    // Points the global options at the test database while it lives and puts the previous
    // connection back in its destructor, so that later tests do not inherit this one.
    class OptionsLogin {
    public:
        explicit OptionsLogin(const TestDatabase& db) : FVorher(CurrentDirectConnectionParams()) {
            Set(SqlParamsFor(db));
        }
        ~OptionsLogin() { Set(FVorher); }

    private:
        static void Set(const TSqlConnectionParams& p) {
            Options().SetServerName(p.Host);
            Options().SetServerPort(p.Port);
            Options().SetDatabaseName(p.Database);
            Options().SetUserName(p.User);
            Options().SetUserPassword(p.Password);
        }
        TSqlConnectionParams FVorher;
    };

    // Matches the headers' "04711" despite the leading zero. The order of these members matters:
    // they are built from top to bottom and destroyed in reverse, so the school number, the login
    // and FUser are there before FModul and outlive it.
    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    OptionsLogin FLogin;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
    QTemporaryDir FOrdner;
    QString FDatei;
    QStringList FDialog;
    QWidget FFenster;
    int FAktualisiert = 0;
    std::size_t FMarke = 0;
};

// The file carries the catalogues' Kennzahl values, not their Ids: denomination "1" is Id 11,
// "StR" 21, "GY" 31 and "D" 41. All of them equal what kKollegium stores for Anna.
const TZeile kAnna = {"Meier", "Anna", "01051980", "2", "1", "StR", "GY", {"D", "", ""}, 255, {10, 5, 0, 0, 0}};
// Every field differs from Bernd's stored row. "XX" is in no catalogue and tests the unknown
// subject.
const TZeile kBernd = {"Schulz",         "Bernd", "03021975",       "1", "2", "OStR", "RS",
                       {"M", "E", "XX"}, 280,     {10, 5, 0, 0, 0}, 20,  10,  5,      0};
const TZeile kNina = {"Neu", "Nina", "07071990", "2"};
// Same name and birth date as Anna but the other sex, which must be enough for the import to treat
// this as a different person.
const TZeile kAnnaAlsMann = {"Meier", "Anna", "01051980", "1"};

TEST_F(LvexpImportTest, MatchesChangesAndCreatesTeachersAfterTheQuestion) {
    Datei("HDR.LVEXP11.04711", {Zeile(kAnna, 11), Zeile(kBernd, 11), Zeile(kNina, 11), Zeile(kAnnaAlsMann, 11)});
    // UpdateCount shows whether the row was saved at all, which comparing the values could not,
    // since a needless save would leave them the same.
    const QString annaVorher = Wert(QStringLiteral("SELECT UpdateCount FROM person WHERE Id = 501"));
    FUser.Answer(TUserAnswer::Yes); // go ahead
    FUser.Answer(TUserAnswer::Yes); // create Nina Neu
    FUser.Answer(TUserAnswer::No);  // skip the male Anna Meier
    Importiere();

    EXPECT_EQ(FDialog.value(0), QStringLiteral("Lehrerdaten aus Quendra  importieren..."));
    EXPECT_EQ(Texts(TUserCallKind::Ask).value(0),
              QStringLiteral("Die Lehrerdaten werden aus der Datei ") + FDatei +
                  QStringLiteral(" eingelesen.\rDurch diesen Vorgang werden Lehrerdaten im System verändert.\r"
                                 "Möchten Sie fortfahren?"));
    EXPECT_EQ(Fragen(), QStringList({"Neu, Nina, geboren 07.07.1990 ist an dieser Schule noch nicht erfasst.\rSoll "
                                     "diese Lehrerin angelegt werden?",
                                     "Meier, Anna, geboren 01.05.1980 ist an dieser Schule noch nicht erfasst.\rSoll "
                                     "dieserr Lehrer angelegt werden?"}));
    // Anna's line equals her stored values (24 hours here: 25.5 less 1.5 reduction): not saved, not counted.
    EXPECT_EQ(Wert(QStringLiteral("SELECT UpdateCount FROM person WHERE Id = 501")), annaVorher);
    // Bernd: the catalogue entries found, the unknown subject left as it was; hours 28 + 1 + 0.5 - 1.5 - 2 = 26.
    EXPECT_EQ(Lehrer(502), QStringLiteral("12|22|32|42|43|-|28|2|1|0.5|0|1.5|26"));
    // The new teacher's Kuerzel is expected to be the first two letters of the surname, and sex
    // "2" becomes 'w'.
    EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS('|', p.Nachname, p.Rufname, DATE(p.Geburtsdatum), p.Geschlecht, "
                                  "l.Kuerzel, l.Neuaufnahme) FROM person p JOIN lehrer l ON l.Id = p.Id "
                                  "WHERE p.Nachname = 'Neu'")),
              QStringLiteral("Neu|Nina|1990-07-07|w|Ne|0"));
    EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM lehrer")), QStringLiteral("3"));
    // The 2 are Bernd, changed, and Nina, created; the unchanged Anna and the declined man do not
    // count.
    EXPECT_EQ(Texts(TUserCallKind::Inform),
              QStringList({"Die Daten von 2 Lehrkräften wurden importiert, davon wurden 1 neu angelegt."}));
    EXPECT_EQ(FAktualisiert, 1);
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());

    // The same file again, the male Anna declined again: nothing changes any more.
    Marke();
    // Two answers are enough now: Nina was created by the first run and is matched without a
    // question, whereas the declined man is asked about again.
    FUser.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
    FModul.LvexpImport();
    EXPECT_EQ(Texts(TUserCallKind::Inform), QStringList({"Die Daten von 0 Lehrkräften wurden importiert."}));
}

TEST_F(LvexpImportTest, TheHoursOfVersionsZeroAndThirteenAndYesToAll) {
    // Blank catalogue fields against a teacher who has none stored, so only the hours change.
    const TZeile bernd0 = {"Schulz",     "Bernd", "03021975",      "1", "", "", "",
                           {"", "", ""}, 240,     {5, 5, 5, 5, 5}, 10,  0,  0,  5};
    Datei("HDR.LVEXP.04711", {Zeile(bernd0, 0)});
    FUser.Answer(TUserAnswer::Yes);
    Importiere();
    // 24 - 2.5 reductions - 0.5 account minus - 1 at another school = 20.
    EXPECT_EQ(Lehrer(502), QStringLiteral("-|-|-|-|-|-|24|1|0|0|0.5|2.5|20"));
    EXPECT_EQ(Texts(TUserCallKind::Inform), QStringList({"Die Daten von 1 Lehrkräften wurden importiert."}));

    // Overwrites what the version 0 file stored: the hour at another school and the account minus
    // go back to 0. The reductions add up to 15 tenths, and the hours here are 23 + 1.5 + 2.5 -
    // 1.5 = 25.5.
    const TZeile bernd13 = {"Schulz",     "Bernd", "03021975",      "1", "", "", "",
                            {"", "", ""}, 230,     {1, 2, 3, 4, 5}, 0,   15, 25, 0};
    const TZeile otto = {"Ohm", "Otto", "02021970", "1"};
    Datei("HDR.LVEXP13.04711", {Zeile(kNina, 13), Zeile(bernd13, 13), Zeile(otto, 13)});
    Marke();
    // The first answer is the confirmation; YesToAll answers the question about Nina and must hold
    // for Otto too.
    FUser.Answer(TUserAnswer::Yes).Answer(TUserAnswer::YesToAll);
    Importiere();
    EXPECT_EQ(Fragen().size(), 1); // Otto is created without a question
    EXPECT_EQ(Lehrer(502), QStringLiteral("-|-|-|-|-|-|23|0|1.5|2.5|0|1.5|25.5"));
    EXPECT_EQ(Wert(QStringLiteral("SELECT GROUP_CONCAT(l.Kuerzel ORDER BY l.Kuerzel) FROM lehrer l")),
              QStringLiteral("ME,Ne,Oh,SC"));
    EXPECT_EQ(Texts(TUserCallKind::Inform),
              QStringList({"Die Daten von 3 Lehrkräften wurden importiert, davon wurden 2 neu angelegt."}));
}

TEST_F(LvexpImportTest, ARejectedHeaderImportsNothing) {
    const QString schulnummer = QStringLiteral("Die in der Datei %1 angegebene Schulnummer stimmt nicht mit der "
                                               "Schulnummer von Verko überein.\rDie Daten werden nicht importiert.");
    const QString vorspann = QStringLiteral("Die Datei %1 hat einen ungültigen Vorspann.");
    // Each case pairs a header with its message, whose %1 is replaced by the path. The first two
    // have a valid version but another school number; the others fail on the header itself.
    struct Fall {
        QByteArray kopf;
        QString meldung;
    } const faelle[] = {
        {"HDR.LVEXP13.99999", schulnummer},
        {"HDR.LVEXP.12345", schulnummer},
        {"HDR.LVEXP12.04711", vorspann},
        {"HDR.KLIMP.04711", vorspann},
        {"", vorspann},
    };
    for (const Fall& f : faelle) {
        // The teacher line is valid and would change Bernd, so his untouched row after the loop
        // proves that the header alone stopped the import.
        Datei(f.kopf, {Zeile(kBernd, 11)});
        Marke();
        FUser.Answer(TUserAnswer::Yes);
        Importiere();
        EXPECT_EQ(Texts(TUserCallKind::Error), QStringList({f.meldung.arg(FDatei)})) << f.kopf.constData();
        EXPECT_TRUE(Texts(TUserCallKind::Inform).isEmpty());
    }
    EXPECT_EQ(Lehrer(502), QStringLiteral("-|-|-|-|-|-|0|0|0|0|0|0|0"));
    EXPECT_EQ(FAktualisiert, 0);
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

TEST_F(LvexpImportTest, ABadFieldStopsTheImportAtItsLine) {
    // Both are copies of Nina's line with one field spoilt: a sex code that does not exist, and 31
    // February.
    TZeile mann3 = kNina;
    mann3.geschlecht = "3";
    TZeile datum = kNina;
    datum.geburtsdatum = "31021990";
    struct Fall {
        const char* name;
        QByteArray zeile;
        const char* text; // part of the message
    } const faelle[] = {
        {"a bad sex", Zeile(mann3, 11), "Zeile 3, Spalte 49:\rUngültiges Geschlecht"},
        {"a bad date", Zeile(datum, 11), ""},
        {"a blank line", QByteArray(), "Spalte 41"},
    };
    for (const Fall& f : faelle) {
        // Every round must save Bernd anew. Without the reset, the 28 hours checked below could
        // come from the round before, and without FreeAppData a teacher still held in memory with
        // 28 hours could pass as unchanged.
        Exec(QStringLiteral("UPDATE lehrer SET Regelstunden = 0 WHERE Id = 502"));
        FreeAppData();
        Datei("HDR.LVEXP11.04711", {Zeile(kBernd, 11), f.zeile});
        Marke();
        FUser.Answer(TUserAnswer::Yes);
        try {
            // Unlike a rejected header, which is reported through the user interaction, a bad
            // field leaves the import as an exception, so the test catches it to look at the
            // message.
            FModul.LvexpImport();
            ADD_FAILURE() << f.name << ": no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(f.text))) << f.name << ": " << e.Message().toStdString();
        }
        // The line before stays saved; no summary, no refresh.
        EXPECT_EQ(Wert(QStringLiteral("SELECT Regelstunden FROM lehrer WHERE Id = 502")), QStringLiteral("28"))
            << f.name;
        EXPECT_TRUE(Texts(TUserCallKind::Inform).isEmpty()) << f.name;
        EXPECT_FALSE(FModul.ProgressDialog().isVisible()) << f.name;
    }
    // This test calls the import directly, so pending events are run here before the refresh count
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(FAktualisiert, 0);
}

TEST_F(LvexpImportTest, WithoutTheWriteRightTheFirstChangedTeacherEndsTheImport) {
    FRechte.Granted = false;
    // Anna comes first and is unchanged, so nothing has to be saved for her; the missing right
    // only shows at Bernd.
    Datei("HDR.LVEXP11.04711", {Zeile(kAnna, 11), Zeile(kBernd, 11)});
    FUser.Answer(TUserAnswer::Yes);
    EXPECT_THROW(FModul.LvexpImport(), EBenutzerKeinSchreibrechtError);
    EXPECT_EQ(Lehrer(502), QStringLiteral("-|-|-|-|-|-|0|0|0|0|0|0|0"));
    EXPECT_TRUE(Texts(TUserCallKind::Inform).isEmpty());
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

TEST_F(LvexpImportTest, TheCommandEndsEarlyWithoutFileOrConsent) {
    // Cancelled dialog.
    FDatei.clear();
    FModul.LvexpImport();
    // Nothing was asked or reported: a cancelled dialog ends the command silently.
    EXPECT_EQ(Anrufe(), 0u);
    // A file that does not exist.
    FDatei = FOrdner.filePath(QStringLiteral("LVEXP.TXT"));
    // No answer is scripted, because the missing file must be reported before the confirmation is
    // asked.
    FModul.LvexpImport();
    EXPECT_EQ(Texts(TUserCallKind::Error), QStringList({"Die Datei " + FDatei + " wurde nicht gefunden!"}));
    // The confirmation declined.
    Datei("HDR.LVEXP11.04711", {Zeile(kBernd, 11)});
    Marke();
    FUser.Answer(TUserAnswer::No);
    FModul.LvexpImport();
    // The single call is the confirmation itself; declining it gives no further message.
    EXPECT_EQ(Anrufe(), 1u);
    EXPECT_EQ(Lehrer(502), QStringLiteral("-|-|-|-|-|-|0|0|0|0|0|0|0"));
}

} // namespace
} // namespace verko::test
