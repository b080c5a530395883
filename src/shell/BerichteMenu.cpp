/*
 * Turns report folders on disk into a tree of menu entries, and that tree into Qt menus. One
 * recursive walk serves three kinds of menu; its mode decides on nesting, skipping, filtering and
 * rights, and the builders around it add sorting and the fixed entries that have no file. The tree
 * is plain data with rights and identifiers already settled, so only BerichteInMenu deals with
 * widgets and the report module. The folders are read anew for each build.
 */
#include "shell/BerichteMenu.h"

#include "shell/BerichtMenuModul.h"
#include "shell/ResDataModule.h"

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <algorithm>

namespace {

constexpr int kOrdnerBild = 2;
// At most this many reports per menu level before the overflow entry.
constexpr int kBerichteProEbene = 20;
// Levels 0 to 2 are read: the start folder and two levels of subfolders. In the nested menus a
// folder found on level 2 still gets its entry, but an empty one.
constexpr int kTiefe = 3;

// The name order of the Windows file system's listing: without regard to case, umlauts beside their letters.
bool NameVor(const QString& a, const QString& b) {
    // Set up once on first use, as sorting asks for many pairs. "liste" and "Liste" compare as
    // equal, so neither stands before the other, which is what the sort functions require.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

QString OhneKaufmannsUnd(QString text) {
    return text.remove(u'&');
}

TBerichtEintrag OrdnerEintrag(const QString& caption) {
    TBerichtEintrag e;
    e.Typ = TBerichtEintrag::Ordner;
    e.Caption = caption;
    e.ImageIndex = kOrdnerBild;
    return e;
}

TBerichtEintrag TrennEintrag() {
    TBerichtEintrag e;
    e.Typ = TBerichtEintrag::Trenner;
    e.Caption = QStringLiteral("-");
    return e;
}

void IdsSetzen(TBerichtEintrag& e, const TBerichtIds& ids) {
    e.SchuljahrId = ids.SchuljahrId;
    e.SchulgliederungId = ids.SchulgliederungId;
    e.GruppeId = ids.GruppeId;
    e.JahrgangsdatenId = ids.JahrgangsdatenId;
}

TBerichtEintrag FesterEintrag(const QString& caption, int art, bool enabled, int helpId, const TBerichtIds& ids) {
    TBerichtEintrag e;
    e.Caption = caption;
    e.ReportArt = art;
    e.FotoExport = art == beaFotoExport;
    e.Enabled = enabled;
    e.HelpId = helpId;
    IdsSetzen(e, ids);
    return e;
}

enum TWalkArt { waHauptmenue, waUntermenue, waQuick };

// The settings of one walk, filled by position in the builders, so the order of the fields
// matters. Umfeld is only a reference and has to outlive the walk.
struct TOrdnerWalk {
    const TBerichteUmfeld& Umfeld;
    TWalkArt Art;
    TBerichtIds Ids;
    QString StartVerz;
    QString ExcludeVerz;
    QStringList Include;
    bool LehrerKnoten = false;

    bool Uebersprungen(const QString& name) const {
        if (Art == waHauptmenue)
            return false;
        // Wrapping both sides in semicolons makes whole names match: "Texte" is found in
        // "Gremien;Texte", "Text" is not. StartVerz is skipped because the builders walk it
        // separately. The test holds on each level, and in the submenus for the custom reports
        // too.
        return (!StartVerz.isEmpty() && name == StartVerz) ||
               (QLatin1Char(';') + ExcludeVerz + QLatin1Char(';')).contains(QLatin1Char(';') + name + QLatin1Char(';'));
    }

    // Outside the quick reports only the folder directly above counts: a report in "Lehrerlisten"
    // needs R3, one in a subfolder of it R4, unless that is named "Daten-Export" or "Lehrerlisten"
    // itself. An empty caption, as at the top level, also leads to R4.
    bool Freigabe(const QString& ordnerCaption) const {
        if (Art == waQuick)
            return LehrerKnoten ? Umfeld.R3 : Umfeld.R4;
        const QString ordner = OhneKaufmannsUnd(ordnerCaption);
        const bool r3Ordner = ordner.compare(QLatin1String("Lehrerlisten"), Qt::CaseInsensitive) == 0 ||
                              ordner.compare(QLatin1String("Daten-Export"), Qt::CaseInsensitive) == 0;
        return r3Ordner ? Umfeld.R3 : Umfeld.R4;
    }

    // A quick report must contain one of the expressions in its file name, with regard to case.
    // Empty expressions are passed over, so an empty list admits no report.
    bool Aufgenommen(const QString& name) const {
        if (Art != waQuick)
            return true;
        for (const QString& ausdruck : Include)
            if (!ausdruck.isEmpty() && name.contains(ausdruck))
                return true;
        return false;
    }

    // ordnerCaption: the caption of the folder entry that holds the target (empty at a menu's top level).
    void Walk(const QString& ordner, TBerichtEintraege& ziel, int tiefe, const QString& ordnerCaption) const {
        if (tiefe >= kTiefe)
            return;
        QFileInfoList eintraege =
            QDir(ordner).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Sorted here because the main menu keeps the order found and is not sorted again later.
        std::sort(eintraege.begin(), eintraege.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return NameVor(a.fileName(), b.fileName()); });
        TBerichtEintraege* aktuell = &ziel;
        int anzahl = 0;
        for (const QFileInfo& info : eintraege) {
            const QString name = info.fileName();
            if (name.startsWith(u'.'))
                continue;
            if (info.isDir()) {
                if (Uebersprungen(name))
                    continue;
                if (Art == waQuick) {
                    // Quick reports form one flat list, so a subfolder writes into the same target
                    // and gets no entry of its own.
                    Walk(info.filePath(), ziel, tiefe + 1, name);
                    continue;
                }
                TBerichtEintrag unter = OrdnerEintrag(name);
                Walk(info.filePath(), unter.Kinder, tiefe + 1, name);
                if (Art == waHauptmenue) {
                    // Folders stand above the reports of their level, in the order found.
                    const auto erster = std::find_if(aktuell->begin(), aktuell->end(), [](const TBerichtEintrag& e) {
                        return e.Typ == TBerichtEintrag::Bericht;
                    });
                    // Without a report so far, erster is the end and this appends. A.fr3, B,
                    // C.fr3, D with folders B and D thus becomes B, D, A, C.
                    aktuell->insert(erster, std::move(unter));
                } else {
                    aktuell->push_back(std::move(unter));
                }
                continue;
            }
            if (info.suffix().compare(QLatin1String("fr3"), Qt::CaseInsensitive) != 0 || !Aufgenommen(name))
                continue;
            // Tested before the report is added: 21 reports fit on a level and the 22nd opens the
            // overflow entry. With 45 reports the levels hold 21, 21 and 3, each nested in the one
            // before.
            if (Art != waQuick && anzahl > kBerichteProEbene) {
                aktuell->push_back(
                    OrdnerEintrag(Art == waHauptmenue ? QStringLiteral("weitere...") : QStringLiteral("Weitere...")));
                // From here on folders and reports go into the overflow entry. Nothing more is
                // added to the outer level, so this pointer into it stays valid.
                aktuell = &aktuell->back().Kinder;
                anzahl = 0;
            }
            TBerichtEintrag bericht;
            bericht.Caption = BerichtCaption(info.filePath());
            bericht.Datei = info.filePath();
            IdsSetzen(bericht, Ids);
            // The folder caption stays the same inside an overflow entry, so its reports keep the
            // right of their real folder.
            bericht.Enabled = Freigabe(ordnerCaption);
            bericht.HelpId = Umfeld.HilfeId ? Umfeld.HilfeId(bericht.Caption) : 0;
            aktuell->push_back(std::move(bericht));
            ++anzahl;
        }
    }
};

// The empty path is refused explicitly, since a QDir of an empty path means the current directory.
bool OrdnerDa(const QString& pfad) {
    return !pfad.isEmpty() && QFileInfo(pfad).isDir();
}

// Folder entries first, then the others, each by caption without regard to case; folders' entries alike.
void Sortieren(TBerichtEintraege& eintraege) {
    // The stable sort leaves entries with equal captions in the order found. An overflow entry is
    // a folder too and therefore moves up among the folders.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const TBerichtEintrag& a, const TBerichtEintrag& b) {
        const bool ordnerA = a.Typ == TBerichtEintrag::Ordner;
        const bool ordnerB = b.Typ == TBerichtEintrag::Ordner;
        if (ordnerA != ordnerB)
            return ordnerA;
        return NameVor(a.Caption, b.Caption);
    });
    for (TBerichtEintrag& e : eintraege)
        Sortieren(e.Kinder);
}

} // namespace

// A trailing underscore marks a direct report and is not shown: "Liste_.fr3" becomes "Liste". Only
// the last extension is cut, so "A.B.fr3" gives "A.B".
QString BerichtCaption(const QString& datei) {
    const QString basis = QFileInfo(datei).completeBaseName();
    return IstDirektBericht(datei) ? basis.chopped(1) : basis;
}

bool IstDirektBericht(const QString& datei) {
    return QFileInfo(datei).completeBaseName().endsWith(u'_');
}

QString SchuljahrWegmatrixText(int startJahr) {
    // Two digits for each year, filled with blanks rather than zeros: 2024 gives "2425", 2008
    // gives " 8 9", and 2099 gives "99 0".
    return QString::asprintf("%2d%2d", startJahr % 100, (startJahr + 1) % 100);
}

TBerichtEintraege BerichteHauptmenue(const TBerichteUmfeld& umfeld, int startJahr, const TOID& schuljahrId) {
    TBerichtEintraege menue;
    // No identifiers are set, as the main menu belongs to no tree node.
    const TOrdnerWalk walk{umfeld, waHauptmenue, {}, {}, {}, {}};
    if (OrdnerDa(umfeld.ReportPath))
        walk.Walk(umfeld.ReportPath, menue, 0, QString());
    if (OrdnerDa(umfeld.CustomReportPath)) {
        menue.push_back(TrennEintrag());
        menue.push_back(OrdnerEintrag(QStringLiteral("Eigene Berichte")));
        // The walk adds only to Kinder, not to menue itself, so the references into the last entry
        // stay valid meanwhile.
        walk.Walk(umfeld.CustomReportPath, menue.back().Kinder, 0, menue.back().Caption);
    }
    menue.push_back(TrennEintrag());
    menue.push_back(FesterEintrag(QStringLiteral("Freie Liste"), beaFreieListe, umfeld.R4, 100, {}));
    menue.push_back(FesterEintrag(QStringLiteral("Foto-Export"), beaFotoExport, umfeld.R4, 114, {}));
    TBerichtIds jahr;
    if (startJahr > 0)
        jahr.SchuljahrId = schuljahrId;
    // Needs both the right and a year: without a year the entry is still shown, but disabled and
    // without identifier and year text.
    TBerichtEintrag weg =
        FesterEintrag(QStringLiteral("Schülerbeförderung-Export"), beaWegmatrix, umfeld.R4 && startJahr > 0, 114, jahr);
    if (startJahr > 0)
        weg.SchuljahrWegmatrix = SchuljahrWegmatrixText(startJahr);
    menue.push_back(std::move(weg));
    return menue;
}

TBerichtEintraege BerichteUntermenue(const TBerichteUmfeld& umfeld, TBerichteUntermenue ort, const QString& StartVerz,
                                     int startJahr, const TBerichtIds& ids, const QString& ExcludeVerz) {
    TBerichtEintraege menue;
    const TOrdnerWalk walk{umfeld, waUntermenue, ids, StartVerz, ExcludeVerz, {}};
    if (OrdnerDa(umfeld.ReportPath)) {
        const QDir basis(umfeld.ReportPath);
        // The start folder's content goes straight into the top level, and the walk after it
        // leaves that folder out, so its reports do not appear twice. Each walk counts its reports
        // from 0.
        if (!StartVerz.isEmpty() && OrdnerDa(basis.filePath(StartVerz)))
            walk.Walk(basis.filePath(StartVerz), menue, 0, QString());
        walk.Walk(umfeld.ReportPath, menue, 0, QString());
    }
    // Has to run before the first separator is added, which would otherwise be sorted in among the
    // reports. The custom reports are sorted on their own for the same reason, so their block
    // stays below.
    Sortieren(menue);
    if (OrdnerDa(umfeld.CustomReportPath)) {
        menue.push_back(TrennEintrag());
        TBerichtEintrag eigene = OrdnerEintrag(QStringLiteral("Eigene Berichte"));
        walk.Walk(umfeld.CustomReportPath, eigene.Kinder, 0, eigene.Caption);
        Sortieren(eigene.Kinder);
        menue.push_back(std::move(eigene));
    }
    if (ort != bumJahrgangsdaten) {
        menue.push_back(TrennEintrag());
        menue.push_back(FesterEintrag(QStringLiteral("Freie Liste"), beaFreieListe, umfeld.R4, 0, ids));
        menue.push_back(FesterEintrag(QStringLiteral("Foto-Export"), beaFotoExport, umfeld.R4, 114, ids));
    }
    if (ort == bumSchuljahr) {
        // In this menu the right alone enables the entry; the start year only decides whether the
        // year text is set.
        TBerichtEintrag weg = FesterEintrag(QStringLiteral("Schülerbeförderung-Export"), beaWegmatrix, umfeld.R4, 0, ids);
        if (startJahr > 0)
            weg.SchuljahrWegmatrix = SchuljahrWegmatrixText(startJahr);
        menue.push_back(std::move(weg));
    }
    return menue;
}

TBerichtEintraege QuickBerichte(const TBerichteUmfeld& umfeld, const QString& StartVerz, const TBerichtIds& ids,
                                bool lehrerKnoten, const QString& IncludeExpr, const QString& ExcludeVerz) {
    TBerichtEintraege menue;
    // split turns an empty expression into a list with one empty string, which Aufgenommen passes
    // over. Blanks after a comma remain part of the expression.
    const TOrdnerWalk walk{umfeld, waQuick, ids, StartVerz, ExcludeVerz, IncludeExpr.split(u','), lehrerKnoten};
    if (OrdnerDa(umfeld.ReportPath)) {
        const QDir basis(umfeld.ReportPath);
        if (!StartVerz.isEmpty() && OrdnerDa(basis.filePath(StartVerz)))
            walk.Walk(basis.filePath(StartVerz), menue, 0, QString());
        walk.Walk(umfeld.ReportPath, menue, 0, QString());
    }
    // Both walks and their subfolders share this list, so one sort by caption puts it in order
    // without regard to the folder a report came from.
    std::stable_sort(menue.begin(), menue.end(),
                     [](const TBerichtEintrag& a, const TBerichtEintrag& b) { return NameVor(a.Caption, b.Caption); });
    return menue;
}

// Rebuilds the menu from scratch and returns the report commands of all levels in menu order,
// without folders and separators. The commands belong to the menu they stand in, so the returned
// pointers hold only until the next build.
QList<QAction*> BerichteInMenu(QMenu& menu, const TBerichtEintraege& eintraege, IBerichtMenuModul& modul) {
    menu.clear();
    // The folder submenus of the previous build (clear removes their entries, not the menus).
    for (QMenu* alt : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (alt->property("BerichteOrdner").toBool())
            delete alt;
    QList<QAction*> befehle;
    for (const TBerichtEintrag& e : eintraege) {
        switch (e.Typ) {
        case TBerichtEintrag::Trenner:
            menu.addSeparator();
            break;
        case TBerichtEintrag::Ordner: {
            QMenu* unter = menu.addMenu(TResDataModule::ilCommon().value(e.ImageIndex), e.Caption);
            // The mark tells the next build which submenus it may delete; other menus with the
            // same parent stay. Deeper folder menus need no search, as they go with their parent.
            unter->setProperty("BerichteOrdner", true);
            befehle << BerichteInMenu(*unter, e.Kinder, modul);
            break;
        }
        case TBerichtEintrag::Bericht: {
            QAction* befehl = modul.CreateAction(&menu, e);
            // Set after creation, so the right settled in the tree decides, whatever state the
            // module gave the command.
            befehl->setEnabled(e.Enabled);
            befehl->setProperty("HelpContext", e.HelpId);
            menu.addAction(befehl);
            befehle << befehl;
            break;
        }
        }
    }
    return befehle;
}
