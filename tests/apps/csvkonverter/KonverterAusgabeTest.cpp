// The converter without a server: the command-line file as a table, the program version rule, and every road of
// the output step with scripted password answers and a writer that fails.
#include "support/ScriptedUserInteraction.h"

#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/ZielDatei.h"
#include "csvkonverter/KonverterAusgabe.h"
#include "csvkonverter/KonverterStart.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace verko::test {
namespace {

// Opening with WriteOnly empties a file that is already there, so the same helper creates a file
// or replaces its content. The ASSERT ends just this helper: after a failed open the calling test
// goes on, with the failure recorded.
void Datei(const QString& pfad, const QByteArray& inhalt = "x") {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

TEST(KonverterStartTest, TheFirstArgumentNamingAnExistingFileIsTheCSVFile) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.csv");
    const QString b = dir.filePath("b.csv");
    Datei(a);
    Datei(b);
    const QString fehlt = dir.filePath("fehlt.csv");
    // The first entry of each list stands for the program's path and is skipped, so {a} alone
    // gives an empty result although a exists. Of two existing files the earlier wins; a missing
    // path or a folder is passed over and the search goes on.
    const struct {
        const char* name;
        QStringList argumente;
        QString erwartet;
    } faelle[] = {
        {"no argument", {"VerkoCSVKonverter"}, QString()},
        {"a missing file", {"VerkoCSVKonverter", fehlt}, QString()},
        {"missing, then existing", {"VerkoCSVKonverter", fehlt, b}, b},
        {"two existing", {"VerkoCSVKonverter", a, b}, a},
        {"a folder is no file", {"VerkoCSVKonverter", dir.path(), b}, b},
        {"the program's own name never counts", {a}, QString()},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CSVDateiAusArgumenten(f.argumente), f.erwartet) << f.name;
}

TEST(KonverterStartTest, TheVersionIsTheConvertersOwnWhenVerkoIsMissingOrHasNoRecord) {
    QTemporaryDir dir;
    EXPECT_EQ(KonverterProgrammversion(dir.path()), GetExeVersion(false)) << "no Verko beside it";
    // The literal is in two pieces because a hex escape takes in every hex digit that follows:
    // written as one, the E of ELF would become part of the escape.
    Datei(dir.filePath("Verko"), "\x7f" "ELF");
    EXPECT_EQ(KonverterProgrammversion(dir.path()), GetExeVersion(false)) << "a Linux program carries no version";
    // Without this check two empty version strings would also satisfy the comparisons above.
    EXPECT_TRUE(GetExeVersion(false).contains('.'));
}

// Notes what the disk holds when a message is shown: the success box may stay open for long.
class TMeldungMitBlick : public ScriptedUserInteraction {
public:
    // The hook runs before the message is recorded, at the moment a real box would open. It is
    // tested first because calling an empty std::function throws.
    void Inform(const QString& caption, const QString& text) override {
        if (BeimMelden)
            BeimMelden();
        ScriptedUserInteraction::Inform(caption, text);
    }
    std::function<void()> BeimMelden;
};

class KonverterAusgabeTest : public ::testing::Test {
protected:
    // FAusgabe is built with empty callbacks and gets its four steps here. They read the fixture's
    // members when they are called, so a test can change FAnzahl, FPasswortAntwort or
    // FSchreibenScheitert after construction.
    KonverterAusgabeTest() {
        FAusgabe.AnzahlSchueler = [this] { return FAnzahl; };
        FAusgabe.Passwort = [this](QString& passwort) {
            ++FPasswortFragen;
            // The password is filled in for answer 1 alone. With answer 5 the string stays as the
            // caller passed it, which the packing record then shows as "[]".
            if (FPasswortAntwort == 1)
                passwort = QStringLiteral("geheim12");
            return FPasswortAntwort;
        };
        FAusgabe.Schreiben = [this](const QString& datei, QString& meldung) {
            // The path is noted before anything can fail, so a test can still look for the file
            // after a writer that threw.
            FGeschrieben << datei;
            // As the exchange file's writer: the file is put in place only when it is whole.
            TZielDatei ziel(datei);
            ziel.Datei().write("<verko/>");
            // The exception leaves before Commit, with half the work done: content is written, but
            // the target has not been put in place.
            if (FSchreibenScheitert)
                throw Exception(QStringLiteral("Platte voll"));
            ziel.Commit();
            meldung = QStringLiteral("Export abgeschlossen. Es wurden 2 Schüler(innen) exportiert.");
        };
        FAusgabe.Packen = [this](const QString& xml, const QString& zip, const QString& passwort, bool crypt) {
            FGepackt << QStringLiteral("%1 -> %2 [%3] %4").arg(QFileInfo(xml).fileName(), zip, passwort).arg(crypt);
            EXPECT_TRUE(QFileInfo::exists(xml));
            Datei(zip, "PK");
        };
        FZiel = FDir.filePath("Klasse 5a.zip");
    }

    QTemporaryDir FDir;
    QString FZiel;
    TMeldungMitBlick FUI;
    // FAusgabe is given FUI, so FUI has to be declared before it.
    TKonverterAusgabe FAusgabe{FUI, {}, {}, {}, {}};
    int FAnzahl = 2;
    int FPasswortAntwort = 1;
    int FPasswortFragen = 0;
    bool FSchreibenScheitert = false;
    QStringList FGeschrieben, FGepackt;
};

TEST_F(KonverterAusgabeTest, ZipWithAPasswordOrWithoutOneAndTheXmlIsGone) {
    // Neither the plain XML nor its private folder is left while the message is shown.
    QStringList beimMelden;
    // Each message adds one entry such as "0 0": first whether the XML exists, then whether its
    // folder exists. Looking after DoWrite returns would not show what was on the disk while the
    // box was open.
    FUI.BeimMelden = [&] {
        const QFileInfo xml(FGeschrieben.value(0));
        beimMelden << QStringLiteral("%1 %2").arg(xml.exists()).arg(QFileInfo::exists(xml.absolutePath()));
    };
    // Both answers lead to a ZIP file: 1 packs with the password and crypt 1, 5 packs with an
    // empty password and crypt 0. The second round also replaces the target left by the first.
    for (int antwort : {1, 5}) {
        FPasswortAntwort = antwort;
        FGeschrieben.clear();
        FGepackt.clear();
        FAusgabe.DoWrite(FZiel, TKonverterAusgabe::cFilterZip);
        ASSERT_EQ(FGeschrieben.size(), 1);
        EXPECT_EQ(QFileInfo(FGeschrieben[0]).fileName(), "Klasse 5a.xml") << "named like the target";
        EXPECT_NE(QFileInfo(FGeschrieben[0]).absolutePath(), FDir.path()) << "not beside the target";
        EXPECT_FALSE(QFileInfo::exists(FGeschrieben[0])) << "wiped after packing";
        EXPECT_EQ(FGepackt, QStringList{antwort == 1 ? "Klasse 5a.xml -> " + FZiel + " [geheim12] 1"
                                                     : "Klasse 5a.xml -> " + FZiel + " [] 0"});
    }
    EXPECT_EQ(beimMelden, QStringList({"0 0", "0 0"}));
    EXPECT_EQ(FUI.Texts(TUserCallKind::Inform),
              QStringList(2, "Die ZIP-Datei \"" + FZiel +
                                 "\" wurde generiert:\r\nExport abgeschlossen. Es wurden 2 Schüler(innen) exportiert."));
}

TEST_F(KonverterAusgabeTest, OnlyPasswordAnswersOneAndFiveWriteAndAnEmptyListDoesNothing) {
    // Each of these answers is asked for once and ends the run without a file or message, so the
    // counter stands at 3. With no pupils it stays at 3, which shows that the number of pupils is
    // checked before the password question.
    for (int antwort : {2, 0, 3}) {
        FPasswortAntwort = antwort;
        FAusgabe.DoWrite(FZiel, TKonverterAusgabe::cFilterZip);
    }
    EXPECT_EQ(FPasswortFragen, 3);
    FAnzahl = 0;
    FAusgabe.DoWrite(FZiel, TKonverterAusgabe::cFilterZip);
    FAusgabe.DoWrite(FDir.filePath("x.xml"), TKonverterAusgabe::cFilterXml);
    EXPECT_EQ(FPasswortFragen, 3) << "no pupils: not even the password is asked";
    EXPECT_TRUE(FGeschrieben.isEmpty());
    EXPECT_TRUE(FUI.Calls().empty()) << FUI.Transcript().toStdString();
}

TEST_F(KonverterAusgabeTest, XmlWritesTheTargetItself) {
    const QString ziel = FDir.filePath("liste.xml");
    FAusgabe.DoWrite(ziel, TKonverterAusgabe::cFilterXml);
    // The writer gets the target path itself here; the ZIP road hands it an intermediate file in
    // another folder.
    EXPECT_EQ(FGeschrieben, QStringList{ziel});
    EXPECT_TRUE(FGepackt.isEmpty());
    EXPECT_EQ(FPasswortFragen, 0);
    EXPECT_EQ(FUI.Texts(TUserCallKind::Inform),
              QStringList{"Die XML-Datei \"" + ziel +
                          "\" wurde generiert:\r\nExport abgeschlossen. Es wurden 2 Schüler(innen) exportiert."});
}

// The typed extension gives the kind with either filter; a name with another extension takes the filter's kind and
// gets its extension appended.
TEST_F(KonverterAusgabeTest, TheTypedExtensionGivesTheKind) {
    // The comparison ignores case but keeps the typed spelling, as x.Zip shows. An unknown
    // extension is not replaced: x.txt becomes x.txt.zip or x.txt.xml, depending on the filter.
    const struct {
        const char* getippt;
        int filter;
        const char* ziel;
        bool zip;
    } faelle[] = {
        {"x.xml", TKonverterAusgabe::cFilterZip, "x.xml", false}, {"x.zip", TKonverterAusgabe::cFilterXml, "x.zip", true},
        {"x.Zip", TKonverterAusgabe::cFilterZip, "x.Zip", true},  {"x.txt", TKonverterAusgabe::cFilterZip, "x.txt.zip", true},
        {"x.txt", TKonverterAusgabe::cFilterXml, "x.txt.xml", false},
    };
    for (const auto& f : faelle) {
        FGeschrieben.clear();
        FGepackt.clear();
        const QString ziel = FDir.filePath(QString::fromLatin1(f.ziel));
        FAusgabe.DoWrite(FDir.filePath(QString::fromLatin1(f.getippt)), f.filter);
        ASSERT_EQ(FGeschrieben.size(), 1) << f.getippt;
        if (f.zip) {
            // completeBaseName cuts off the last extension alone, so for the target x.txt.zip the
            // packed file is expected to be x.txt.xml.
            EXPECT_EQ(FGepackt, QStringList{QStringLiteral("%1.xml -> %2 [geheim12] 1").arg(QFileInfo(ziel).completeBaseName(), ziel)}) << f.getippt;
            EXPECT_NE(FGeschrieben[0], ziel);
        } else {
            EXPECT_EQ(FGeschrieben, QStringList{ziel}) << f.getippt;
            EXPECT_TRUE(FGepackt.isEmpty()) << f.getippt;
        }
        // The text between the first two quotation marks of the message is the path reported to
        // the user; it has to be the completed name, not the typed one.
        EXPECT_EQ(FUI.Texts(TUserCallKind::Inform).last().section(QLatin1Char('"'), 1, 1), ziel) << f.getippt;
    }
}

TEST_F(KonverterAusgabeTest, AFailingWriterLeavesTheEarlierTargetAndSaysSo) {
    FSchreibenScheitert = true;
    for (int filter : {TKonverterAusgabe::cFilterZip, TKonverterAusgabe::cFilterXml}) {
        const QString ziel = filter == TKonverterAusgabe::cFilterZip ? FZiel : FDir.filePath("liste.xml");
        Datei(ziel, "alt");
        FGeschrieben.clear();
        // The writer's exception does not reach the test: DoWrite catches it and turns it into the
        // error message checked at the end.
        FAusgabe.DoWrite(ziel, filter);
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly)) << filter;
        EXPECT_EQ(alt.readAll(), "alt") << filter << ": the earlier file as it was";
        // Names beginning with a dot are hidden on Linux, so a leftover of that kind is found only
        // when hidden files are asked for.
        EXPECT_EQ(QDir(FDir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList())
            << "no temporary file";
        ASSERT_EQ(FGeschrieben.size(), 1);
        // On the XML road the noted path is the target itself, which must still exist with its old
        // content; the check for a vanished file therefore fits the ZIP road alone.
        if (filter == TKonverterAusgabe::cFilterZip) {
            EXPECT_FALSE(QFileInfo::exists(FGeschrieben[0])) << "no half-written intermediate file survives";
        }
    }
    EXPECT_TRUE(FGepackt.isEmpty());
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error),
              QStringList(2, "Es ist ein Fehler aufgetreten: \r\nPlatte voll\r\n\r\nDie Daten wurden nicht konvertiert."));
    EXPECT_TRUE(FUI.Texts(TUserCallKind::Inform).isEmpty());
}

} // namespace
} // namespace verko::test
