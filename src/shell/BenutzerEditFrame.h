#pragma once
// TBenutzerEditFrame: the program users of a user list in one grid, checked cell by cell while they are edited
// and saved as a whole. What the logged-in user sees and may assign follows his role and rights
// (BenutzerEditRegeln.h). A refused cell value keeps its editor open and shows why. Saving validates the users
// the logged-in user sees or changed (the others are neither checked nor written), and a change of the own
// account logs in again with the new name and password and lets the program end after the dialog.
#include "opf/Oid.h"
#include "shell/DetailView.h"

#include <QtWidgets/QWidget>
#include <memory>

class IUserInteraction;
class QAction;
class QMenu;
class QModelIndex;
class QTableView;
class TBenutzerTabellenModell;
class TBenutzerZellenDelegate;
class tBenutzer;
class tBenutzerListe;
class tRolle;

class TBenutzerEditFrame : public QWidget, public IDetailView {
    Q_OBJECT

public:
    // `ui` (not owned; null: message boxes on the frame) asks and tells.
    explicit TBenutzerEditFrame(QWidget* owner = nullptr, IUserInteraction* ui = nullptr);
    ~TBenutzerEditFrame() override;

    tBenutzerListe* BenutzerListe() const { return FBenutzerListe; }
    // Settles the changes of the old list (the save question with right 3, else reset), then shows the new one;
    // the list is not owned.
    void SetBenutzerListe(tBenutzerListe* liste);
    void FillGrid();
    tRolle* GetRolleByOID(int oid) const;
    // True without a focused row, else when the focused row's two passwords agree.
    bool SpeichernErlaubt() const;
    // Leaves the focused row: false (the row stays focused) when its passwords differ, after the warning.
    bool ZeileVerlassen();

    void NeuerEintrag();
    void EintragLoeschen();

    // IDetailView
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    bool IstNeu() override;
    TtiObject* GetContent() override;
    void SetContent(TtiObject* value) override;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* mainView) override { FMainView = mainView; }
    int GetHelpContext() override { return 0; }
    void CheckRechte() override;

    QTableView* Grid() const { return grdBenutzer; }
    IUserInteraction& UserInteraction() const { return *FUi; }

Q_SIGNALS:
    // The list, its rows or the focused row changed: the dialog renews its commands.
    void Geaendert();

private:
    void AktuelleZelleGewechselt(const QModelIndex& current, const QModelIndex& previous);
    void LoeschenFreigeben();
    QString PasswortWarnung(const tBenutzer& benutzer, const QString& zweiteZeile) const;

    std::unique_ptr<IUserInteraction> FOwnUi;
    IUserInteraction* FUi;
    tBenutzerListe* FBenutzerListe = nullptr;
    std::unique_ptr<tBenutzerListe> FBenutzerListeKopie;
    tBenutzer* FAktuellerBenutzer = nullptr;
    IMainView* FMainView = nullptr;
    bool FZurueck = false;

    QTableView* grdBenutzer;
    TBenutzerTabellenModell* FModell;
    TBenutzerZellenDelegate* FDelegate;
    QMenu* pmBenutzer;
    QAction* actNeuerEintrag;
    QAction* actEintragLoeschen;
};
