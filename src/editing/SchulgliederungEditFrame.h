#pragma once
// TSchulgliederungEditFrame: the detail frame of a school branch: its school form, pupil counts and courses
// ("Allgemein &1"), its school parent body ("Elternschaft &2", the embedded TElternschaftenFrame on this frame's
// controller), subject conferences ("Fachkonferenz &3"), whole-staff conference ("Gesamtkonferenz &4"), school
// board ("Schulvorstand &5") and pupil representation ("Schülervertretung &6", the embedded
// TJGDSchulgliederungsfunktionsFrame). Each page reads its list when it is first shown for the branch.
//
// Saving writes the branch with all its lists in one save; only after that save succeeded do the changed course
// periods and levels reach the enrolments (direct statements), so that a refused save leaves the enrolments
// alone.
//
// Ownership: the branch belongs to its school year's branch list unless it is new (then to the frame until it is
// saved); the frame owns its comparison copy, its group choices and the subject choices of an open editor.
#include "shell/DetailFrame.h"

#include <QtCore/QList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class TFrameBerichtePopup;
class TAnzahlPanel;
class TElternschaftenFrame;
class TFach;
class TFaecherListe;
class TFachkonferenzteilnahme;
class TJGDSchulgliederungsfunktionsFrame;
class TKurs;
class TLehrer;
class TObjectAwareLabeledComboBox;
class TObjectAwareVirtualIdTree;
class TObjectAwareVirtualStringTree;
class TObjectAwareVirtualStringTreeDynFilter;
class TPerson;
class TPersonSelectForm;
class TSchulform;
class TSchulgliederung;
class TStrukturSortierung;
class tGruppeAuswahlListe;
struct TVirtualNode;

class TSchulgliederungEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    explicit TSchulgliederungEditFrame(IUserInteraction* user = nullptr);
    ~TSchulgliederungEditFrame() override;

    TSchulgliederung* Schulgliederung() const;

    // IDetailView
    void SetContent(TtiObject* value) override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    void SetMainView(IMainView* mainView) override;
    void CheckRechte() override;

    // The pupil counts of the branch (hidden for none or a new one).
    void HoleSchuelerZahlen();
    // The width of one column of the course list (-1: all of columns 0 to 12) from the header font.
    void CalcColumnWidth(int column);
    // The school form chosen in the combo (after the user's change).
    void SchulformGeaendert();

    // The course commands of the popup.
    void NeuerKurs();
    void KursKopieren();
    void HalbjahreskursKopieren();
    void AlleHalbjahresKurseKopieren();
    void KursniveauReset();
    void KursLoeschen();
    void KursbelegungZeigen();
    // The enabling and captions of the course popup for the first selected course, then the rights rule.
    void KursPopupVorbereiten();
    // Toggles "o.K." (column 10) or "Gr.-W. übern." (column 13) of an own course.
    void KursFlagUmschalten(TKurs* kurs, int column);
    // After an edit of a course cell (flags, widths and the level question).
    void KursBearbeitet(TKurs* kurs, int column);

    // The committees' add and remove commands.
    void FachkonferenzTeilnehmerHinzufuegen();
    void FachkonferenzTeilnehmerEntfernen();
    void GesamtkonferenzTeilnehmerHinzufuegen();
    void GesamtkonferenzTeilnehmerEntfernen();
    void SchulvorstandTeilnehmerHinzufuegen();
    void SchulvorstandTeilnehmerEntfernen();
    // Fills the "Berichte" submenu for the branch of the main tree's first selected node.

    void FillGruppenAuswahl(TPerson* person);

    // The course of a row of the course list; nullptr for none.
    TKurs* KursVon(TVirtualNode* node) const;
    // The rows of the subject tree: a subject row holds the subject, a member row also the membership.
    struct TFachkonferenzZeile {
        TFach* Fach = nullptr;
        TFachkonferenzteilnahme* Teilnahme = nullptr;
    };
    const std::vector<TFachkonferenzZeile>& FachkonferenzZeilen() const { return FFachkonferenzZeilen; }
    // How many lists the pages have read since the frame was made.
    int GeleseneListen() const { return FGeleseneListen; }
    // The number of period lines the last save found.
    int AnzAskAktBelegungen() const { return fAnzAskAktBelegungen; }

    // Hooks the tests replace: the person picker run (true on OK), the deletion question for a course with
    // enrolments (the modal result), and the enrolment view of a course (none yet: the command stays hidden).
    std::function<bool(TPersonSelectForm& picker)> PersonenWaehlen;
    std::function<int(const QString& kurs, const QStringList& zeilen, int ausgeblendet)> KursLoeschenFragen;
    static std::function<void(QWidget* owner, TKurs& kurs)>& KursbelegungAnzeigen();

    TElternschaftenFrame* frmElternschaft;
    TJGDSchulgliederungsfunktionsFrame* JGDSchulgliederungsfunktionsFrame1;
    TObjectAwareVirtualStringTree* vstKurse;
    TObjectAwareVirtualIdTree* vstFachkonferenz;
    TObjectAwareVirtualStringTreeDynFilter* vstGesamtkonferenz;
    TObjectAwareVirtualStringTreeDynFilter* vstSchulvorstand;
    TObjectAwareLabeledComboBox* oacbSchulform;
    QMenu* pmKurse;
    QAction* miNeuerKurs;
    QAction* miKursLoeschen;
    QAction* miKursbelegungZeigen;
    QAction* miKursniveauReset;
    QAction* miKursKopieren;
    QAction* miHalbjahreskursKopieren;
    QAction* miAlleHalbjahresKurseKopieren;
    QMenu* pmFachkonferenz;
    QAction* miSGTeilnehmerHinzufuegen;
    QAction* miTeilnehmerEntfernen;
    QMenu* pmGesamtkonferenz;
    QAction* miGesKonfTeilnehmerHinzufuegen;
    QAction* miGesKonfTeilnehmerEntfernen;
    QMenu* pmSchulvorstand;
    QAction* miSchulVTeilnehmerHinzufuegen;
    QAction* miSchulVTeilnehmerEntfernen;
    TFrameBerichtePopup* FBerichtePopup;

protected:
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    QTabWidget* PageControl() const override { return pcSchulgliederung; }
    void FillContent() override;
    // The period question; the branch's own save with the enrolment changes and the pupil functions after it.
    bool ConfirmSave() override;
    void BeforeSave() override;
    TSpeicherErgebnis SaveContent() override;
    void AfterSave() override;
    bool RestoreOwnedLists() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildAllgemein(QWidget* page);
    void BuildFachkonferenz(QWidget* page);
    TObjectAwareVirtualStringTreeDynFilter* BuildTeilnahmenListe(QWidget* page, const char* name, const QString& feld);
    void SeiteGezeigt(int index);
    void KurseLaden();
    void FachkonferenzAufbauen();
    void SchulformMerken();
    void SchulformenFuellen();
    void KursAnhaengenUndBearbeiten();
    bool FrageNiveauInBelegungen(TKurs& kurs);
    QString KursZeitraumMeldung(TKurs& kurs, const TKurs& alt);
    void TeilnehmerHinzufuegen(TObjectAwareVirtualStringTreeDynFilter& liste, bool gesamtkonferenz);
    void TeilnehmerEntfernen(TObjectAwareVirtualStringTreeDynFilter& liste);

    QTabWidget* pcSchulgliederung;
    QWidget* tsAllgemein;
    QWidget* tsElternschaft;
    QWidget* tsFachkonferenz;
    QWidget* tsGesamtkonferenz;
    QWidget* tsSchulvorstand;
    QWidget* tsSchuelervertretung;
    TAnzahlPanel* pnlAnzahl;
    QLabel* panMitAbgaengern;

    TSchulform* fSchulformRef = nullptr;
    bool fNiveauAlt = true;
    int knOldNiveau = 0;
    bool InEditing = false;
    bool WasDirtyBeforeEditing = false;
    int fAnzAskAktBelegungen = 0;
    int flmsg = 2;
    bool FbAdded = false;
    bool FWarNeu = false; // the branch was new when the running save began
    int FGeleseneListen = 0;
    int fMouseDownRow = -1;
    std::unique_ptr<TFaecherListe> FFaecher;
    std::unique_ptr<tGruppeAuswahlListe> fGruppeAuswahlElternschaft;
    std::unique_ptr<TStrukturSortierung> FSortierung;
    std::vector<TFachkonferenzZeile> FFachkonferenzZeilen;
};
