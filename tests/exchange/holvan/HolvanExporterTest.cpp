// The export to the other program over pupils built in memory: the record's columns read back by our reader and
// by dbfread, the language and religion texts, the file-name proposals and the template copy.
#include "exchange/HolvanExporter.h"
#include "base/Exception.h"
#include "exchange/holvan/HolvanTestSupport.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDate>
#include <QtCore/QFile>

namespace verko::test {
namespace {

// Exports pupils built in memory to a DBF table and compares its columns with expected values,
// through our own reader and partly through dbfread. The fixture owns the scripted user, the
// scripted dialog and one exporter that works with them; tests add pupils to the fixture's group
// and then run the export over the whole division. Further tests call the exporter's static
// helpers for parents, languages, religion and file names directly. Answers to questions must be
// queued before the run that asks them.
class HolvanExporterTest : public ExportFixture {
protected:
    HolvanExporterTest() { FExporter.SetVorlagenOrdner(FVorlagen.path()); }

    // The fully equipped pupil of the fixture: three phones, two addresses, a long surname, both parents.
    TAktiveJahrgangsdaten* Voll() {
        TAktiveJahrgangsdaten* jgd = nullptr;
        TSchueler* s = NeuerSchueler(QStringLiteral("Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen"),
                                     QStringLiteral("Jürgen"), gMaennlich, &jgd);
        s->SetIdentNummer(QStringLiteral("4711"));
        s->SetGeburtsdatum(TDateTime::EncodeDate(2005, 3, 9));
        s->SetGeburtsort(QStringLiteral("Köln"));
        s->SetKonfession(AppData().Konfessionen()->Find(TOID(cEvangelisch)));
        s->SetStaatsangehoerigkeit(AppData().LaenderIso()->Find(TOID(cDeutschland)));
        s->SetKrankenkasse(AppData().Krankenkassen()->Find(TOID(cAOK)));
        s->SetErstEinschulJahr(2011);
        s->SetEmpfehlung(empfRealschule);
        s->SetVonSchule(QStringLiteral("GS Am Park"));
        s->SetWiederholer(QStringLiteral("6"));
        NeueAdresse(*s, QStringLiteral("Lindenstraße 1"), cHannover);
        NeueAdresse(*s, QStringLiteral("Domplatz 2"), cKoeln);
        // Only the first address gets a stop; HALTESTELL is expected to come from there, as
        // STRASSE does, while the second address fills STRASSE2, PLZ2 and ORT2.
        s->Adressen()->Items(0)->SetOPNV(QStringLiteral("Kröpcke"));
        for (const char* nummer : {"0511 1", "0511 2", "0511 3"})
            NeuesTelefon(*s, QString::fromLatin1(nummer));
        // The parents' surnames differ from each other and from the pupil's, so a swapped or
        // wrongly filled name column shows at once.
        TVerantwortlicher* mutter = NeuerVerantwortlicher(*s, QStringLiteral("Müller"), gWeiblich, vaMutter);
        mutter->SetAkadTitel(QStringLiteral("Dr."));
        NeuerVerantwortlicher(*s, QStringLiteral("Schmidt"), gMaennlich, vaVater);
        // This entry feeds two columns, its text in INVNR1 and its percentage, 80, in INVNR3. The
        // amount paid goes to INVNR2 and the paid flag to T1.
        jgd->SetLehrmittelausleihe(AppData().Lehrmittelausleihen()->Find(TOID(cAchtzigProzent)));
        jgd->SetLehrmittelGezahlterBetrag(Currency::FromDouble(24.5));
        jgd->SetLehrmittelBezahlt(true);
        jgd->SetFoerderung(AppData().FoerderungenListe()->Find(TOID(cSprachfoerderung)));
        jgd->SetKlassensprecher(jgkKlassensprecher);
        // A deputy does not count as holder of the office: SCHULSPR is expected false, while
        // KLASSENSPR, set from the full office, is true.
        jgd->SetSchuelersprecher(jssStellvertreter);
        // The first three courses make up the language text 11 22 71; the last one has no language
        // type and supplies the religion text instead.
        NeueBelegung(*jgd, cEN, fstErste);
        NeueBelegung(*jgd, cFR, fstZweite);
        NeueBelegung(*jgd, cMS, fstHerkSprUnterricht);
        NeueBelegung(*jgd, cEvReligion);
        return jgd;
    }

    QString Export() {
        const QString datei = FZiel.filePath(QStringLiteral("S_2017.DBF"));
        // The count passed here is the fixed number 3, whatever number of pupils a test has built.
        // A failed export is reported by EXPECT because the function returns a value, which rules
        // out ASSERT.
        EXPECT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 3));
        return datei;
    }

    ScriptedUserInteraction FUI;
    ScriptedDateiAuswahl FDialog;
    TKeinExportFortschritt FFortschritt;
    // Declared after the three objects it is built from: members are constructed in order of
    // declaration and destroyed in reverse, so those objects outlive the exporter.
    THolvanExporter FExporter{FUI, FDialog, FFortschritt};
};

TEST_F(HolvanExporterTest, ColumnsOfAFullPupilAndOfAPupilWithoutAnything) {
    Voll();
    NeuerSchueler(QStringLiteral("Leer"), QStringLiteral("Lea"), gUnbestimmt);
    TAktiveJahrgangsdaten* abgang = nullptr;
    NeuerSchueler(QStringLiteral("Abgang"), QStringLiteral("Axel"), gMaennlich, &abgang);
    // The status alone makes this pupil a leaver. He is still counted as processed, so the counter
    // says 3 while the table holds 2 records.
    abgang->SetStatus(jgdsAbgang);
    const QString datei = Export();
    EXPECT_EQ(FExporter.ExportierteSchueler, 3) << "every record counts, the leaver writes none";

    auto t = TDBFTabelle::Oeffnen(datei, false);
    ASSERT_EQ(t->DatensatzAnzahl(), 2) << "the leaver writes no record";
    const auto w = [&](int r, const char* feld) { return t->Wert(r, QString::fromLatin1(feld)); };
    // The surname is cut to the 30 characters of its column, which leaves
    // Müller-Lüdenscheidt-Wanne-Eick. The QVariant lets one table hold texts, dates, numbers and
    // logicals.
    const struct {
        const char* feld;
        QVariant wert;
    } voll[] = {
        {"SGL", QStringLiteral("12")},
        {"NAME", QStringLiteral("Müller-Lüdenscheidt-Wanne-Eick")},
        {"VORNAME", QStringLiteral("Jürgen")},
        {"KLASSE", QStringLiteral("7a")},
        {"GEBOREN", QDate(2005, 3, 9)},
        {"GEB_ORT", QStringLiteral("Köln")},
        {"GESCHLECHT", QStringLiteral("m")},
        {"KONFESSION", QStringLiteral("evangelisch")},
        {"STAAT", QStringLiteral("Deutschland")},
        {"STRASSE", QStringLiteral("Lindenstraße 1")},
        {"PLZ", QStringLiteral("30159")},
        {"ORT", QStringLiteral("Hannover")},
        {"ORTSTEIL", QStringLiteral("Mitte")},
        {"HALTESTELL", QStringLiteral("Kröpcke")},
        {"LANDKREIS", QStringLiteral("Region Hannover")},
        {"TELEFON", QStringLiteral("0511 1")},
        {"TELEFON2", QStringLiteral("0511 2")},
        {"KR_KASSE", QStringLiteral("AOK")},
        {"KL_LEHRER", QStringLiteral("Lehmann")},
        {"EINSCH_GS", qlonglong(2011)},
        {"EMPFEHLUNG", QStringLiteral("RS")},
        {"VON_SCHULE", QStringLiteral("GS Am Park")},
        {"ABSCHLUSS", QStringLiteral("ohne")},
        {"RELIGION", QStringLiteral("1 evangelisch")},
        {"AUSL_FOERD", QStringLiteral("Sprachförderung")},
        {"FREMDSPR", QStringLiteral("11 22 71")},
        {"SCHULJAHR", QStringLiteral("2017/18")},
        {"TITEL_W", QStringLiteral("Dr.")},
        {"NAME_W", QStringLiteral("Müller")},
        {"VORNAME_W", QStringLiteral("V-Müller")},
        {"SIE_KL_VOR", false},
        {"NAME_M", QStringLiteral("Schmidt")},
        {"ER_SE_KON", false},
        {"INVNR1", QStringLiteral("80%-Zahler")},
        {"INVNR3", 80.0},
        {"INVNR2", 24.5},
        {"T1", true},
        {"IDENT", QStringLiteral("4711")},
        {"STRASSE2", QStringLiteral("Domplatz 2")},
        {"PLZ2", QStringLiteral("50667")},
        {"ORT2", QStringLiteral("Köln")},
        {"KLASSENSPR", true},
        {"SCHULSPR", false},
        {"SCH_KLASSK", false},
        {"KOMBI", qlonglong(7)},
        {"WIED_KLASS", QStringLiteral("6")},
    };
    for (const auto& c : voll)
        EXPECT_EQ(w(0, c.feld), c.wert) << c.feld;
    // For a pupil without parents the parent flags are null, not false; the full pupil, whose
    // mother exists but holds no office, has false in SIE_KL_VOR.
    for (const char* leer : {"GEBOREN", "GESCHLECHT", "KONFESSION", "STRASSE", "TELEFON", "EMPFEHLUNG", "NAME_W",
                             "SIE_KL_VOR", "NAME_M", "INVNR1", "INVNR3", "STRASSE2", "ABGANG_DAT"})
        EXPECT_TRUE(w(1, leer).isNull()) << leer;
    // The religion column is never left blank for a pupil without such a course, it gets the text
    // for no participation. T1 likewise is a real false.
    EXPECT_EQ(w(1, "RELIGION"), QStringLiteral("0 keine Teilnahme"));
    EXPECT_EQ(w(1, "FREMDSPR"), QVariant()) << "no languages: the empty text";
    EXPECT_EQ(w(1, "T1"), false);

    const std::vector<QJsonObject> records = DbfRead(datei);
    ASSERT_EQ(records.size(), 2u);
    // The column count comes from the table the second reader sees, so a template with a column
    // more or less fails here.
    EXPECT_EQ(records[0].keys().size(), 74);
    EXPECT_EQ(records[0].value(QStringLiteral("NAME")).toString(), "Müller-Lüdenscheidt-Wanne-Eick");
    EXPECT_EQ(records[0].value(QStringLiteral("STRASSE")).toString(), "Lindenstraße 1");
    EXPECT_EQ(records[0].value(QStringLiteral("GEBOREN")).toString(), "2005-03-09");
    EXPECT_EQ(records[0].value(QStringLiteral("FREMDSPR")).toString(), "11 22 71");
    EXPECT_DOUBLE_EQ(records[0].value(QStringLiteral("INVNR2")).toDouble(), 24.5);
    EXPECT_EQ(records[1].value(QStringLiteral("NAME")).toString(), "Leer");
}

// The first-name columns carry the call name; the given names ("Anna Maria") or their absence change nothing.
TEST_F(HolvanExporterTest, FirstNameColumnsTakeTheCallNameReadByDbfread) {
    TSchueler* anna = NeuerSchueler(QStringLiteral("Arndt"), QStringLiteral("Anna"), gWeiblich);
    anna->SetVornamen(QStringLiteral("Anna Maria"));
    // The fixture gives a parent the first name V- plus surname, as VORNAME_W of the full pupil
    // shows; setting it here gives values that cannot be mistaken for that default.
    NeuerVerantwortlicher(*anna, QStringLiteral("Arndt"), gWeiblich, vaMutter)->SetRufname(QStringLiteral("Eva"));
    NeuerVerantwortlicher(*anna, QStringLiteral("Brandt"), gMaennlich, vaVater)->SetRufname(QStringLiteral("Karl"));
    TSchueler* ben = NeuerSchueler(QStringLiteral("Bode"), QStringLiteral("Ben"), gMaennlich);
    // Guards the precondition of the second case: Ben must have no given names, or the test would
    // not cover their absence.
    ASSERT_TRUE(ben->Vornamen().isEmpty());

    const std::vector<QJsonObject> records = DbfRead(Export());
    ASSERT_EQ(records.size(), 2u);
    const auto feld = [&](size_t r, const char* name) { return records[r].value(QString::fromLatin1(name)).toString(); };
    EXPECT_EQ(feld(0, "VORNAME"), "Anna");
    EXPECT_EQ(feld(0, "VORNAME_W"), "Eva");
    EXPECT_EQ(feld(0, "VORNAME_M"), "Karl");
    EXPECT_EQ(feld(1, "VORNAME"), "Ben");
}

TEST_F(HolvanExporterTest, ParentBodiesAndConferencesCompareThePersons) {
    TAktiveJahrgangsdaten* jgd = Voll();
    TSchueler& s = *jgd->GetSchueler();
    const TVerantwortlicher* mutter = THolvanExporter::Mutter(s);
    const TVerantwortlicher* vater = THolvanExporter::Vater(s);
    // The lists receive clones, not the pupil's own parent objects. The flags below can therefore
    // become true only if persons are matched by identity of the person and not by address.
    Neu<TGruppenelternschaft>(FGruppe->Elternschaften())->SetVerantwortlicher(mutter->Clone());
    FGruppe->Elternschaften()->Items(0)->SetFunktion(efVorsitzender);
    // The same kind of office at the division fills the SE columns, the one at the group the KL
    // columns: the father as deputy here gives ER_SE_STE, the mother as chair above gives
    // SIE_KL_VOR.
    Neu<TSchulelternschaft>(FGliederung->Elternschaften())->SetVerantwortlicher(vater->Clone());
    FGliederung->Elternschaften()->Items(0)->SetFunktion(efStellV);
    Neu<TGesamtkonferenzTeilnahme>(FGliederung->GetGesamtkonferenzteilnahmen())->SetPerson(mutter->Clone());
    // The list mixes parents and pupils. The pupil's own entry sets SCH_GESAMT, the mother's sets
    // SIE_SE_KON, and the father without an entry keeps ER_SE_KON false.
    Neu<TGesamtkonferenzTeilnahme>(FGliederung->GetGesamtkonferenzteilnahmen())->SetPerson(s.Clone());
    Neu<TKlassenkonferenzTeilnahme>(FGruppe->Klassenkonferenzteilnahmen())->SetPerson(s.Clone());
    // Five subjects go in and four columns are checked. They take the first four in the order of
    // the entries, so the fifth, cWuN, appears in none of them.
    for (qint64 fach : {cEN, cFR, cMS, cEvReligion, cWuN}) {
        TFachkonferenzteilnahme* t = Neu<TFachkonferenzteilnahme>(FGliederung->GetFachkonferenzteilnahmen());
        t->SetPerson(mutter->Clone());
        t->SetFach(AppData().Schule()->Faecher()->Find(TOID(fach)));
    }
    // Another person's entries count for nobody else.
    Neu<TKlassenkonferenzTeilnahme>(FGruppe->Klassenkonferenzteilnahmen())->SetPerson(vater->Clone());
    // Full membership gives SCH_STADT true, the deputy's post in the next line leaves SCH_KREIS
    // false.
    jgd->SetStadtschuelerrat(jssrStadtschuelerrat);
    jgd->SetKreisschuelerrat(jskrStellvertreter);

    auto t = TDBFTabelle::Oeffnen(Export(), false);
    const auto w = [&](const char* feld) { return t->Wert(0, QString::fromLatin1(feld)); };
    const struct {
        const char* feld;
        QVariant wert;
    } faelle[] = {
        {"SIE_KL_VOR", true},
        {"SIE_KL_STE", false},
        {"SIE_KL_KON", false},
        {"SIE_SE_MIT", false},
        {"SIE_SE_VOR", false},
        {"SIE_SE_STE", false},
        {"SIE_SE_KON", true},
        {"ER_KL_VOR", false},
        {"ER_SE_STE", true},
        {"ER_SE_MIT", false},
        {"ER_SE_KON", false},
        {"SCH_KLASSK", true},
        {"SCH_GESAMT", true},
        {"SCH_STADT", true},
        {"SCH_KREIS", false},
        {"SIE_FACH1", QStringLiteral("EN")},
        {"SIE_FACH2", QStringLiteral("FR")},
        {"SIE_FACH3", QStringLiteral("MS")},
        {"SIE_FACH4", QStringLiteral("RE")},
        {"ER_FACH1", QVariant()},
    };
    for (const auto& c : faelle)
        EXPECT_EQ(w(c.feld), c.wert) << c.feld;
}

TEST_F(HolvanExporterTest, LanguageAndReligionTexts) {
    TAktiveJahrgangsdaten* jgd = nullptr;
    NeuerSchueler(QStringLiteral("S"), QStringLiteral("V"), gWeiblich, &jgd);
    // Replaces all courses of the one pupil by the given list and returns the language text first
    // and the religion text second, so the cases do not influence each other.
    const auto text = [&](std::initializer_list<std::pair<qint64, TFremdsprachenTyp>> belegungen) {
        // Deletes from the back, since removing an entry shifts the index of those after it.
        for (int i = jgd->Belegungen()->Count() - 1; i >= 0; --i)
            jgd->Belegungen()->Delete(i);
        for (const auto& [fach, typ] : belegungen)
            NeueBelegung(*jgd, fach, typ);
        return std::pair{THolvanExporter::FremdsprachenText(*jgd), THolvanExporter::ReligionText(*jgd)};
    };
    // An item is a digit for the type followed by the key of the subject: first language with key
    // 1 gives 11, second with key 2 gives 22. MS gives 71 as heritage teaching. Items are joined
    // by blanks in the order of the courses.
    EXPECT_EQ(text({{cEN, fstErste}, {cFR, fstZweite}, {cMS, fstHerkSprUnterricht}}).first, "11 22 71");
    // A third language with key 2 gives 32; the prefix comes from the course's type and not from
    // its position in the list.
    EXPECT_EQ(text({{cFR, fstDritte}}).first, "32");
    EXPECT_EQ(text({{cMS, fstErste}}).first, "") << "a heritage key with a prefix gives nothing";
    EXPECT_EQ(text({{cEN, fstSonstige}, {cFR, fstErste}}).first, "12") << "fstSonstige is left out";
    EXPECT_EQ(text({{cEN, fstNichtZutreffend}}).first, "1") << "no type: the empty prefix";
    EXPECT_EQ(text({{cMS, fstErste}, {cEN, fstZweite}}).first, "21") << "an empty item leaves only blanks, trimmed";
    EXPECT_EQ(text({{cWuN, fstNichtZutreffend}}).second, "3 Werte und Normen");
    // With two matching courses the text comes from one only, here the first in the list; the
    // language course before them is passed over.
    EXPECT_EQ(text({{cEN, fstErste}, {cEvReligion, fstNichtZutreffend}, {cWuN, fstNichtZutreffend}}).second,
              "1 evangelisch");
    EXPECT_EQ(text({{cEN, fstErste}}).second, "0 keine Teilnahme");
}

TEST_F(HolvanExporterTest, MotherAndFatherFallBackToTheLastOfTheirSex) {
    TSchueler* s = NeuerSchueler(QStringLiteral("S"), QStringLiteral("V"), gWeiblich);
    // Without any responsible person the result is null, so callers must test it before use.
    EXPECT_EQ(THolvanExporter::Mutter(*s), nullptr);
    TVerantwortlicher* oma = NeuerVerantwortlicher(*s, QStringLiteral("Oma"), gWeiblich, vaGrossmutter);
    TVerantwortlicher* tante = NeuerVerantwortlicher(*s, QStringLiteral("Tante"), gWeiblich, vaSonstige);
    TVerantwortlicher* opa = NeuerVerantwortlicher(*s, QStringLiteral("Opa"), gMaennlich, vaGrossvater);
    // No one is marked as mother, so sex decides, and of the two women the one added later is
    // taken.
    EXPECT_EQ(THolvanExporter::Mutter(*s), tante) << "the last of female sex";
    EXPECT_EQ(THolvanExporter::Vater(*s), opa);
    TVerantwortlicher* mutter = NeuerVerantwortlicher(*s, QStringLiteral("Mutter"), gWeiblich, vaMutter);
    // An entry marked as mother is used once there is one, and the aunt from the fallback is no
    // longer returned.
    EXPECT_EQ(THolvanExporter::Mutter(*s), mutter);
    (void)oma;
}

TEST_F(HolvanExporterTest, FileNameProposals) {
    // The name uses the first year of the term. Two-digit years are completed: 69 becomes 2069 and
    // 71 becomes 1971, so the change of century lies between them. A text without a year gives
    // 1999.
    const struct {
        const char* jahr;
        const char* name;
    } faelle[] = {{"2017/18", "S_2017.DBF"},
                  {"69/70", "S_2069.DBF"},
                  {"71/72", "S_1971.DBF"},
                  {"", "S_1999.DBF"},
                  {"Unsinn", "S_1999.DBF"}};
    for (const auto& fall : faelle) {
        FJahr->SetBezeichnung(QString::fromLatin1(fall.jahr));
        // Starts with a value so that the empty result proves the cancelled dialog cleared it; an
        // untouched variable would still hold alt.
        QString datei = QStringLiteral("alt");
        FExporter.ZieldateinameErmitteln(FJahr.get(), datei);
        EXPECT_TRUE(datei.isEmpty()) << "cancelled";
        EXPECT_EQ(FDialog.Gezeigt.back().Dateiname, fall.name) << fall.jahr;
        EXPECT_EQ(FDialog.Gezeigt.back().Filter, "Holvan-Dateien|S_????.dbf");
    }
    FExporter.SetDBArt(daCSV);
    // Queues one answer, so the next dialog is confirmed instead of cancelled and its path must
    // come back unchanged.
    FDialog.Antworten.push_back({FZiel.filePath(QStringLiteral("S_2017.CSV")), 0});
    FJahr->SetBezeichnung(QStringLiteral("2017/18"));
    QString datei;
    FExporter.ZieldateinameErmitteln(FJahr.get(), datei);
    EXPECT_EQ(FDialog.Gezeigt.back().Dateiname, "S_2017.CSV");
    EXPECT_EQ(FDialog.Gezeigt.back().Filter, "Holvan-Dateien|S_????.csv");
    EXPECT_EQ(datei, FZiel.filePath(QStringLiteral("S_2017.CSV")));
    // The CSV kind changes the proposed name and the filter, but writing a record as CSV is
    // refused by this exporter with an exception.
    EXPECT_THROW(FExporter.ExportiereJahrgangsdatenCSV(*Voll()), Exception);
}

TEST_F(HolvanExporterTest, TableFileKeepsTheChosenExtensionsCase) {
    EXPECT_EQ(THolvanExporter::TabellenName(QStringLiteral("/a/b/s_2017.dbf")), "s_2017");
    EXPECT_EQ(THolvanExporter::TabellenDatei(QStringLiteral("/a/b/s_2017.dbf"), QStringLiteral("s_2017")),
              "/a/b/s_2017.dbf");
    EXPECT_EQ(THolvanExporter::TabellenDatei(QStringLiteral("/a/S_2017.DBF"), QStringLiteral("S_2017")),
              "/a/S_2017.DBF");
    // A chosen path without extension gets the upper-case .DBF, while a given extension is kept in
    // its own case.
    EXPECT_EQ(THolvanExporter::TabellenDatei(QStringLiteral("/a/S_2017"), QStringLiteral("S_2017")), "/a/S_2017.DBF");
    // The table name ends at the first dot, not at the last, so x.y.dbf gives x.
    EXPECT_EQ(THolvanExporter::TabellenName(QStringLiteral("/a/x.y.dbf")), "x");
}

TEST_F(HolvanExporterTest, MissingTemplateDeclinedOverwriteAndReadOnlyCopy) {
    Voll();
    const QString datei = FZiel.filePath(QStringLiteral("S_2017.DBF"));

    FExporter.SetVorlagenOrdner(FZiel.filePath(QStringLiteral("fehlt")));
    // The target does not exist yet, so the run asks nothing; it reports the missing template as
    // an error to the user and returns false instead of throwing.
    EXPECT_FALSE(FExporter.FuehreExportDurch(datei, {FGliederung}, 1));
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Vorlagendatei %1 existiert nicht.")
                              .arg(FZiel.filePath(QStringLiteral("fehlt/Holvan_Template.DBF")))});
    // The failed run must not leave an empty or partial target behind, which would bring up the
    // overwrite question next time.
    EXPECT_FALSE(QFile::exists(datei));

    // A read-only template (as an installation leaves it) gives a copy the export can append to.
    FExporter.SetVorlagenOrdner(FVorlagen.path());
    QFile::setPermissions(FVorlagen.filePath(QStringLiteral("Holvan_Template.DBF")), QFileDevice::ReadOwner);
    EXPECT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 1));
    // A copy made by Qt takes over the permissions of its source, so the write permission has to
    // be added before records can be appended.
    EXPECT_TRUE(QFile::permissions(datei) & QFileDevice::WriteOwner);
    EXPECT_EQ(TDBFTabelle::Oeffnen(datei, false)->DatensatzAnzahl(), 1);

    // From here on the target exists and each run asks once, so one answer is queued before each.
    FUI.Answer(TUserAnswer::No);
    EXPECT_FALSE(FExporter.FuehreExportDurch(datei, {FGliederung}, 1));
    EXPECT_EQ(FUI.Calls().back().text,
              QStringLiteral("Die Datei %1 existiert bereits. Soll diese Datei überschrieben werden?").arg(datei));
    EXPECT_EQ(FUI.Calls().back().messageKind, TUserMessageKind::Warning);
    EXPECT_EQ(TDBFTabelle::Oeffnen(datei, false)->DatensatzAnzahl(), 1) << "declined: the file stays as it was";

    FUI.Answer(TUserAnswer::Yes);
    EXPECT_TRUE(FExporter.FuehreExportDurch(datei, {FGliederung}, 1));
    // Appending to the old file would give 2 records; 1 shows that the copy starts again from the
    // template.
    EXPECT_EQ(TDBFTabelle::Oeffnen(datei, false)->DatensatzAnzahl(), 1) << "a fresh copy, not appended";
}

TEST_F(HolvanExporterTest, OnlyDBaseIsATableTarget) {
    Voll();
    for (TDBArt art : {daUnbekannt, daAccess, daAccess2013}) {
        FExporter.SetDBArt(art);
        try {
            FExporter.FuehreExportDurch(FZiel.filePath(QStringLiteral("S_2017.DBF")), {FGliederung}, 1);
            // Reached only when no exception came, so a kind that is exported by mistake fails the
            // test with its number.
            ADD_FAILURE() << "kind " << art << " exported";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Bitte Access, Access2013 oder DBase als Exportformat wählen.");
        }
    }
    // Checked once after the loop for all three kinds: a refusal leaves no target file behind.
    EXPECT_FALSE(QFile::exists(FZiel.filePath(QStringLiteral("S_2017.DBF"))));
}

} // namespace
} // namespace verko::test
