#pragma once
// TBelegungenEditFrame: the course enrolments of a current year record with subject, course, teacher, the
// half-years, the kind, both marks, the foreign-language type and the level (page "Belegungen &5" of the pupil
// frame). The pupil frame hands it the record's enrolment list with the school type's number and the four-digit
// school year, and drives it by direct calls.
//
// Ownership: the list belongs to its year record; the frame owns its comparison copy, and a new list that no
// record holds.
#include "model/ModelTypes.h"

#include <QtWidgets/QWidget>
#include <memory>
#include <vector>

class IMainView;
class IUserInteraction;
class QAction;
class QMenu;
class TBelegung;
class TBelegungenListe;
class TBewertungZugriff;
class TFaecherListe;
class TInEditing;
class TObjectAwareVirtualStringTree;
class TObjectAwarenessController;
struct TVirtualNode;

class TBelegungenEditFrame : public QWidget {
    Q_OBJECT

public:
    enum TSpalte { colFach, colKurs, colLehrer, colVon, colBis, colArt, colHJ1, colHJ2, colTyp, colNiveau };

    explicit TBelegungenEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TBelegungenEditFrame() override;

    // The list (or none), the school type's number and the four-digit school year.
    void SetContent(TBelegungenListe* value, int kennzahl, int jahr);
    // Settles the shown list (the question), then shows `value`.
    void SetBelegungenListe(TBelegungenListe* value);
    TBelegungenListe* GetContent() const { return FBelegungenListe; }
    bool IstGeaendert() const;
    bool IstNeu() const;
    bool Speichern();
    // The list was stored by the pupil's save: the copy a discard restores takes what is stored.
    void Gespeichert();
    void Zuruecksetzen();
    // Drops the shown list without a question, a save or a discard (its owner is about to go).
    void Vergessen();
    IMainView* GetMainView() const { return FMainView; }
    void SetMainView(IMainView* mainView) { FMainView = mainView; }
    void CheckRechte();
    bool Editable() const { return FEditable; }
    void SetEditable(bool value);
    int Kennzahl() const { return fKennzahl; }
    // The main window's marker of an open mark editor (not owned; none by default).
    void SetInEditing(TInEditing* value) { FInEditing = value; }
    void CalcColumnWidth();

    // Whether a cell of an enrolment can be edited: for every column Editable, right 3 and an enrolment; the
    // teacher never; the marks only for an applicable half-year; the type only for a foreign language.
    static bool ZelleBearbeitbar(const TBelegung* belegung, int spalte, bool editable, bool schreibrecht);
    // The range of the marks of a school type: 0 to 15 for upper-secondary types, else 1 to 6.
    static void NotenBereich(int kennzahl, int& von, int& bis);
    // "--", "befreit" or the value.
    static QString NotenText(const TBelegung& belegung, int halbjahr);

    // The popup's commands.
    void NeueBelegung();
    void BelegungLoeschen();
    void KeineBewertung();
    void Befreit();

private:
    void TreeEinrichten();
    void MenueAktualisieren();
    void BewertungSetzen(TBewertungsArt art);
    TBelegung* BelegungOf(TVirtualNode* node) const;
    QString Text(const TBelegung& belegung, int spalte) const;
    int Vergleich(TVirtualNode* a, TVirtualNode* b, int spalte) const;
    IUserInteraction& User();

    TObjectAwarenessController* FController;
    TObjectAwareVirtualStringTree* vstBelegungen;
    QMenu* pmBelegungen;
    QAction* miBelegungAdd;
    QAction* miBelegungDelete;
    QAction* miKeineBewertung;
    QAction* miBefreit;

    TBelegungenListe* FBelegungenListe = nullptr;
    std::unique_ptr<TBelegungenListe> FBelegungenListeKopie;
    std::unique_ptr<TFaecherListe> FFaecher;
    std::vector<std::shared_ptr<TBewertungZugriff>> FBewertungZugriffe;
    IMainView* FMainView = nullptr;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
    TInEditing* FInEditing = nullptr;
    bool FEditable = true;
    int fKennzahl = 0;
    int fJahr = 0;
    int FSortSpalte = -1;
    bool FAbsteigend = false;
};
