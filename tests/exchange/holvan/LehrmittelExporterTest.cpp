// The lending export over pupils in memory: the save dialog's kinds, the CSV file read by Python's csv module
// and the dBASE table read by dbfread, column by column.
#include "exchange/LehrmittelExporter.h"
#include "base/Exception.h"
#include "exchange/holvan/HolvanTestSupport.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace verko::test {
namespace {

// Gives each test an exporter whose user questions, save dialog and progress window are test
// doubles. The base constructor has written the templates by the time their folder is handed to
// the exporter here.
class LehrmittelExporterTest : public ExportFixture {
protected:
    LehrmittelExporterTest() { FExporter.SetVorlagenOrdner(FVorlagen.path()); }

    // Father and mother with addresses and phones, a lending kind of 80 percent, a long surname.
    void Pupils() {
        TAktiveJahrgangsdaten* jgd = nullptr;
        // The surname has 43 characters: the CSV file is expected to carry it whole, the table
        // only its first 30, up to "Müller-Lüdenscheidt-Wanne-Eick".
        TSchueler* s = NeuerSchueler(QStringLiteral("Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen"),
                                     QStringLiteral("Jürgen"), gMaennlich, &jgd);
        s->SetIdentNummer(QStringLiteral("4711"));
        s->SetGeburtsdatum(TDateTime::EncodeDate(2005, 3, 9));
        // The blanks around the street must be gone in both targets, which expect "Lindenstraße
        // 1".
        NeueAdresse(*s, QStringLiteral("  Lindenstraße 1 "), cHannover);
        // Three numbers, of which column 15 takes the first; columns 16 and 17 are expected to
        // stay empty.
        for (const char* nummer : {"0511 1", "0511 2", "0511 3"})
            NeuesTelefon(*s, QString::fromLatin1(nummer));
        // The mother is added before the father, yet he is expected in columns 22 onwards as
        // guardian 1 and she in columns 29 onwards as guardian 2: the kind decides, not the order.
        TVerantwortlicher* mutter = NeuerVerantwortlicher(*s, QStringLiteral("Müller"), gWeiblich, vaMutter);
        mutter->SetAkadTitel(QStringLiteral("Dr."));
        NeueAdresse(*mutter, QStringLiteral("Domplatz 2"), cKoeln);
        NeuesTelefon(*mutter, QStringLiteral("0221 9"));
        TVerantwortlicher* vater = NeuerVerantwortlicher(*s, QStringLiteral("Schmidt"), gMaennlich, vaVater);
        // He has a phone but no address, and column 28 is expected to be empty; the mother has
        // both, and her number appears in column 35.
        NeuesTelefon(*vater, QStringLiteral("0170 5"));
        jgd->SetLehrmittelausleihe(AppData().Lehrmittelausleihen()->Find(TOID(cAchtzigProzent)));
        jgd->SetLehrmittelGezahlterBetrag(Currency::FromDouble(24.5));
        jgd->SetLehrmittelBezahlt(true);
        // These three languages make up "11 22 71" in column 39, and cWuN gives "3 Werte und
        // Normen" in column 41; a pupil without courses gets "0 keine Teilnahme" there.
        NeueBelegung(*jgd, cEN, fstErste);
        NeueBelegung(*jgd, cFR, fstZweite);
        NeueBelegung(*jgd, cMS, fstHerkSprUnterricht);
        NeueBelegung(*jgd, cWuN);

        // A pupil with almost nothing set: no birth date, address, lending kind or father, for the
        // columns that must stay empty.
        TSchueler* nurMutter = NeuerSchueler(QStringLiteral("Nur"), QStringLiteral("Mia"), gWeiblich);
        NeuerVerantwortlicher(*nurMutter, QStringLiteral("Mama"), gWeiblich, vaMutter);

        TAktiveJahrgangsdaten* abgang = nullptr;
        TSchueler* a = NeuerSchueler(QStringLiteral("Abgang"), QStringLiteral("Axel"), gMaennlich, &abgang);
        a->SetAbgangsdatum(TDateTime::EncodeDate(2018, 7, 1));
        // The status keeps this pupil out of the file, not the leaving date: Tim below has the
        // same date without the status and is exported, with "01.07.18" in column 37. Four pupils
        // thus give three records.
        abgang->SetStatus(jgdsAbgang);

        TSchueler* tante = NeuerSchueler(QStringLiteral("Tante"), QStringLiteral("Tim"), gMaennlich);
        tante->SetAbgangsdatum(TDateTime::EncodeDate(2018, 7, 1));
        NeuerVerantwortlicher(*tante, QStringLiteral("Tantchen"), gWeiblich, vaSonstige);
        NeuerVerantwortlicher(*tante, QStringLiteral("Mutti"), gWeiblich, vaMutter);
    }

    // Column n (1-based) of each record line of the CSV file, as Python's csv module reads it.
    static std::vector<QStringList> CsvRead(const QString& datei) {
        // utf-8-sig drops the byte order mark, which would otherwise stick to the first header
        // cell, and newline='' leaves line ends to the csv module. The header is row 0, so records
        // begin at rows[1]. If Python gives no output, it parses to nothing and the result is
        // empty, which the caller's check of the row count reports.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import csv, json, sys\n"
                                "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', "
                                "newline=''), delimiter=';'))))\n"),
                 datei});
        p.waitForFinished(60000);
        std::vector<QStringList> rows;
        for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
            QStringList werte;
            for (const QJsonValue& v : row.toArray())
                werte << v.toString();
            rows.push_back(werte);
        }
        return rows;
    }

    ScriptedUserInteraction FUI;
    ScriptedDateiAuswahl FDialog;
    TKeinExportFortschritt FFortschritt;
    // Declared last so that the three objects it is given exist before it and outlive it.
    TLehrmittelExporter FExporter{FUI, FDialog, FFortschritt};
};

TEST_F(LehrmittelExporterTest, TheDialogsFilterOrTheExtensionChoosesTheKind) {
    // Filters 1 and 2 name a kind; filter 3 stands for all files and leaves the choice to the
    // extension, without regard to case: "a.DBF" gives daDBase, "a.Csv" gives daCSV, and "a.mdb"
    // is unknown.
    const struct {
        const char* name;
        int filter;
        TDBArt art;
    } faelle[] = {
        {"a.csv", 1, daCSV},       {"a.dbf", 2, daDBase},     {"a.DBF", 3, daDBase},       {"a.Csv", 3, daCSV},
        {"a.txt", 3, daUnbekannt}, {"a.mdb", 3, daUnbekannt}, {"a.accdb", 3, daUnbekannt},
    };
    // One exporter serves all cases, so the kind found in one is what the next dialog proposes;
    // the third dialog, checked below, follows "a.dbf" of the second case.
    for (const auto& fall : faelle) {
        FDialog.Antworten.push_back({FZiel.filePath(QString::fromLatin1(fall.name)), fall.filter});
        QString datei;
        FExporter.ZieldateinameErmitteln(nullptr, datei);
        EXPECT_EQ(datei, FZiel.filePath(QString::fromLatin1(fall.name)));
        EXPECT_EQ(FExporter.DBArt(), fall.art) << fall.name;
    }
    // The reference points into a vector; a further dialog may move its elements, so it is used
    // only before the next call of ZieldateinameErmitteln.
    const TExportDateiDialog& erster = FDialog.Gezeigt.front();
    EXPECT_EQ(erster.Filter, "CSV-Dateien|*.csv|Holvan-Dateien|*.dbf|Alle Dateien|*.*");
    EXPECT_EQ(erster.Dateiname, "ausleihe");
    EXPECT_EQ(erster.FilterIndex, 1);
    EXPECT_EQ(erster.DefaultExt, "csv");
    EXPECT_TRUE(erster.UeberschreibenFragen);
    EXPECT_EQ(erster.DefaultExtJeFilter, (QStringList{QStringLiteral("csv"), QStringLiteral("dbf"), QString()}));
    EXPECT_EQ(FDialog.Gezeigt.at(2).FilterIndex, 2) << "after a dBASE export the dialog proposes dBASE";
    EXPECT_EQ(FDialog.Gezeigt.at(2).DefaultExt, "dbf");

    // A name of an unknown kind ends the run with the format message and writes nothing.
    Pupils();
    try {
        // The kind is still daUnbekannt from the last case of the table, "a.accdb"; a case of a
        // known kind added at the end of the table would make this run export.
        FExporter.FuehreExportDurch(FZiel.filePath(QStringLiteral("a.txt")), {FGliederung}, 3);
        ADD_FAILURE() << "exported as an unknown kind";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Bitte Access, Access2013 oder DBase als Exportformat wählen.");
    }
    EXPECT_FALSE(QFile::exists(FZiel.filePath(QStringLiteral("a.txt"))));

    // The old value shows that a cancelled dialog clears the name rather than leaving it. The
    // queue is empty here because the loop used up each answer it pushed.
    QString datei = QStringLiteral("alt");
    FExporter.ZieldateinameErmitteln(nullptr, datei);
    EXPECT_TRUE(datei.isEmpty()) << "cancelled";
}

TEST_F(LehrmittelExporterTest, AnExistingChoiceIsKeptForTheRunOrReported) {
    const QString datei = FZiel.filePath(QStringLiteral("ausleihe.csv"));
    QFile alt(datei);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    FDialog.Antworten.push_back({datei, 1});
    QString gewaehlt;
    FExporter.ZieldateinameErmitteln(nullptr, gewaehlt);
    EXPECT_EQ(gewaehlt, datei);
    EXPECT_EQ(QFileInfo(datei).size(), 3) << "replaced only by a run that succeeds";

    // A folder of that name cannot be removed as a file.
    const QString ordner = FZiel.filePath(QStringLiteral("ordner.csv"));
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("/inhalt")));
    FDialog.Antworten.push_back({ordner, 1});
    FExporter.ZieldateinameErmitteln(nullptr, gewaehlt);
    EXPECT_TRUE(gewaehlt.isEmpty());
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Datei %1 kann nicht überschrieben werden.").arg(ordner)});
}

// A run that fails halfway leaves the file it was to replace as it was and no work file; a run that succeeds
// replaces it. Both targets.
TEST_F(LehrmittelExporterTest, AFailedExportLeavesTheOldFile) {
    // The progress window fails at the second record, as a failing read would.
    class TScheitert : public TKeinExportFortschritt {
    public:
        void Fortschritt2(int wert, const QString&, const QString&) override {
            if (wert == 1)
                throw Exception(QStringLiteral("Lesefehler"));
        }
    } scheitert;
    Pupils();
    for (const auto& [art, name] : {std::pair{daCSV, "ausleihe.csv"}, std::pair{daDBase, "ausleihe.dbf"}}) {
        const QString datei = FZiel.filePath(QString::fromLatin1(name));
        QFile alt(datei);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alt.write("die alte Datei");
        alt.close();
        TLehrmittelExporter exporter(FUI, FDialog, scheitert);
        exporter.SetVorlagenOrdner(FVorlagen.path());
        exporter.SetDBArt(art);
        if (art == daDBase)
            FUI.Answer(TUserAnswer::Yes); // the question before the table is replaced
        try {
            exporter.FuehreExportDurch(datei, {FGliederung}, 4);
            ADD_FAILURE() << name << ": the run went on";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Lesefehler");
        }
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), "die alte Datei") << name;
        alt.close();
        // QDir::Hidden brings files with a leading dot into the listing, so a work file hidden
        // that way would be noticed too.
        EXPECT_EQ(QDir(FZiel.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)})
            << name << ": no work file left";

        TLehrmittelExporter gut(FUI, FDialog, FFortschritt);
        gut.SetVorlagenOrdner(FVorlagen.path());
        gut.SetDBArt(art);
        if (art == daDBase)
            FUI.Answer(TUserAnswer::Yes);
        ASSERT_TRUE(gut.FuehreExportDurch(datei, {FGliederung}, 4)) << name;
        EXPECT_EQ(QDir(FZiel.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)});
        // The finished file must not be readable for group or others: with mode 0600, for example,
        // both masked bits are 0.
        EXPECT_EQ(QFile::permissions(datei) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0) << name;
        // Without this the dBASE round would find ausleihe.csv beside its own file and its listing
        // would not match.
        ASSERT_TRUE(QFile::remove(datei));
    }
}

TEST_F(LehrmittelExporterTest, CsvColumns) {
    Pupils();
    const QString datei = FZiel.filePath(QStringLiteral("ausleihe.csv"));
    ASSERT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 4));
    EXPECT_EQ(FExporter.Werte(), nullptr) << "the writer is freed at the end";

    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // written in one piece, \xBF would swallow the F and e of "Feld1".
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Feld1;Feld2;Feld3;"));
    EXPECT_EQ(bytes.count("\r\n"), 4) << "header and three records; the leaver writes none";
    // Amounts are padded with blanks to eight characters: 80 becomes three blanks and "80,00", 0
    // becomes four blanks and "0,00".
    EXPECT_TRUE(bytes.contains(";\"   80,00\";\"   24,50\";")) << "columns 45 and 46 quoted for their blanks";

    const std::vector<QStringList> rows = CsvRead(datei);
    ASSERT_EQ(rows.size(), 4u);
    const QStringList& voll = rows[1];
    ASSERT_EQ(voll.size(), 54);
    // Column numbers count from 1 here and in the list of empty columns, hence the minus 1 below.
    // The entries follow the guardians, so 53 stands with guardian 1 and 54 with guardian 2.
    const struct {
        int spalte;
        const char* wert;
    } spalten[] = {
        {1, "4711"},
        {2, "12"},
        {4, "Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen"},
        {5, "Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen"},
        {6, "Jürgen"},
        {7, "0"},
        {8, "7"},
        {9, "7a"},
        {10, "0"},
        {12, "0"},
        {15, "0511 1"},
        {18, "09.03.05"},
        {19, "Lindenstraße 1"},
        {20, "30159"},
        {21, "Hannover"},
        {22, "Schmidt"},
        {23, "V-Schmidt"},
        {24, ""},
        {25, ""},
        {28, ""},
        {53, "0"},
        {29, "Müller"},
        {30, "V-Müller"},
        {31, "Dr."},
        {32, "Domplatz 2"},
        {33, "50667"},
        {34, "Köln"},
        {35, "0221 9"},
        {36, "0"},
        {54, "1"},
        {37, ""},
        {39, "11 22 71"},
        {41, "3 Werte und Normen"},
        {42, "1"},
        {43, "Lehmann"},
        {45, "   80,00"},
        {46, "   24,50"},
        {49, "1"},
        {50, "80%-Zahler"},
    };
    for (const auto& s : spalten)
        EXPECT_EQ(voll.at(s.spalte - 1), QString::fromUtf8(s.wert)) << "column " << s.spalte;
    for (int leer : {3, 11, 13, 14, 16, 17, 38, 40, 44, 47, 48, 51, 52})
        EXPECT_EQ(voll.at(leer - 1), "") << "column " << leer;

    // From here on at() is given the index counted from 0: at(6) is column 7, at(21) is column 22.
    const QStringList& nurMutter = rows[2];
    EXPECT_EQ(nurMutter.at(6), "1");
    EXPECT_EQ(nurMutter.at(21), "") << "no guardian 1 besides the mother";
    EXPECT_EQ(nurMutter.at(52), "");
    EXPECT_EQ(nurMutter.at(28), "Mama");
    EXPECT_EQ(nurMutter.at(35), "") << "column 36 only with an address";
    EXPECT_EQ(nurMutter.at(53), "1");
    EXPECT_EQ(nurMutter.at(44), "") << "no lending kind";
    // The amount is written even without a lending kind, whereas the percentage in column 45 stays
    // empty.
    EXPECT_EQ(nurMutter.at(45), "    0,00");
    EXPECT_EQ(nurMutter.at(17), "") << "no birth date";
    EXPECT_EQ(nurMutter.at(40), "0 keine Teilnahme");

    const QStringList& tante = rows[3];
    EXPECT_EQ(tante.at(21), "Tantchen") << "the first other guardian becomes guardian 1";
    EXPECT_EQ(tante.at(28), "Mutti");
    EXPECT_EQ(tante.at(36), "01.07.18");
}

// Columns 6, 23 and 30 carry the call names of the pupil, guardian 1 and guardian 2, also without given names.
TEST_F(LehrmittelExporterTest, FirstNameColumnsTakeTheCallNameReadByDbfread) {
    TSchueler* anna = NeuerSchueler(QStringLiteral("Arndt"), QStringLiteral("Anna"), gWeiblich);
    // The given names differ from the call name, so "Anna" in FELD6 proves which of the two was
    // taken; Ben covers the pupil without given names.
    anna->SetVornamen(QStringLiteral("Anna Maria"));
    NeuerVerantwortlicher(*anna, QStringLiteral("Arndt"), gWeiblich, vaMutter)->SetRufname(QStringLiteral("Eva"));
    NeuerVerantwortlicher(*anna, QStringLiteral("Brandt"), gMaennlich, vaVater)->SetRufname(QStringLiteral("Karl"));
    TSchueler* ben = NeuerSchueler(QStringLiteral("Bode"), QStringLiteral("Ben"), gMaennlich);
    ASSERT_TRUE(ben->Vornamen().isEmpty());
    FExporter.SetDBArt(daDBase);
    const QString datei = FZiel.filePath(QStringLiteral("ausleihe.dbf"));
    ASSERT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 2));

    const std::vector<QJsonObject> records = DbfRead(datei);
    ASSERT_EQ(records.size(), 2u);
    // Only for text fields: toString() yields an empty string for numbers, booleans and null.
    const auto feld = [&](size_t r, const char* name) { return records[r].value(QString::fromLatin1(name)).toString(); };
    EXPECT_EQ(feld(0, "FELD6"), "Anna");
    EXPECT_EQ(feld(0, "FELD23"), "Karl") << "guardian 1 is the father";
    EXPECT_EQ(feld(0, "FELD30"), "Eva");
    EXPECT_EQ(feld(1, "FELD6"), "Ben");
}

TEST_F(LehrmittelExporterTest, DBaseColumnsReadByDbfread) {
    Pupils();
    FExporter.SetDBArt(daDBase);
    const QString datei = FZiel.filePath(QStringLiteral("ausleihe.dbf"));
    ASSERT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 4));
    // Needs a file system that tells upper from lower case, as is usual on Linux.
    EXPECT_FALSE(QFile::exists(FZiel.filePath(QStringLiteral("ausleihe.DBF")))) << "one file, of the chosen case";

    const std::vector<QJsonObject> records = DbfRead(datei);
    ASSERT_EQ(records.size(), 3u);
    const QJsonObject& r = records[0];
    EXPECT_EQ(r.keys().size(), 54);
    EXPECT_EQ(r.value(QStringLiteral("FELD4")).toString(), "Müller-Lüdenscheidt-Wanne-Eick") << "cut to 30";
    EXPECT_EQ(r.value(QStringLiteral("FELD7")).toBool(), false);
    // toBool() also gives false for null, so this second check is what tells a stored false from
    // an empty field.
    EXPECT_FALSE(r.value(QStringLiteral("FELD7")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("FELD8")).toInt(), 7);
    EXPECT_EQ(r.value(QStringLiteral("FELD18")).toString(), "2005-03-09");
    EXPECT_EQ(r.value(QStringLiteral("FELD19")).toString(), "Lindenstraße 1");
    EXPECT_EQ(r.value(QStringLiteral("FELD34")).toString(), "Köln");
    EXPECT_EQ(r.value(QStringLiteral("FELD36")).toBool(), false);
    EXPECT_EQ(r.value(QStringLiteral("FELD42")).toBool(), true);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("FELD45")).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("FELD46")).toDouble(), 24.5);
    EXPECT_EQ(r.value(QStringLiteral("FELD50")).toString(), "80%-Zahler");
    EXPECT_TRUE(r.value(QStringLiteral("FELD3")).toString().isEmpty());
    // Mia has no birth date, no address and no guardian 1; where the CSV file has empty cells the
    // table has null, not false.
    EXPECT_TRUE(records[1].value(QStringLiteral("FELD18")).isNull());
    EXPECT_TRUE(records[1].value(QStringLiteral("FELD36")).isNull());
    EXPECT_TRUE(records[1].value(QStringLiteral("FELD53")).isNull());
}

} // namespace
} // namespace verko::test
