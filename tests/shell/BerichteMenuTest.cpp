// The report menus built over fixture folder trees: the main menu, the popups' submenus and the quick reports, with
// the overflow entries, the depth, the skipped names and folders, the rights per folder and node, the fixed entries
// and the order of a folder's entries.
#include "shell/BerichteMenu.h"
#include "shell/BerichtMenuModul.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace verko::test {
namespace {

// A tree as one line: "a, [Ordner: b, c], -, Freie Liste"; a disabled entry in parentheses.
QString Bild(const TBerichtEintraege& eintraege) {
    // Folders are drawn by recursion, so one string shows captions, order, nesting and rights of a
    // whole tree. An empty folder appears as "[3]" without a colon.
    QStringList teile;
    for (const TBerichtEintrag& e : eintraege) {
        QString text = e.Caption;
        // The folder case comes first, so a disabled folder would look like an enabled one. Rights
        // are visible only on the entries inside the brackets.
        if (e.Typ == TBerichtEintrag::Ordner)
            text = QLatin1Char('[') + e.Caption + (e.Kinder.empty() ? QString() : QStringLiteral(": ") + Bild(e.Kinder)) +
                   QLatin1Char(']');
        else if (!e.Enabled)
            text = QLatin1Char('(') + text + QLatin1Char(')');
        teile << text;
    }
    return teile.join(QStringLiteral(", "));
}

// The fixture describes the surroundings of a menu in umfeld: the report folder, the rights and
// the lookup of help ids. The tests write template files into a folder, change single fields of
// umfeld and compare the built tree with its one-line picture.
class BerichteMenuTest : public ::testing::Test {
protected:
    BerichteMenuTest() {
        umfeld.ReportPath = berichte.path();
        // Both rights are granted at the start, so a test that takes one away sees the effect of
        // that one alone.
        umfeld.R3 = true;
        umfeld.R4 = true;
        // The lookup goes by caption. "Klassenliste" gives 77 and other captions give 0, so a 77
        // in a tree or a menu proves that the id was carried through from here.
        umfeld.HilfeId = [](const QString& caption) { return caption == QLatin1String("Klassenliste") ? 77 : 0; };
    }
    // Empty files at the relative paths; a path ending in "/" is a folder.
    static void Anlegen(const QTemporaryDir& wurzel, const QStringList& pfade) {
        for (const QString& pfad : pfade) {
            const QString voll = wurzel.filePath(pfad);
            if (pfad.endsWith(u'/')) {
                QDir().mkpath(voll);
                continue;
            }
            // Opening a QFile for writing creates the file but not its folders, so the parent path
            // has to be made first.
            QDir().mkpath(QFileInfo(voll).path());
            QFile f(voll);
            // The ASSERT leaves only this helper. The calling test records the failure but runs on
            // with an incomplete tree.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << voll.toStdString();
        }
    }
    // Only the reports and folders of a tree (the fixed entries after the last separator cut off).
    static QString Ordnerteil(const TBerichtEintraege& eintraege) {
        // The cut is made at the last match, so the separator in front of the own reports stays.
        // "a, -, Freie Liste, Foto-Export" becomes "a, " and, after the chop, "a". Without R4 the
        // entry reads "(Freie Liste)", nothing matches, and the picture keeps its fixed entries.
        QString bild = Bild(eintraege);
        const qsizetype fest = bild.lastIndexOf(QStringLiteral("-, Freie Liste"));
        if (fest >= 0)
            bild.truncate(fest);
        if (bild.endsWith(QStringLiteral(", ")))
            bild.chop(2);
        return bild;
    }

    QTemporaryDir berichte;
    QTemporaryDir eigene;
    TBerichteUmfeld umfeld;
};

TEST_F(BerichteMenuTest, CaptionsKindsAndTransportText) {
    struct Fall {
        const char* datei;
        const char* caption;
        bool direkt;
    } faelle[] = {
        {"/r/Klassenliste_.fr3", "Klassenliste", true}, {"/r/Liste_X.FR3", "Liste_X", false},
        {"/r/Brief.fr3", "Brief", false},               {"/r/a.b_.fr3", "a.b", true},
    };
    // An underscore directly before the extension marks a direct report and is dropped from the
    // caption, while the one inside "Liste_X" stays. The extension counts in either case, and only
    // the last one is removed, so "a.b_.fr3" becomes "a.b".
    for (const Fall& f : faelle) {
        EXPECT_EQ(BerichtCaption(QString::fromUtf8(f.datei)), QString::fromUtf8(f.caption)) << f.datei;
        EXPECT_EQ(IstDirektBericht(QString::fromUtf8(f.datei)), f.direkt) << f.datei;
    }
    // The text joins the last two digits of the year and of the year after it, each padded with a
    // space to two places: 2009 gives " 9" and "10", and 1999 gives "99" and " 0".
    EXPECT_EQ(SchuljahrWegmatrixText(2023), QStringLiteral("2324"));
    EXPECT_EQ(SchuljahrWegmatrixText(2009), QStringLiteral(" 910"));
    EXPECT_EQ(SchuljahrWegmatrixText(1999), QStringLiteral("99 0"));
}

// A level holds 21 templates before the overflow folder. Fifty of them split into B01 to B21 at
// the top, B22 to B42 in the first overflow and B43 to B50 in the second, which makes 21 + 21 + 8.
// The first overflow has 22 children, its 21 reports and the next overflow.
TEST_F(BerichteMenuTest, FiftyTemplatesOverflowInTwoSteps) {
    // The numbers are padded to two digits so that sorting by name gives the same order as
    // counting.
    QStringList namen;
    for (int i = 1; i <= 50; ++i)
        namen << QStringLiteral("B%1.fr3").arg(i, 2, 10, QLatin1Char('0'));
    Anlegen(berichte, namen);
    for (bool haupt : {true, false}) {
        const TBerichtEintraege menue = haupt ? BerichteHauptmenue(umfeld, 0, TOID())
                                              : BerichteUntermenue(umfeld, bumGruppe, QString(), 0, {}, QString());
        // The two builders spell the overflow caption differently: the main menu with a small
        // letter, the popups with a capital one.
        const QString weitere = haupt ? QStringLiteral("weitere...") : QStringLiteral("Weitere...");
        // The popup sorts folder entries first.
        const TBerichtEintrag& ueberlauf = haupt ? menue.at(21) : menue.at(0);
        EXPECT_EQ(ueberlauf.Caption, weitere);
        EXPECT_EQ(ueberlauf.ImageIndex, 2);
        ASSERT_EQ(ueberlauf.Kinder.size(), 22u);
        EXPECT_EQ(ueberlauf.Kinder.at(0).Caption, haupt ? QStringLiteral("B22") : weitere);
        const TBerichtEintrag& zweiter = haupt ? ueberlauf.Kinder.at(21) : ueberlauf.Kinder.at(0);
        EXPECT_EQ(zweiter.Caption, weitere);
        EXPECT_EQ(zweiter.Kinder.size(), 8u);
        EXPECT_EQ(zweiter.Kinder.back().Caption, QStringLiteral("B50"));
        // The count stays on the top level and does not go down into Kinder. Entries that name no
        // template file are left out, so the fixed ones cannot add to the 21.
        const auto berichteOben = std::count_if(menue.begin(), menue.end(), [](const TBerichtEintrag& e) {
            return e.Typ == TBerichtEintrag::Bericht && !e.Datei.isEmpty();
        });
        EXPECT_EQ(berichteOben, 21);
    }
}

// The first row shows the sorting without regard to case, with Ä next to A, and that dot files,
// dot folders and other extensions are skipped. In the third row the walk ends at the third folder
// level: "3" is listed but empty, and the deeper report does not appear.
TEST_F(BerichteMenuTest, FolderWalkOfTheMainMenu) {
    struct Fall {
        const char* name;
        QStringList dateien;
        const char* bild;
    } faelle[] = {
        {"names",
         {"b.fr3", "Zaun_.fr3", "c.FR3", "d.txt", ".versteckt.fr3", ".ordner/x.fr3", "e.fr3.bak", "Äpfel.fr3",
          "Ast.fr3"},
         "Äpfel, Ast, b, c, Zaun"},
        {"folders above reports", {"a.fr3", "Z/z.fr3", "m.fr3", "B/b.fr3"}, "[B: b], [Z: z], a, m"},
        {"three levels", {"1/2/3/4/5/tief.fr3", "1/eins.fr3"}, "[1: [2: [3]], eins]"},
        {"underscore folder", {"_Alt/x.fr3"}, "[_Alt: x]"},
        {"empty", {}, ""},
    };
    for (const Fall& f : faelle) {
        // Each row gets a fresh root, so files of one case cannot show up in the next. The year 0
        // and the null id passed below stand for having no current school year.
        QTemporaryDir wurzel;
        Anlegen(wurzel, f.dateien);
        umfeld.ReportPath = wurzel.path();
        EXPECT_EQ(Ordnerteil(BerichteHauptmenue(umfeld, 0, TOID())), QString::fromUtf8(f.bild)) << f.name;
    }
}

TEST_F(BerichteMenuTest, RightsPerFolderAlsoInTheOverflow) {
    QStringList dateien{"Neben.fr3", "Daten-Export/Csv.fr3", "Sonst/S.fr3"};
    // With 22 reports the folder is one over the limit, so L22 moves into the overflow and has to
    // follow the right of Lehrerlisten there.
    for (int i = 1; i <= 22; ++i)
        dateien << QStringLiteral("Lehrerlisten/L%1.fr3").arg(i, 2, 10, QLatin1Char('0'));
    Anlegen(berichte, dateien);
    // Without R3 the reports in Daten-Export and Lehrerlisten are disabled, while Sonst and the
    // top level stay usable. Without R4 it is the other way round, as the checks further down
    // show.
    umfeld.R3 = false;
    const TBerichtEintraege menue = BerichteHauptmenue(umfeld, 0, TOID());
    const QString bild = Bild(menue);
    EXPECT_TRUE(bild.startsWith(QStringLiteral("[Daten-Export: (Csv)], [Lehrerlisten: (L01)"))) << bild.toStdString();
    EXPECT_TRUE(bild.contains(QStringLiteral("(L21), [weitere...: (L22)]], [Sonst: S], Neben"))) << bild.toStdString();
    umfeld.R3 = true;
    umfeld.R4 = false;
    // Only the first 47 characters are compared. They reach into the third report of Lehrerlisten,
    // which is enough to see that both folders are enabled again.
    EXPECT_EQ(Ordnerteil(BerichteHauptmenue(umfeld, 0, TOID())).left(47),
              QStringLiteral("[Daten-Export: Csv], [Lehrerlisten: L01, L02, L"));
    EXPECT_TRUE(Bild(BerichteHauptmenue(umfeld, 0, TOID())).contains(QStringLiteral("[Sonst: (S)], (Neben)")));
}

TEST_F(BerichteMenuTest, FixedEntriesOfTheMainMenuWithAndWithoutCurrentYear) {
    // The folder does not exist. That yields no report entries and no error, so only the separator
    // and the fixed entries remain, with the separator at index 0.
    umfeld.ReportPath = berichte.filePath(QStringLiteral("fehlt"));
    const TBerichtEintraege ohne = BerichteHauptmenue(umfeld, 0, TOID());
    EXPECT_EQ(Bild(ohne), QStringLiteral("-, Freie Liste, Foto-Export, (Schülerbeförderung-Export)"));
    EXPECT_EQ(ohne.at(1).ReportArt, beaFreieListe);
    EXPECT_EQ(ohne.at(1).HelpId, 100);
    EXPECT_TRUE(ohne.at(2).FotoExport);
    EXPECT_EQ(ohne.at(2).HelpId, 114);
    // Without a current year the transport export is still listed but disabled, and it carries
    // neither a year id nor a year text.
    EXPECT_TRUE(ohne.at(3).SchuljahrId.IsNull());
    EXPECT_TRUE(ohne.at(3).SchuljahrWegmatrix.isEmpty());

    const TBerichtEintraege mit = BerichteHauptmenue(umfeld, 2005, TOID(200));
    EXPECT_EQ(Bild(mit), QStringLiteral("-, Freie Liste, Foto-Export, Schülerbeförderung-Export"));
    EXPECT_EQ(mit.at(3).ReportArt, beaWegmatrix);
    EXPECT_EQ(mit.at(3).SchuljahrId, TOID(200));
    // The year 2005 gives " 5" for itself and " 6" for the next year.
    EXPECT_EQ(mit.at(3).SchuljahrWegmatrix, QStringLiteral(" 5 6"));
    EXPECT_EQ(mit.at(3).HelpId, 114);

    // The current year alone is not enough: without R4 all three fixed entries are disabled, the
    // transport export included.
    umfeld.R4 = false;
    EXPECT_EQ(Bild(BerichteHauptmenue(umfeld, 2005, TOID(200))),
              QStringLiteral("-, (Freie Liste), (Foto-Export), (Schülerbeförderung-Export)"));
}

TEST_F(BerichteMenuTest, OwnReportsAndHelpIds) {
    Anlegen(berichte, {"Klassenliste.fr3"});
    // The own reports have a folder named Lehrerlisten too. With R3 taken away its report is
    // disabled, while Meins directly above it stays usable, so the rule by folder name also
    // applies below "Eigene Berichte".
    Anlegen(eigene, {"Meins.fr3", "Lehrerlisten/Mein.fr3"});
    umfeld.CustomReportPath = eigene.path();
    umfeld.R3 = false;
    const TBerichtEintraege menue = BerichteHauptmenue(umfeld, 0, TOID());
    // The own reports form one folder after a separator of their own, behind the program's
    // reports. The popup is expected to show the same picture as the main menu.
    EXPECT_EQ(Ordnerteil(menue), QStringLiteral("Klassenliste, -, [Eigene Berichte: [Lehrerlisten: (Mein)], Meins]"));
    EXPECT_EQ(menue.at(0).HelpId, 77);
    EXPECT_EQ(menue.at(0).Datei, QDir(berichte.path()).filePath(QStringLiteral("Klassenliste.fr3")));
    const TBerichtEintraege popup = BerichteUntermenue(umfeld, bumGruppe, QString(), 0, {}, QString());
    EXPECT_EQ(Ordnerteil(popup), QStringLiteral("Klassenliste, -, [Eigene Berichte: [Lehrerlisten: (Mein)], Meins]"));
}

TEST_F(BerichteMenuTest, PopupSubmenusByPlace) {
    Anlegen(berichte, {"Texte/Zeugnis.fr3", "Texte/Brief.fr3", "Gremien/G.fr3", "Kreuztabellen/K.fr3",
                       "Lehrerlisten/Kollegium.fr3", "Schülerlisten/Karos.fr3", "Schülerlisten/Texte/T.fr3", "z.fr3",
                       "a.fr3"});
    TBerichtIds ids{TOID(200), TOID(210), TOID(211), TOID(5002)};
    // The excluded folders are given as names separated by semicolons.
    const QString schuelerAus = QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten");
    struct Fall {
        TBerichteUntermenue ort;
        const char* start;
        QString aus;
        int startJahr;
        const char* bild;
    } faelle[] = {
        {bumJahrgangsdaten, "Texte", schuelerAus, 2023, "[Schülerlisten: Karos], a, Brief, z, Zeugnis"},
        {bumSchueler, "Texte", schuelerAus, 0,
         "[Schülerlisten: Karos], a, Brief, z, Zeugnis, -, Freie Liste, Foto-Export"},
        {bumLehrer, "Lehrerlisten", QStringLiteral("Gremien;Kreuztabellen;Schülerlisten;Texte"), 0,
         "a, Kollegium, z, -, Freie Liste, Foto-Export"},
        {bumSchuljahr, "", QString(), 2023,
         "[Gremien: G], [Kreuztabellen: K], [Lehrerlisten: Kollegium], [Schülerlisten: [Texte: T], Karos], "
         "[Texte: Brief, Zeugnis], a, z, -, Freie Liste, Foto-Export, Schülerbeförderung-Export"},
        // The exclusion keeps the case of its names.
        {bumGruppe, "", QStringLiteral("gremien;Kreuztabellen"), 0,
         "[Gremien: G], [Lehrerlisten: Kollegium], [Schülerlisten: [Texte: T], Karos], [Texte: Brief, Zeugnis], a, "
         "z, -, Freie Liste, Foto-Export"},
    };
    // The start folder's reports are merged with those of the root and sorted together, so with
    // "Texte" the list runs a, Brief, z, Zeugnis. The folder Texte then appears nowhere, not even
    // below Schülerlisten. bumJahrgangsdaten gets no fixed entries, and the transport export
    // appears only for bumSchuljahr. "gremien" in small letters excludes nothing, so Gremien
    // stays.
    for (const Fall& f : faelle) {
        const TBerichtEintraege menue =
            BerichteUntermenue(umfeld, f.ort, QString::fromUtf8(f.start), f.startJahr, ids, f.aus);
        EXPECT_EQ(Bild(menue), QString::fromUtf8(f.bild)) << f.ort;
        // The entries of the report kind on the top level must all carry the ids they were called
        // with; here the third and the fourth of the four are checked.
        for (const TBerichtEintrag& e : menue) {
            if (e.Typ == TBerichtEintrag::Bericht) {
                EXPECT_EQ(e.GruppeId, TOID(211));
                EXPECT_EQ(e.JahrgangsdatenId, TOID(5002));
            }
        }
        if (f.ort == bumSchuljahr) {
            EXPECT_EQ(menue.back().SchuljahrWegmatrix, QStringLiteral("2324"));
        }
    }
}

TEST_F(BerichteMenuTest, QuickReportsAreFlatFilteredAndRightsByNode) {
    Anlegen(berichte, {"Lehrerlisten/Kollegium-Liste.fr3", "Lehrerlisten/Tief/Kollegium-Tel.fr3", "Kollegium.fr3",
                       "kollegium-klein.fr3", "Texte/Kollegium-T.fr3", "Andere.fr3"});
    const QString aus = QStringLiteral("Gremien;Kreuztabellen;Schülerlisten;Texte");
    TBerichtEintraege quick =
        QuickBerichte(umfeld, QStringLiteral("Lehrerlisten"), {TOID(200), {}, {}, {}}, true, QStringLiteral("Kollegium"), aus);
    // The search goes through the root and the start folder with its subfolders and returns one
    // flat, sorted list. "kollegium-klein" is missing because the filter respects case, and
    // Kollegium-T because Texte is excluded.
    EXPECT_EQ(Bild(quick), QStringLiteral("Kollegium, Kollegium-Liste, Kollegium-Tel"));
    EXPECT_EQ(quick.at(0).SchuljahrId, TOID(200));
    // With the flag set to true, R3 decides for the whole list: even Kollegium, which lies in the
    // root and not in Lehrerlisten, is disabled.
    umfeld.R3 = false;
    EXPECT_EQ(Bild(QuickBerichte(umfeld, QStringLiteral("Lehrerlisten"), {}, true, QStringLiteral("Kollegium"), aus)),
              QStringLiteral("(Kollegium), (Kollegium-Liste), (Kollegium-Tel)"));
    // The filter takes several parts separated by commas, and one match within the caption is
    // enough: "-T" finds both Kollegium-T and Kollegium-Tel. R3 is still off here, but with the
    // flag set to false the entries stay enabled.
    EXPECT_EQ(Bild(QuickBerichte(umfeld, QString(), {}, false, QStringLiteral("Andere,-T"), QString())),
              QStringLiteral("Andere, Kollegium-T, Kollegium-Tel"));
    umfeld.ReportPath.clear();
    EXPECT_TRUE(QuickBerichte(umfeld, QString(), {}, false, QStringLiteral("Kollegium"), QString()).empty());
}

// Records the entries it was asked for.
class AufzeichnendesModul : public IBerichtMenuModul {
public:
    QList<QAction*> BerichtMenuActions() const override { return {}; }
    void CheckRechte(const IRechteProvider*) override {}
    // The result is a real QAction owned by the given object, so the test can count what a rebuild
    // leaves behind among the menu's children. The file is noted even when it is empty, which
    // makes the length of Dateien the number of calls.
    QAction* CreateAction(QObject* owner, const TBerichtEintrag& eintrag) override {
        Dateien << eintrag.Datei;
        return new QAction(eintrag.Caption, owner);
    }
    QStringList Dateien;
};

TEST_F(BerichteMenuTest, TheMenuIsRebuiltFromTheTree) {
    Anlegen(berichte, {"Klassenliste.fr3", "Ordner/x.fr3"});
    AufzeichnendesModul modul;
    QMenu menu;
    const TBerichtEintraege baum = BerichteUntermenue(umfeld, bumGruppe, QString(), 0, {}, QString());
    // The same tree is put into the same menu twice. The second call has to clear the first
    // result, submenus included, or the texts and the child counts below would double.
    BerichteInMenu(menu, baum, modul);
    BerichteInMenu(menu, baum, modul);
    QStringList texte;
    for (QAction* a : menu.actions())
        texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texte, (QStringList{"Ordner", "Klassenliste", "-", "Freie Liste", "Foto-Export"}));
    // The help id travels from the lookup in umfeld through the tree entry to the property of the
    // finished action.
    EXPECT_EQ(menu.actions().at(1)->property("HelpContext").toInt(), 77);
    ASSERT_NE(menu.actions().at(0)->menu(), nullptr);
    EXPECT_EQ(menu.actions().at(0)->menu()->actions().size(), 1);
    // The second build replaced the first one's folders and commands.
    EXPECT_EQ(menu.findChildren<QMenu*>().size(), 1);
    // Three commands, the separator and the menu's own entry.
    EXPECT_EQ(menu.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(), 5);
    // Each build asks for four commands: x, Klassenliste, Freie Liste and Foto-Export. Folders and
    // separators are made without the module, so two builds give eight calls.
    EXPECT_EQ(modul.Dateien.size(), 8);
}

} // namespace
} // namespace verko::test
