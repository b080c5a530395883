#pragma once
// TElternschaftenFrame: the list of one parent body (a branch's school parents' council or a group's parent body)
// embedded in the branch and the group frame. The frame implements no detail-view interface: its list tree
// vstElternschaft shows the property "Elternschaften" of the host's object through the host's controller
// (SetController), and the host reads and saves the list with its object and calls CheckRechte.
//
// The column layout is fixed at creation: the school level shows name, group, function, from, to and the further
// councils; the group layout name, function, from and to, without the three council commands.
//
// Ownership: the memberships belong to their list; the frame owns its function names and its group choices only.
#include <QtWidgets/QWidget>

#include <memory>

class QAction;
class QMenu;
class TElternschaft;
class TElternschaftenListe;
class TObjectAwarenessController;
class TObjectAwareVirtualStringTreeDynFilter;
class TSchulgliederung;
class tGruppeAuswahlListe;
struct TVirtualNode;

enum class TElternschaftenLayout { Schulebene, Gruppe };

class TElternschaftenFrame : public QWidget {
    Q_OBJECT

public:
    // The column layout by the host (Gruppe for a group frame); no branch; the rights applied.
    explicit TElternschaftenFrame(TElternschaftenLayout layout, QWidget* parent = nullptr);
    ~TElternschaftenFrame() override;

    TElternschaftenLayout Layout() const { return FLayout; }
    // The column of each content in this layout; -1 where the layout has none.
    int SpalteName() const { return 0; }
    int SpalteGruppe() const;
    int SpalteFunktion() const;
    int SpalteVon() const;
    int SpalteBis() const;
    int SpalteWeitereFunktionen() const;

    // The list tree (field name "Elternschaften"); the host binds it through SetController.
    TObjectAwareVirtualStringTreeDynFilter& Liste() const { return *vstElternschaft; }
    void SetController(TObjectAwarenessController* controller);
    // The bound list (the controller's object's "Elternschaften"); nullptr when unbound.
    TElternschaftenListe* ElternschaftenListe() const;
    // Rebuilds the rows from the bound list (after the host read it).
    void Aktualisieren();

    // The branch of a school-level body; limits the groups offered for a member. Not owned.
    TSchulgliederung* Schulgliederung() const { return fSchulgliederung; }
    void SetSchulgliederung(TSchulgliederung* value) { fSchulgliederung = value; }

    // The rights rule on every item of pmElternschaften.
    void CheckRechte();
    // Toggles the council flag the sender stands for (acKreiselternrat, acStadtelternrat, acLandeselternrat) on the
    // first selected membership, then repaints.
    virtual void WeitereFunktionen(QAction* sender);
    // "Teilnehmer hinzufügen...": the person picker over the body's owner; chosen guardians that are no members yet
    // join with a function (the first new one chair while there is none, the next deputy while there is none, the
    // rest participants) and, at school level, the first group of their pupils.
    void TeilnehmerHinzufuegen();
    // "Teilnehmer entfernen": the selected membership is marked deleted and its row hidden.
    void TeilnehmerEntfernen();
    // The enabling and ticks of the popup for the selected row, then the rights rule.
    void PopupVorbereiten();

    // The text of a cell in this layout (empty where building it fails).
    QString ZellenText(TElternschaft& elternschaft, int column) const;
    // The membership of a row; nullptr for none.
    TElternschaft* ElternschaftVon(TVirtualNode* node) const;

    // The function a new member gets, given whether the body has a chair and a deputy yet (both updated).
    static int NeueFunktion(bool& hatVorsitz, bool& hatStellvertreter);

    QMenu* pmElternschaften;
    QAction* acTeilnehmerHinzufuegen;
    QAction* acTeilnehmerEntfernen;
    QAction* acKreiselternrat;
    QAction* acStadtelternrat;
    QAction* acLandeselternrat;

private:
    void Build();
    void SortiereNach(int column);
    bool Editierbar(int column) const;
    // The row is shown (the display filter).
    bool Anzeigen(const TElternschaft& elternschaft) const;

    TElternschaftenLayout FLayout;
    TObjectAwareVirtualStringTreeDynFilter* vstElternschaft;
    TSchulgliederung* fSchulgliederung = nullptr;
    std::unique_ptr<tGruppeAuswahlListe> fGruppeAuswahlElternschaft;
    int FSortSpalte = -1;
    bool FAbsteigend = false;
};
