#pragma once
// TPersonSelectForm: the person picker "Person auswählen". It either builds and reads the person list of a kind
// itself (and then owns it) or shows a list the caller hands in (and keeps). The chosen persons, in the order they
// were selected, are in SelectedPersons, which does not own them: they belong to the shown list, so a caller of
// a picker that built its own list takes what it needs before it frees the picker.
#include "base/NamensOrdnung.h"
#include "shell/ModalDialog.h"

#include <QtCore/QElapsedTimer>
#include <memory>
#include <vector>

class QPushButton;
class TObjectAwareVirtualStringTree;
class TObjectAwarenessController;
class TOID;
class TPerson;
class TPersonenListe;
struct TVirtualNode;

enum TPersonenArt : int {
    paAlle,
    paLehrer,
    paSchueler,
    paVerantwortlicher,
    paAlleInGruppe,
    paAlleInSchuljahr,
    paVerantwortlicheEinerGruppe,
    paVerantwortlicheEinerSchulgliederung,
    paAlleInSchulgliederung
};

class TPersonSelectForm : public TModalDialog {
    Q_OBJECT

public:
    // Builds the list of the kind and reads it ("SelectTask_ReadPK"); `AEbeneOID` is the group or branch the kind
    // needs (required for paAlleInGruppe). Read errors reach the caller.
    TPersonSelectForm(QWidget* owner, const TOID* AEbeneOID, TPersonenArt APersonenArt);
    // Shows the caller's list (not owned).
    TPersonSelectForm(QWidget* owner, TPersonenListe* APersonenListe);
    ~TPersonSelectForm() override;

    TPersonenListe* SelectedPersons() const { return FSelectedPersons.get(); }
    TPersonenListe* PersonenListe() const { return FPersonenListe; }
    TObjectAwareVirtualStringTree& Tree() const { return *vstPersonen; }
    bool KindColumnShown() const;

    // OK and a double click: the selected persons in selection order, then mrOk.
    void OkClick();
    // Sorts by the kind column (0) or the name column (1); the same column again toggles the direction.
    void SortiereNach(int column);
    // The explicit rank of the kinds in the kind order: teachers, pupils, guardians, others.
    static int ArtRang(const TPerson& person);
    // Both orders; <0, 0, >0.
    static int Vergleiche(const TPerson& a, const TPerson& b, int column);
    // The incremental search: the text against surname followed by first name, over the shorter length.
    static bool SucheTrifft(const QString& suche, const TPerson& person);
    void Suchen(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The sort keys of a person, built once per sort: the comparisons of a sort of thousands of rows then neither
    // look up the persons nor weigh their names again.
    struct TSortSchluessel {
        const TPerson* Person = nullptr;
        int Rang = 0;
        TNamensSchluessel Nachname;
        TNamensSchluessel Rufname;
    };
    static TSortSchluessel Schluessel(const TPerson& person);
    static int Vergleiche(const TSortSchluessel& a, const TSortSchluessel& b, int column);

    void Build();
    void Binden();
    // Sorts the tree; by name, the persons read twice are hidden afterwards.
    void Sortiere(int column, bool absteigend);
    void DoppelteAusblenden();

    TObjectAwareVirtualStringTree* vstPersonen;
    QPushButton* btnOk;
    QPushButton* btnAbbrechen;
    TObjectAwarenessController* FController;
    TPersonenListe* FPersonenListe = nullptr;
    std::unique_ptr<TPersonenListe> FOwnList;
    std::unique_ptr<TPersonenListe> FSelectedPersons;
    int FSortColumn = 1;
    bool FAbsteigend = false;
    QString FSuche;
    QElapsedTimer FSucheZeit;
    // By the nodes' positions in the list, only while Sortiere runs.
    std::vector<TSortSchluessel> FSchluessel;
};
