#pragma once
// TRechtePass: the rights pass of the main window after every login. Each command of the window's action table is
// enabled by its Tag (the right it needs; 0: everyone) and hidden when it is not enabled; the commands and popup
// entries of the write right (3) and the export right (7) follow by name; the modules' commands follow their own
// rule; the placeholder user (999) keeps nothing but ending, logging in and the about box; a submenu left without a
// visible entry is hidden. The window hands the pass what it touches (TZiele) and keeps the answer it gives.
#include <QtCore/QList>
#include <QtCore/QString>

class IBearbeitenMenuModul;
class IBerichtMenuModul;
class IRechteProvider;
class IStatistikMenuModul;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;
class TTreeObjectMapping;

class TRechtePass {
public:
    // The program user who stands in while nobody is logged in.
    static constexpr int cPlatzhalterBenutzer = 999;

    struct TZiele {
        // The window: its commands and popup entries are found by object name below it.
        QObject* Fenster = nullptr;
        // The window's action table.
        const QList<QAction*>* Aktionen = nullptr;
        // The sort commands, whose Tag is their sort code: they stay for everyone.
        QActionGroup* Sortierung = nullptr;
        // The teachers' node and its popup, which only a writer gets.
        TTreeObjectMapping* LehrerKnoten = nullptr;
        QMenu* LehrerPopup = nullptr;
        IBearbeitenMenuModul* Bearbeiten = nullptr;
        IBerichtMenuModul* Berichte = nullptr;
        IStatistikMenuModul* Statistik = nullptr;
        QMenu* StatistikMenu = nullptr;
        QMenu* ExtrasMenu = nullptr;
        QMenuBar* MenuBar = nullptr;
        // The tree keys and the auto-save switch: a writer's only.
        QList<QAction*> Navigation;
        QAction* AutoSave = nullptr;
        // The folder of the report descriptions.
        QString ReportPath;
    };

    // Runs the pass for these rights and this program user; true when the teachers are shown (right 3).
    static bool Anwenden(const TZiele& ziele, const IRechteProvider* rechte, int benutzerId);
    // The rule of the update-search commands and of the report descriptions (also after the proxy settings change).
    static void UpdateAktionenFreigeben(QObject& fenster, const IRechteProvider* rechte, const QString& reportPath);
};
