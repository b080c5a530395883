#pragma once
// TJGDGruppenfunktionsFrame: the class speakers of a group, over the group's JGDSListeForKlassensprecher, or for
// an upper-secondary group without class association (kvaSEK2) over the branch's function list filtered to the
// group's grade level; the check box "SEK2-Klassenverband" for groups of an upper-secondary branch. Embedded in
// the group frame.
#include "base/StringList.h"
#include "editing/JGDFunktionsFrameBasis.h"

class QCheckBox;
class QWidget;
class TGruppe;

class TJGDGruppenfunktionsFrame : public TJGDFunktionsFrameBasis {
    Q_OBJECT

public:
    explicit TJGDGruppenfunktionsFrame(QWidget* parent = nullptr);
    ~TJGDGruppenfunktionsFrame() override;

    TGruppe* Gruppe() const { return fGruppe; }
    // A group: the list of its kind (read when empty) bound; anything else: no content.
    void SetContent(TtiObject* value) override;
    // False when the list is invalid; else GruppenfunktionenSpeichern of the group, and the list read again.
    bool Speichern() override;
    // The branch's function list in use is read again; then no content.
    void Zuruecksetzen() override;
    // The click of chkSEK2Klassenverband.
    void SEK2KlassenverbandClick();
    // Whether the list in use is the branch's function list (kvaSEK2 group).
    bool ZeigtSchulgliederungsliste() const;

    QWidget* panKlassenverband;
    QCheckBox* chkSEK2Klassenverband;

protected:
    bool Anzeigen(const TJGD& jgd) const override;
    QString Text(const TJGD& jgd, int column) const override;
    int PickerJahrgangsstufe() const override;
    int PickerKlassenverbandart() const override;
    void VorHinzufuegen() override;
    void Hinzugefuegt(const QList<TJGD*>& gewaehlt) override;
    void FunktionenLoeschen(TJGD& jgd) override;
    bool EntfernenErlaubt(const TJGD* jgd) const override { return jgd != nullptr; }
    bool Sortierbar(int column) const override { return column == 0 || column == 1; }
    int Vergleiche(const TJGD& a, const TJGD& b, int column) const override;
    bool Editierbar(int column) const override { return column == 1; }
    void CreateEditor(TJGD& jgd, int column, std::shared_ptr<IVTEditLink>& link) override;
    bool BerechneAlleAbgegangen() const override;

private:
    TGruppe* fGruppe = nullptr;
    TStringList FKlassensprecherItems;
};
