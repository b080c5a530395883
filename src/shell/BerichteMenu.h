#pragma once
// The report menus as plain trees of entries, built from the report folders at the moment a menu opens: the main
// menu's "&Berichte", the "Berichte" submenus of the tree popups and the frames, and the flat quick reports behind
// "Ausgabe". The main window turns a tree into QMenus (BerichteInMenu) with the report commands the report module
// makes for its report entries. Nothing here caches folder contents; the folders are read at every build.
//
// A folder's entries are visited in name order without regard to case, as the Windows file system listed them.
#include "opf/Oid.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class IBerichtMenuModul;
class QAction;
class QMenu;
class QObject;

// The report kinds of the report commands (the values of the report module's TReportArt).
enum TBerichtEintragArt { beaNormal = 0, beaFreieListe = 1, beaFotoExport = 2, beaWegmatrix = 3 };

struct TBerichtEintrag {
    enum TTyp { Ordner, Bericht, Trenner };
    TTyp Typ = Bericht;
    QString Caption;
    // The template file, full path; empty for the fixed entries.
    QString Datei;
    int ReportArt = beaNormal;
    bool FotoExport = false;
    TOID SchuljahrId, SchulgliederungId, GruppeId, JahrgangsdatenId;
    QString SchuljahrWegmatrix;
    bool Enabled = true;
    int HelpId = 0;
    // 2 for folder and overflow entries; -1 for none.
    int ImageIndex = -1;
    std::vector<TBerichtEintrag> Kinder;
};
using TBerichtEintraege = std::vector<TBerichtEintrag>;

// The identifiers a build gives its report commands (null: none).
struct TBerichtIds {
    TOID SchuljahrId, SchulgliederungId, GruppeId, JahrgangsdatenId;
};

// What every build reads once at its start.
struct TBerichteUmfeld {
    QString ReportPath;
    QString CustomReportPath;
    bool R3 = false;
    bool R4 = false;
    // The help id of a report's caption (the application data's report help ids).
    std::function<int(const QString&)> HilfeId;
};

// A report command's caption: the file name without folder and extension, a trailing "_" (any case) dropped.
QString BerichtCaption(const QString& datei);
// The name ends in "_" before its extension: a report that runs without the selection dialog.
bool IstDirektBericht(const QString& datei);
// The pupil-transport export's school-year text: "%2d%2d" of the start year and the next year, modulo 100.
QString SchuljahrWegmatrixText(int startJahr);

// The main menu's "&Berichte": the report folder (folders above the reports of each level), "Eigene Berichte", then
// "Freie Liste", "Foto-Export" and "Schülerbeförderung-Export". startJahr and schuljahrId are the current school
// year's (startJahr 0: no current year, the transport entry disabled).
TBerichtEintraege BerichteHauptmenue(const TBerichteUmfeld& umfeld, int startJahr, const TOID& schuljahrId);

// The places of the "Berichte" submenus.
enum TBerichteUntermenue {
    bumSchuljahr,
    bumSchulgliederung,
    bumGruppe,
    bumJahrgangsdaten,
    bumSchueler,
    bumSchuelerOhneZuordnung,
    bumLehrerListe,
    bumLehrer,
    bumFrame
};

// A "Berichte" submenu: the start folder's reports at the top, the report folder walked without the start and the
// excluded folders (";"-separated, case kept), sorted (folders first, by caption without regard to case),
// "Eigene Berichte", and the fixed entries of the place (none for the year-record popup; the transport export for
// the school-year popup, with its text when startJahr is given).
TBerichtEintraege BerichteUntermenue(const TBerichteUmfeld& umfeld, TBerichteUntermenue ort, const QString& StartVerz,
                                     int startJahr, const TBerichtIds& ids, const QString& ExcludeVerz);

// The quick reports: every report of the start folder and the report folder (folders walked, but flat) whose file
// name contains one of the comma-separated include expressions (case kept), sorted by caption. lehrerKnoten: the
// node is a teacher or a teacher list (right 3, else right 4).
TBerichtEintraege QuickBerichte(const TBerichteUmfeld& umfeld, const QString& StartVerz, const TBerichtIds& ids,
                                bool lehrerKnoten, const QString& IncludeExpr, const QString& ExcludeVerz);

// Turns a tree into the menu (emptied first; the report commands are made by the module and owned by the menu's
// entries). Returns the report commands made, in tree order.
QList<QAction*> BerichteInMenu(QMenu& menu, const TBerichtEintraege& eintraege, IBerichtMenuModul& modul);
