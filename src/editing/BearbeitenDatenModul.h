#pragma once
// TBearbeitenDatenModul: the commands that open the catalogue editors, one action per catalogue in the action list
// `alBearbeiten`. Created by the program before the main window, which places the actions in its menus. Every
// command takes the main window out of its normal state (detail frame closed, tree emptied), reads the catalogue,
// shows the modal dialog and puts the main window back, also when the dialog fails.
//
// Ownership: the module owns its actions; the main window and the dialogs are not owned.
#include "shell/BearbeitenMenuModul.h"
#include "shell/DetailView.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QWidget;
class TMainForm;

// The catalogues of the commands, in the order of the action list.
enum TBearbeitenKatalog : int {
    bkSchulformen,
    bkAbschlussarten,
    bkFaecher,
    bkFoerderungen,
    bkProfile,
    bkKonfessionen,
    bkKrankenkassen,
    bkOrte,
    bkSprachen,
    bkNachbarschulen,
    bkStandorte,
    bkDienstbezeichnungen,
    bkLehraemter,
    bkBenutzer,
    bkLehrmittelausleihen,
    bkLaender,
    bkSonderpaed,
    bkLaenderIso,
};

// One command of the list: what its action shows and what its dialog is given.
struct TBearbeitenBefehl {
    TBearbeitenKatalog Katalog;
    const char* Name;
    const char* Caption;
    int Tag;
    int HelpContext;
    const char* DialogCaption;
    // The dialog's width in pixels; -1 keeps its designed width.
    int Breite;
    // Whether the designation dialog offers new entries.
    bool NeuErlauben;
};

// What a command needs of the main window.
class IBearbeitenHauptfenster {
public:
    virtual ~IBearbeitenHauptfenster() = default;
    virtual bool CheckDetailViewModified() = 0;
    virtual bool CloseDetailView(TCloseDetailViewArt art) = 0;
    virtual void CloseNavTree() = 0;
    virtual void OpenNavTree() = 0;
    virtual void Aktualisieren(bool flushData) = 0;
    // Closes the main window (its close question then reports that the program ends).
    virtual void Schliessen() = 0;
};

// What the dialog reports back to the command.
struct TBearbeitenErgebnis {
    // The subjects changed so that the cached data must be emptied.
    bool FlushingRequired = false;
    // The logged-in program user was changed: the program ends.
    bool Beenden = false;
};

// The catalogues and their dialogs; the program's default reads the application data's lists and shows the real
// dialogs, tests script it.
class IBearbeitenDialoge {
public:
    virtual ~IBearbeitenDialoge() = default;
    // Step 4: the catalogue read from the database (a list already read stays as it is); the program-user command
    // reads roles and users anew.
    virtual void KatalogLesen(TBearbeitenKatalog katalog) = 0;
    // Step 5: the modal dialog of the command.
    virtual TBearbeitenErgebnis Zeigen(const TBearbeitenBefehl& befehl) = 0;
};

class TBearbeitenDatenModul : public QObject, public IBearbeitenMenuModul {
    Q_OBJECT

public:
    // `dialoge` (not owned) null: the application data's lists and the real dialogs.
    explicit TBearbeitenDatenModul(IBearbeitenDialoge* dialoge = nullptr, QObject* parent = nullptr);
    ~TBearbeitenDatenModul() override;

    // The commands of the table, in the list's order.
    static const QList<TBearbeitenBefehl>& Befehle();
    // The program's module while one exists (the last created), for the frames that show one of its commands.
    static TBearbeitenDatenModul* Instanz() { return FInstanz; }

    // The main window the commands act on (not owned; null: the commands do nothing).
    void SetHauptfenster(IBearbeitenHauptfenster* hauptfenster) { FHauptfenster = hauptfenster; }
    // The program's main window through an adapter the module owns.
    void SetMainForm(TMainForm& mainForm);
    // The program-user dialog, which lives with the accounts editor (null: the command shows nothing).
    std::function<void()> BenutzerDialog;

    // IBearbeitenMenuModul
    QList<QAction*> BearbeitenMenuActions() const override;
    QList<QAction*> LernmittelausleiheMenuActions() const override;
    QList<QAction*> StatistikMenuActions() const override;
    QList<QAction*> Actions() const override { return alBearbeiten; }
    // The rights rule on every action of the list.
    void CheckRechte(const IRechteProvider* rechte) override;

    QAction* Action(TBearbeitenKatalog katalog) const { return alBearbeiten.value(katalog); }

    // The commands' handlers.
    void actSchulformenBearbeitenExecute() { Ausfuehren(bkSchulformen); }
    void actAbschlussartenbearbeitenExecute() { Ausfuehren(bkAbschlussarten); }
    void actFaecherBearbeitenExecute() { Ausfuehren(bkFaecher); }
    void actFoerderungBearbeitenExecute() { Ausfuehren(bkFoerderungen); }
    void actProfilBearbeitenExecute() { Ausfuehren(bkProfile); }
    void actReligionenKonfessionenBearbeitenExecute() { Ausfuehren(bkKonfessionen); }
    void KrankenkassenBearbeitenActionExecute() { Ausfuehren(bkKrankenkassen); }
    void OrteBearbeitenActionExecute() { Ausfuehren(bkOrte); }
    void SprachenBearbeitenActionExecute() { Ausfuehren(bkSprachen); }
    void acNachbarschulenExecute() { Ausfuehren(bkNachbarschulen); }
    void actStandorteBearbeitenExecute() { Ausfuehren(bkStandorte); }
    void DienstbezeichnungenBearbeitenActionExecute() { Ausfuehren(bkDienstbezeichnungen); }
    void LehraemterBearbeitenActionExecute() { Ausfuehren(bkLehraemter); }
    void actBenutzerExecute() { Ausfuehren(bkBenutzer); }
    void actLehrmittelausleihenBearbeitenExecute() { Ausfuehren(bkLehrmittelausleihen); }
    void LaenderBearbeitenActionExecute() { Ausfuehren(bkLaender); }
    void actSonderpaedBearfExecute() { Ausfuehren(bkSonderpaed); }
    void actStatistikLaenderZuordnenExecute() { Ausfuehren(bkLaenderIso); }

private:
    // The sequence every command shares.
    void Ausfuehren(TBearbeitenKatalog katalog);
    IBearbeitenDialoge& Dialoge();

    IBearbeitenDialoge* FDialoge;
    std::unique_ptr<IBearbeitenDialoge> FOwnDialoge;
    IBearbeitenHauptfenster* FHauptfenster = nullptr;
    std::unique_ptr<IBearbeitenHauptfenster> FOwnHauptfenster;
    QObject* FActionList;
    QList<QAction*> alBearbeiten;
    static inline TBearbeitenDatenModul* FInstanz = nullptr;
};
