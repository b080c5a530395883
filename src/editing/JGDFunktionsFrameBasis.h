#pragma once
// TJGDFunktionsFrameBasis: what the two pupil-function frames share (the branch's TJGDSchulgliederungsfunktionsFrame
// and the group's TJGDGruppenfunktionsFrame): the list tree vstSchuelervertreter with its own controller
// ObjectAwarenessController1 over the frame's year-record list, the display filter (the pupils holding a function
// plus those added by hand, marked by TAktiveJahrgangsdaten::Sichtbar), the popup pmSchueler with "Schüler
// hinzufügen..." (through the picker TJGDSelectForm) and "Schüler entfernen", and the sorting by header clicks.
// The frames implement no detail-view interface: their host calls SetContent, IstGeaendert, Speichern,
// Zuruecksetzen and CheckRechte directly.
//
// Ownership: the content (branch or group) and the list belong to the model; the frame holds neither.
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class IMainView;
class IVTEditLink;
class QAction;
class QMenu;
class TJGD;
class TJGDListe;
class TObjectAwarenessController;
class TObjectAwareVirtualStringTreeDynFilter;
class TtiObject;
struct TVirtualNode;

class TJGDFunktionsFrameBasis : public QWidget {
    Q_OBJECT

public:
    ~TJGDFunktionsFrameBasis() override;

    // The branch or group shown; nullptr without one.
    TtiObject* Content() const { return FContent; }
    // Another kind of object (nullptr too) leaves the frame without content and without rows.
    virtual void SetContent(TtiObject* value) = 0;
    IMainView* MainView() const { return nullptr; }
    void SetMainView(IMainView*) {}

    // The list exists and is dirty.
    bool IstGeaendert() const;
    virtual bool Speichern() = 0;
    virtual void Zuruecksetzen() = 0;
    // The rights rule on every action of aclSchueler.
    void CheckRechte();

    // "Schüler hinzufügen...": the picker over the frame's list; the chosen pupils get the hand-added mark (and at
    // group level a class-speaker function).
    void JGDHinzufuegen();
    // "Schüler entfernen": the focused row's pupil loses the frame's functions and the hand-added mark.
    void JGDEntfernen();
    // The enabling of the popup's commands for the focused row, then the rights rule.
    virtual void PopupVorbereiten();

    // The list shown (nullptr without content) and whether all of its pupils have left.
    TJGDListe* Liste() const { return FListe; }
    bool AlleAbgegangen() const { return fbAlleAbgegangen; }
    TObjectAwareVirtualStringTreeDynFilter& Tree() const { return *vstSchuelervertreter; }
    // The year record of a row; nullptr for none.
    TJGD* JGDVon(TVirtualNode* node) const;
    // The year records shown as rows, in row order.
    QList<TJGD*> Zeilen();
    // The text of a cell.
    QString ZellenText(TVirtualNode* node, int column);

    QMenu* pmSchueler;
    QAction* acJGDHinzufuegen;
    QAction* acJGDEntfernen;

protected:
    explicit TJGDFunktionsFrameBasis(QWidget* parent);

    // The display rule of the frame.
    virtual bool Anzeigen(const TJGD& jgd) const = 0;
    virtual QString Text(const TJGD& jgd, int column) const = 0;
    // The picker's grade and kind of class.
    virtual int PickerJahrgangsstufe() const = 0;
    virtual int PickerKlassenverbandart() const = 0;
    // Read the list when needed before the picker opens.
    virtual void VorHinzufuegen() {}
    // The chosen records were picked.
    virtual void Hinzugefuegt(const QList<TJGD*>& gewaehlt) = 0;
    // The functions cleared by "Schüler entfernen".
    virtual void FunktionenLoeschen(TJGD& jgd) = 0;
    virtual bool EntfernenErlaubt(const TJGD* jgd) const = 0;
    // Sorting: whether the column sorts, and the order of two records in it.
    virtual bool Sortierbar(int column) const = 0;
    virtual int Vergleiche(const TJGD& a, const TJGD& b, int column) const = 0;
    // The columns editable with right 3 and their editor link.
    virtual bool Editierbar(int column) const = 0;
    virtual void CreateEditor(TJGD& jgd, int column, std::shared_ptr<IVTEditLink>& link) = 0;

    // Unbinds and forgets the content (display filter on).
    void Leeren();
    // Recomputes fbAlleAbgegangen and binds the controller to the list again (rows recomputed).
    void Binden();
    virtual bool BerechneAlleAbgegangen() const = 0;
    void SetzeSpalten(const QStringList& captions);

    TObjectAwarenessController* ObjectAwarenessController1;
    TObjectAwareVirtualStringTreeDynFilter* vstSchuelervertreter;
    QList<QAction*> aclSchueler;
    TtiObject* FContent = nullptr;
    TJGDListe* FListe = nullptr;
    bool fbAlleAbgegangen = false;

private:
    void SortiereNach(int column);
    int FSortSpalte = -1;
    bool FAbsteigend = false;
    bool FFunktionsFehlerGemeldet = false;
};
