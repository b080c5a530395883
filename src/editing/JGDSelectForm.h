#pragma once
// TJGDSelectForm: the pupil picker "Schüler auswählen" over a year-record list: current pupils holding no function
// of the list's level, not added by hand and unchanged (for kvaSEK2 only those of the given grade level), with
// multi-selection, type-to-search and sortable columns. SelectedJGDs holds the chosen records after OK; it does
// not own them (they belong to the given list).
#include "shell/ModalDialog.h"

#include <QtCore/QElapsedTimer>

#include <memory>

class QPushButton;
class TJGD;
class TJGDListe;
class TObjectAwarenessController;
class TObjectAwareVirtualStringTreeDynFilter;

class TJGDSelectForm : public TModalDialog {
    Q_OBJECT

public:
    // cJahrgangsstufe -1 for every grade; cKlassenverbandart a TKlassenverbandArt (kvaEgal: any). The list is
    // not owned.
    TJGDSelectForm(QWidget* AOwner, int cJahrgangsstufe, int cKlassenverbandart, TJGDListe* AJGDListe);
    ~TJGDSelectForm() override;

    TJGDListe* SelectedJGDs() const { return FSelectedJGDs.get(); }
    TObjectAwareVirtualStringTreeDynFilter& Tree() const { return *vstSchueler; }
    // Whether a record is offered.
    bool Angeboten(const TJGD& jgd) const;
    // OK and a double click: the selected rows' records, then mrOk.
    void OkClick();
    void SortiereNach(int column);
    // Type-to-search: the first row whose name begins with the text (ignoring case) becomes current.
    void Suchen(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    bool IstKlassensprecherListe() const;

    TObjectAwareVirtualStringTreeDynFilter* vstSchueler;
    QPushButton* btnOk;
    QPushButton* btnAbbrechen;
    TObjectAwarenessController* FController;
    int FJahrgangsstufe;
    int FKlassenverbandart;
    TJGDListe* FJGDListe;
    std::unique_ptr<TJGDListe> FSelectedJGDs;
    int FSortSpalte = 1;
    bool FAbsteigend = false;
    QString FSuche;
    QElapsedTimer FSucheZeit;
};
