#pragma once
// TSchuelerFrame: the detail frame of a pupil node (the content is a TSchueler, "pupil mode") and of a year-record
// node under a group (a TJahrgangsdaten, "year-record mode"), and of a pupil just created (a TSchueler in
// posCreate). Unlike the other frames it copies the pupil into plain Qt editors (SchuelerToForm, under
// bSchuelerToForm) and writes every change back through the model's setters in the editor's change handler; the
// date edits write when their edit ends (TDatumFelder), and a bad date refuses the save. Whether the pupil holds
// changes is the model's TSchueler::Dirty (its linked guardians included).
//
// Pages of pcSchueler: 0 "Allgemein &1" personal data, the grids and the year-record panel; 1 "Allgemein &2"
// profiles, time-limited procedures and one of the two year sub-frames; 2 "Eigenschaften &3"; 3 "Schullaufbahn &4";
// 4 "Belegungen &5" and 5 "Gremienteilnahme &6" only in year-record mode.
//
// Join points for the grids of page 0 (addresses, contacts, guardians): the three containers pnlAdressen,
// pnlKontakte and pnlVerantwortliche (a QWidget each with an empty QVBoxLayout, reached by AdressenBereich() ...)
// under their labels "&Adressen", "&Kontakte" and "&Verantwortliche"; their fillers FillGridAdressen,
// FillGridKontakte and FillGridVerantwortliche, which SchuelerToForm calls in that order; and
// AenderungenWeitergebenAnbieten, step 3.1 of Speichern, where the address, surname and name-suffix changes of a
// dirty pupil are offered to its guardians and siblings before it is validated.
//
// The frame runs TDetailFrame's skeleton: the pupil is its content (also in year-record mode, where the record is
// held beside it), the save is TSchuelerSpeichern (the pupil, then the sub-frames' records), and the page memory is
// its own (one page per mode).
//
// Ownership: the pupil and its year records belong to their lists in the application data; the frame owns its
// comparison copies, and a new pupil (with its year records) until it is saved; the main window owns the frame.
#include "base/DateTime.h"
#include "model/BildKomprimierung.h"
#include "model/SpeicherErgebnis.h"
#include "shell/DetailFrame.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class IUserInteraction;
class IWebcamKopplung;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTableView;
class QStandardItemModel;
class QToolButton;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QImage;
class TBelegungenEditFrame;
class TBelegungenListe;
class TBefristeterVorgang;
class TDateEdit;
class TDatumFelder;
class TGruppe;
class TJahrgangsdaten;
class TJahrgangsdatenEditFrame;
class TJahrgangsdatenGruppeNullEditFrame;
class TJGDLernmittelUndFoerderungEditFrame;
class TPerson;
class TSchueler;
class TCustomCurrEdit;
class TSchuelerGrids;
class TIntEditJahrgangsstufe;
class TtiObject;
class TtiObjectErrors;
class TCustomIntEdit;
class QFrame;
class QMimeData;

class TSchuelerFrame : public TDetailFrame {
    Q_OBJECT

public:
    // `user` (not owned) asks the questions and shows the messages; null: message boxes on the frame.
    explicit TSchuelerFrame(IUserInteraction* user = nullptr);
    // Frees the comparison copies and a new pupil that was never saved, without asking; the host settles the
    // content (SetContent(nullptr)) before it frees a frame.
    ~TSchuelerFrame() override;

    // IDetailView. The content (GetContent) is the pupil, also in year-record mode.
    // Takes the dates still typed, checks the sub-frames' records and offers the pupil's changes to its guardians
    // and siblings; then the skeleton's save. Without anything changed nothing is written or announced.
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    // A TSchueler, a TJahrgangsdaten (with pupil, branch, school year and group) or none; anything else raises
    // EInvalidCast before anything changes. The old pupil and its year record are settled first.
    void SetContent(TtiObject* value) override;
    void SetMainView(IMainView* mainView) override;
    int GetHelpContext() override;
    void CheckRechte() override;

    // IDetailEdit
    QWidget* RememberFocusedControl() override;
    void SetFocusToRememberedControl() override;

    TSchueler* GetSchueler() const;
    TJahrgangsdaten* JahrgangsdatenRef() const { return fJahrgangsdatenRef; }
    TJahrgangsdaten* GruppeNullJahrgangsdatenRef() const { return fGruppeNullJahrgangsdatenRef; }
    TGruppe* Gruppe() const { return FGruppe; }
    // 0 in pupil mode (and when empty), 1 in year-record mode.
    int OhneMit() const { return lOhneMit; }
    // The validation message of the last failed Speichern.
    QString ErrorMessage() const { return flErrorMessage; }

    // Copies the pupil into the controls of pages 0 to 3.
    void SchuelerToForm();

    // Year-record context.
    // The grade level typed in a combined class or entry stage, taken as the nearest whole number (half to even);
    // below 0 or above 13 the warning, and the record keeps its level. False when refused.
    bool JahrgangsstufeSetzen(double wert);
    // The time-limited procedures' grid: a new procedure from today, and the focused one removed.
    void VorgangHinzufuegen();
    void VorgangEntfernen();
    void BefristeteVorgaengeInfo();
    // The leaver change a save of the shown stored pupil brings: 2 when the copy's procedures make it a current
    // leaver, plus 1 when its current ones do.
    int AbgaengerWechselErmitteln() const;

    // The remark commands on all pupils under the record filter (the second with the search dialog's three values);
    // the shown pupil follows without becoming changed, and the main window is asked to refresh.
    void BemerkungenLoeschen();
    void BemerkungenSuchenErsetzen(const QString& suchen, const QString& ersetzen, bool leerText);
    // "Suchen && Ersetzen ...": the search-and-replace dialog, then the replacement with its input after "&Start".
    void BemerkungenSuchenErsetzenFragen();
    // Enabled while the record filter is active, by the rights rule.
    void BemerkungAktionenAktualisieren();

    // The containers of page 0 that take the grids (see the top of this header).
    QWidget* AdressenBereich() const { return pnlAdressen; }
    QWidget* KontakteBereich() const { return pnlKontakte; }
    QWidget* VerantwortlicheBereich() const { return pnlVerantwortliche; }

    // School data (page 1). With the flag the primary-school recommendation group shows (school years before
    // 2015), without it the profiles stand beside the career wish.
    void GSEmpfehlungAnzeigen(bool empfehlung);
    bool GSEmpfehlungSichtbar() const { return FGSEmpfehlung; }
    // Selects the item whose text is the entry's text (an origin "Kennzahl - Bezeichnung", a neighbour school its
    // name, other entries their designation); no item without an entry or without such an item.
    static void KatalogEintragWaehlen(QComboBox& box, const TtiObject* eintrag);
    static void TextEintragWaehlen(QComboBox& box, const QString& text);
    // The text of a catalogue entry as the choice lists show it.
    static QString KatalogEintragText(const TtiObject* eintrag);

    // Attributes (page 2): one control per attribute value of the shown pupil, named "Attrib" + the attribute's
    // identifier; controls of attributes the pupil has no value for are removed.
    void GeneriereAttribute();
    void AttributeAnordnen();
    // Writes the control's value back into the attribute value its Tag points to.
    void AttributEditExit(QWidget* control);

    // School career (page 3).
    void FillGridJahrgangsdaten();
    void FillGridBelegung();

    // Photo (page 0). The pupil's photo from a file through the compression dialog; the photo removed; the photo
    // written under `pfadOhneEndung` (the kind's extension is added).
    void FotoLaden(const QString& datei);
    void FotoLoeschen();
    void FotoExportieren(const QString& pfadOhneEndung);
    // Files dropped onto the photo box: exactly one is loaded, more are refused with the number of files.
    void FotoDateienAbgelegt(const QStringList& dateien);
    // Renews the enabled state of the photo commands.
    void FotoAktionenAktualisieren();
    // The compression dialog for large pictures (not owned); none: the frame's own dialog.
    void SetBildKomprimierung(IBildKomprimierung* komprimierung) { FBildKomprimierung = komprimierung; }
    // The one shared webcam dialog of the program (not owned), set once by the program; none: no camera.
    static void SetWebcamKopplung(IWebcamKopplung* kopplung);
    static IWebcamKopplung* WebcamKopplung();
    // "Foto von Webcam...": shows the shared dialog (created on first use) coupled to this frame.
    void FotoVonWebcam();
    // The shared dialog's photo event: a cut-out photo is ready in `datei`.
    void WebcamFotoUebernehmen(const QString& datei);
    // Renews the coupling with the shared dialog while it exists: the photo event to this frame and the caption
    // "Webcam [pupil]"; without a pupil the photo event is cleared and the caption is "Webcam".
    void WebcamKoppeln();

    // The file dialogs of the photo commands, replaceable in tests: the chosen file, or empty when cancelled.
    std::function<QString()> FotoDateiWaehlen;
    std::function<QString(const QString& vorschlag)> FotoExportDateiWaehlen;

protected:
    // TDetailFrame
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    // The editors are plain Qt editors, filled by SchuelerToForm: nothing to bind.
    void BindControls(TBaseObject*) override {}
    void FillContent() override;
    void ReleaseContent() override;
    bool ValidateContent(TtiObjectErrors& errors) override;
    void BeforeSave() override;
    TSpeicherErgebnis SaveContent() override;
    void AfterSave() override;
    bool RestoreOwnedLists() const override { return true; }

    virtual void SetJahrgangsdatenRef(TJahrgangsdaten* value);
    virtual void SetGruppeNullJahrgangsdatenRef(TJahrgangsdaten* value);
    virtual void DoBeforeZuruecksetzen();
    virtual void DoAfterZuruecksetzen();

    void resizeEvent(QResizeEvent* event) override;
    // Tab in the procedures' grid moves to the next cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildAllgemein1(QWidget* page);
    void BuildAllgemein2(QWidget* page);
    void TabReihenfolgeAllgemein1();
    void BuildJahrgangsSeiten();
    // The shown pupil as a person, and its comparison copy.
    TPerson* Person() const;
    TSchueler* Kopie() const;
    // A record the year-record mode cannot show (no pupil, branch, school year or group): the German error.
    static void JahrgangsdatenPruefen(TJahrgangsdaten* value);
    void JahrgangsdatenToForm();
    void LehrerToForm();
    void SetzeEDJahrgangsstufe();
    void PanelHinweiseAktualisieren();
    void SonderpaedLaden();
    void SonderpaedToForm(TJahrgangsdaten* jahrgangsdaten, bool readOnly);
    void SonderpaedFromForm(TJahrgangsdaten& jahrgangsdaten);
    void SonderpaedGeklickt();
    void ProfileToForm(TJahrgangsdaten* jahrgangsdaten);
    void ProfilSetzen(QComboBox* box);
    void FoerderungLabelSetzen(TJahrgangsdaten* jahrgangsdaten);
    void JahrgangsdatenZuruecksetzen();
    void SubFramesZuruecksetzen();
    void ClearLastSchuelerBelegungsliste();
    void FillGridVorgaenge();
    void VorgangBearbeitet(int row, int column);
    TBefristeterVorgang* VorgangAn(int row) const;
    void GlobaleLernmittelAusleiheErlaubt(bool* allowed);
    void BemerkungNachziehen(const std::function<void(TSchueler&)>& aenderung);
    void SetGruppe(TGruppe* value) { FGruppe = value; }
    void KatalogeLaden();
    void PersonalienToForm();
    void FillGridAdressen();
    void FillGridKontakte();
    void FillGridVerantwortliche();
    void AenderungenWeitergebenAnbieten();
    void SeiteGewechselt(int index);
    void SeiteAktivieren(int index);
    void SeiteSichtbar(int index, bool visible);
    bool SubFrameSichtbar(const QWidget* frame) const;
    void GeburtsdatumGeaendert(TDateTime datum);

    // Page 1: school data.
    void BuildSchuldaten(QWidget* inhalt, QVBoxLayout* layout);
    void SchuldatenKatalogeLaden();
    void SchuldatenToForm();
    void VerkehrsspracheBetreten();
    // Page 2: attributes.
    void BuildAttribute(QWidget* page);
    // Page 3: school career.
    void BuildSchullaufbahn(QWidget* page);
    // Photo.
    void BuildFoto(QWidget* parent);
    void FotoAnzeigen(const QImage& bild);
    void FotoZeigen();
    void FotoMenueZeigen(const QPoint& pos);
    IBildKomprimierung& BildKomprimierung();
    void WebcamLoesen();

    // Page control and pages.
    QTabWidget* pcSchueler;
    QWidget* tabAllgemein1;
    QWidget* tabAllgemein2;
    QWidget* tabWeitereInformationen;
    QWidget* tabSchullaufbahn;
    QWidget* tabBelegungen;
    QWidget* tabJGDGremienteilnahmen;
    QScrollArea* sbAllgemein1;

    // Page 0: personal data.
    QLineEdit* edIdentnummer;
    QLineEdit* edAdelstitel;
    QLineEdit* edNamenszusatz;
    QLineEdit* edVornamen;
    QLineEdit* edNachname;
    QLineEdit* edRufname;
    QComboBox* cbGeschlecht;
    QComboBox* cbStaatsangehoerigkeit;
    TDateEdit* edGeburtsdatum;
    QLabel* lbAlter;
    QComboBox* cbGeburtsort;
    QComboBox* cbKonfession;
    QLineEdit* edWiederholer;
    QLabel* lblWiederholer;
    QLineEdit* edBemerkung;
    QCheckBox* edFahrschueler;
    QMenu* PopUpBemerkung;
    QAction* acBemerkungloeschen;
    QAction* acBemerkungSuchenErsetzen;
    // Page 0: year-record panel, grade level, special needs.
    QWidget* pnlJahrgangsdaten;
    QLabel* lblSchuljahr;
    QLabel* lblSGL;
    QLabel* lblGruppe;
    QLabel* lblLehrer1;
    QLabel* lblLehrer2;
    QLabel* lblJahrgangsStufe;
    TCustomCurrEdit* edJahrgangsStufe;
    QGroupBox* elcgSonderpaed;
    QGridLayout* FSonderpaedLayout;
    QList<QCheckBox*> FSonderpaedBoxen;
    // Page 1: profiles, procedures, the year sub-frames.
    QGroupBox* cxGroupBoxProfil;
    QComboBox* cbProfil;
    QComboBox* cbProfil2;
    QTableView* GridVorgang;
    QStandardItemModel* ViewVorgang;
    QMenu* pmBefristeteVorgaenge;
    QAction* actVorgangHinzufuegen;
    QAction* actVorgangEntfernen;
    QToolButton* btnInfoBefristeteVorgaenge;
    QWidget* panJgds;
    TJahrgangsdatenGruppeNullEditFrame* JahrgangsdatenGruppeNullEditFrame1;
    TJGDLernmittelUndFoerderungEditFrame* JGDLernmittelUndFoerderungEditFrame1;
    // Page 4 and 5.
    QLabel* labBelegungProfil;
    QLabel* labBelegungProfil2;
    QLabel* labFoerderung;
    TBelegungenEditFrame* BelegungenEditFrame1;
    TJahrgangsdatenEditFrame* JahrgangsdatenEditFrame1;
    // Page 0: the containers of the grids.
    QWidget* pnlAdressen;
    QWidget* pnlKontakte;
    QWidget* pnlVerantwortliche;
    std::unique_ptr<TSchuelerGrids> FGrids;
    // The date edits of pages 0 and 1: written when their edit ends, checked on every save.
    std::unique_ptr<TDatumFelder> FDatumFelder;
    // Page 1: school data and the primary-school recommendation.
    QScrollArea* sbAllgemein2;
    TDateEdit* edAufnahmeDatum;
    QComboBox* cbVorherigeSchule;
    QComboBox* cbHerkunft;
    TDateEdit* edAbgangsdatum;
    QLineEdit* edNaechsteSchule;
    QLineEdit* edSchulform;
    QComboBox* cbAbschluss;
    QLineEdit* edBerufswunsch;
    TCustomIntEdit* edErsteinschuljahr;
    QLabel* lblSchulbesuchsjahr;
    QComboBox* cbKrankenkasse;
    QComboBox* cbGeburtsland;
    TCustomIntEdit* edZuzugsjahr;
    QComboBox* cbVerkehrssprache;
    QGroupBox* gbGSEmpfehlung;
    QComboBox* cbTrendempfehlung;
    QComboBox* cbElternWunsch;
    QWidget* panSubGSEmpfehlung;
    QComboBox* cbEmpfehlung;
    QComboBox* cbElternEntscheidung;
    QWidget* panSubGSGespraech;
    TDateEdit* edGespraechsDatum;
    TDateEdit* edGespraechsDatum2;
    // The two places of the profile group: beside the career wish, or beside the recommendation.
    QGridLayout* FSchuldatenLayout;
    QHBoxLayout* FEmpfehlungZeile;
    bool FGSEmpfehlung = false;
    // Page 2: the attributes' scroll box.
    QScrollArea* sb;
    QWidget* FAttributFlaeche;
    // The first attribute control in layout order: the focus target of page 2.
    QPointer<QWidget> FErstesAttribut;
    // Page 3: year records and their enrolments.
    QTableView* GridJahrgang;
    QStandardItemModel* ViewJahrgang;
    QTableView* GridBelegung;
    QStandardItemModel* viewBelegung;
    bool FJahrgangFuellen = false;
    // Photo.
    QFrame* pnlFoto;
    QLabel* lblKeinFoto;
    QLabel* imgFoto;
    QMenu* pmFoto;
    QAction* FotoWaehlenAction;
    QAction* FotoLoeschenAction;
    QAction* FotoExportierenAction;
    QAction* actFotoWebcam;
    IBildKomprimierung* FBildKomprimierung = nullptr;
    std::unique_ptr<IBildKomprimierung> FEigeneKomprimierung;

    // What the sub-frames ask through (not owned); null: their own message boxes.
    IUserInteraction* FUnterframeUser;
    // The pupil SetContent is about to show (a new pupil handed again is not dropped), and the year record it
    // shows it with.
    TPerson* FKommenderSchueler = nullptr;
    TJahrgangsdaten* FKommendeJahrgangsdaten = nullptr;
    // What the save under way writes: the pupil when changed, the changed records of the sub-frames; and whether
    // it stored a new pupil.
    struct TSpeicherAnteile {
        bool Schueler = false;
        TBelegungenListe* Belegungen = nullptr;
        TJahrgangsdaten* Lernmittel = nullptr;
        TJahrgangsdaten* OhneGruppe = nullptr;
        bool NeuGespeichert = false;
    } FSpeicherAnteile;
    // What a new pupil held when it was shown: while it still holds just that, nobody typed anything into it.
    QVariantList FNeuAbbild;
    TJahrgangsdaten* fJahrgangsdatenRef = nullptr;
    std::unique_ptr<TJahrgangsdaten> fJahrgangsdatenRefKopie;
    TJahrgangsdaten* fGruppeNullJahrgangsdatenRef = nullptr;
    TGruppe* FGruppe = nullptr;
    int lOhneMit = 0;
    bool bSchuelerToForm = false;
    bool fbSonderpaed = false;
    QString flErrorMessage;
    int fAbgaengerTemporaerWechsel = 0;
    QPointer<QWidget> fRemFocusControl;
    // True while a click on the special-needs group writes to the year record of year-record mode, false while it
    // writes to the pupil's last record.
    bool FSonderpaedZielJahrgang = false;
    bool FVorgaengeFuellen = false;
    // Set while the frame itself activates or hides pages: the page memory records the user's changes only.
    int FSeitenSteuerung = 0;
};
