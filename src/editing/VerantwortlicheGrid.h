#pragma once
// TVerantwortlicheGrid: the guardian grid "GridVerantw" of the pupil frame's page 0, one row per guardian of the
// pupil, with the commands that add guardians (taken over from the family's guardians in the person picker, or a
// new one in the guardian dialog), open the guardian dialog (on its memberships tab with a group), and remove a
// guardian (a guardian without other pupils goes with its memberships, after a question).
//
// The guardians belong to the pupil's links; the grid keeps its rows' guardians as guarded pointers. After each
// command it fills itself and the contact grid again. The main window's Save command runs through IMainView.
#include "model/Verantwortlicher.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>
#include <vector>

class ISchuelerGridHost;
class QAction;
class QMenu;
class QStandardItemModel;
class TKontakteGrid;
class TSchueler;

class TVerantwortlicheGrid : public QTableView {
    Q_OBJECT

public:
    TVerantwortlicheGrid(ISchuelerGridHost& host, TKontakteGrid* kontakte, QWidget* parent = nullptr);
    ~TVerantwortlicheGrid() override;

    void FillGridVerantwortliche();
    int Zeilen() const;
    TVerantwortlicher* ZeilenVerantwortlicher(int row) const;
    TVerantwortlicher* FokussierterVerantwortlicher() const;

    // The row text, as the model builds it (TVerantwortlicher::ZeilenText).
    static QString VerantwortlichenBezeichnung(TSchueler& schueler, TVerantwortlicher& verantwortlicher);

    void Hinzufuegen();
    void Entfernen();
    // Opens the guardian dialog on the focused guardian at the tab (0 the data, 1 the memberships).
    void VerantwortlichenDialogZeigen(int tabIndex);
    void AktualisierePopup();
    // The rights rule; "Bearbeiten..." for writers, "Anzeigen..." for readers (right 4 without right 3).
    void CheckRechte();

    QAction* actVerantwHinzufuegen;
    QAction* actVerantwBearbeiten;
    QAction* actVerantwGremienteilnahme;
    QAction* actVerantwEntfernen;
    QAction* actVerantwAnzeigen;
    QMenu* pmVerantwortliche;
    QList<QAction*> alVerantwortliche() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BeideNeuFuellen();
    void Speichern();
    int AnzahlErziehungsberechtigte() const;

    ISchuelerGridHost& FHost;
    TKontakteGrid* FKontakte;
    QStandardItemModel* ViewVerantw;
    std::vector<QPointer<TVerantwortlicher>> FZeilen;
};
