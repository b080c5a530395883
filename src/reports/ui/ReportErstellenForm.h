#pragma once
// TReportErstellenForm: the selection dialog of a report run. The user chooses the branches, groups, the stored
// filter's leavers switch and the order of the pupils a report covers and, for free lists and exports, the view
// columns (kept as named field lists); OK hands the report data module the selection predicate (BerichtsFilter),
// the order (SortFields) and the conditions of the dialog's own filter. A report run creates one dialog, sets
// its properties and shows it once per pass; the first pass preselects from the options and the run's objects, a
// later pass shows the dialog as the user left it.
#include "model/DirectConnection.h"
#include "reports/BerichtsAuswahl.h"
#include "shell/ModalDialog.h"

#include <QtCore/QList>
#include <functional>
#include <memory>
#include <vector>

class IRechteProvider;
class IUserInteraction;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QToolButton;
class TFilter;
class TKonfigListenPflege;
class TOID;
class TReportDatenModul;
class TSortierungForm;
class tConfig;
class TReportErstellenForm;

// The school year and branch of one item of the branch list; both kOhneGruppenzugehoerigkeit for the item
// "ohne Gruppenzugehörigkeit". Owned by the dialog.
class TDataHelper {
public:
    TDataHelper(qint64 schuljahrId, qint64 gliederungId) : SchuljahrId(schuljahrId), GliederungId(gliederungId) {}
    qint64 SchuljahrId;
    qint64 GliederungId;
};

// What the dialog reads besides the report module; each empty member means the program's own.
struct TReportErstellenUmgebung {
    IUserInteraction* Ui = nullptr;               // message boxes over the dialog
    tConfig* Global = nullptr;                    // the global settings (field lists, photo configurations)
    tConfig* Benutzer = nullptr;                  // the logged-in user's settings (SortOrder)
    const IRechteProvider* Rechte = nullptr;      // the application data
    std::function<qint64()> LaufendesSchuljahrId; // the running school year's id, -1 without one
    TDirectConnectionSource Testdaten;            // the options' database login
};

// The two exports the dialog starts; their work lives with the CSV and photo export, which sets them once. Each
// starts with AuswahlUebernehmen and returns true when an export finished (the dialog then closes with result 6).
// Without a handler the command stays disabled.
struct TReportErstellenExporte {
    std::function<bool(TReportErstellenForm&)> DatenBereitstellen;
    std::function<bool(TReportErstellenForm&)> FotosExportieren;
};

class TReportErstellenForm : public TModalDialog {
    Q_OBJECT

public:
    enum { mrExportFertig = 6 };

    // On the program's report module.
    explicit TReportErstellenForm(QWidget* owner = nullptr);
    TReportErstellenForm(QWidget* owner, TReportDatenModul& modul, TReportErstellenUmgebung umgebung = {});
    ~TReportErstellenForm() override;

    // 1 OK, 2 cancelled, 6 an export finished. The identifiers may be null. Steps of preselection run only when
    // bZweiterDurchlauf is false.
    int ShowModal(const TOID* ASchuljahrId, const TOID* ASchulgliederungId, const TOID* AGruppeId,
                  const TOID* AJahrgangsdatenId, const QString& strReportName, bool bZweiterDurchlauf);

    // --- Set before ShowModal by the report run ---
    const QString& FilterName() const { return fFilterName; }
    void SetFilterName(const QString& value);
    TReportArt ReportArt() const { return fReportArt; }
    void SetReportArt(TReportArt value);
    bool FotoExport() const { return fFotoExport; }
    void SetFotoExport(bool value);
    const QString& SchuljahrWegmatrix() const { return fSchuljahrWegmatrix; }
    void SetSchuljahrWegmatrix(const QString& value) { fSchuljahrWegmatrix = value; }

    // --- Read after it ---
    bool Modified() const { return fModified; }
    QString ReportUeberschrift() const;
    // The checked view columns in list order.
    QStringList FeldListe() const;
    QString FeldListenName() const;
    bool VerzProGruppe() const;
    bool GruppenWechsel() const;
    void SetGruppenWechsel(bool value);
    TFilter& FilterR() { return *FFilterR; }
    QString GetSchulgliederungenAsString() const;

    // The exports of the program (the CSV and photo export set them once).
    static void SetExporte(TReportErstellenExporte exporte);
    // What the exports use of the dialog: its report module, its messages and the global settings it reads.
    TReportDatenModul& Modul() const { return FModul; }
    IUserInteraction& Meldungen() const { return *FUi; }
    tConfig& GlobaleEinstellungen() const { return *FUmgebung.Global; }

    // --- Commands (the buttons; public for the report run and the tests) ---
    void OK();
    // "&Testdaten": up to three year records per group of the preselected branches; a database error of its
    // queries raises ESqlError "Fehler beim Öffnen der Query. " + the server's message.
    void Testdaten();
    void DatenBereitstellen();
    void FotosExportieren();
    // The selection predicate, SortFields and the filter's conditions into the module; false after a message
    // about a missing selection.
    bool AuswahlUebernehmen();
    // The selection predicate's lines; false after the message about a missing group.
    bool BerichtsFilterErstellen(QStringList& zeilen);
    QString SortFieldsErstellen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Aufbauen();
    void AktionenAnlegen();
    void FeldListeFuellen();
    void FeldListenComboFuellen();
    void FeldListeLaden();
    void FeldListeSchreiben(const QString& name);
    void GliederungenFuellen();
    void GruppenFuellen();
    void AktionenAktualisieren();
    void MarkiereGliederungen(const std::function<bool(const TDataHelper&)>& regel);
    void Geaendert() { fModified = true; }
    QList<qint64> MarkierteGliederungen() const;
    bool EineGliederungMarkiert() const;
    void Individuell();
    TBerichtsSortierung Sortierung() const;
    void Abgaenger();
    void FotoDateinamen();
    void FotoDateinameHinweis();
    IUserInteraction& Ui() const { return *FUi; }

    TReportDatenModul& FModul;
    TReportErstellenUmgebung FUmgebung;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    IUserInteraction* FUi = nullptr;
    std::unique_ptr<TKonfigListenPflege> FFeldListen;

    // State in the order the dialog keeps it.
    bool _fbReadOnly = false;
    QString fSchuljahrWegmatrix;
    TSortierungForm* FSortierungForm = nullptr; // owned (child)
    qint64 FSJahrIdOpt = -1;
    qint64 FSGLIdOpt = -1;
    std::unique_ptr<TFilter> FFilterR;
    TReportArt fReportArt = raNormal;
    QString fFilterName;
    bool _inFillFeldList = false;
    bool _fldListModified = false;
    bool fFotoExport = false;
    bool _incbxFotoexport = false;
    bool fModified = false;

    std::vector<std::unique_ptr<TDataHelper>> FHelpers;

    QLabel* lblUeberschrift;
    QLineEdit* edUeberschrift;
    QGroupBox* gbFeldauswahl;
    QComboBox* cbFldListe;
    QListWidget* fldList;
    QListWidget* clbSchulgliederungen;
    QListWidget* clbGruppen;
    QCheckBox* cbAlleGruppen;
    QRadioButton* rbNachname;
    QRadioButton* rbVorname;
    QRadioButton* rbWeiblich;
    QRadioButton* rbMaennlich;
    QRadioButton* rbIndividuell;
    QCheckBox* cbGruppenWechsel;
    QCheckBox* cbVerzProGruppe;
    QCheckBox* cbFotoExport;
    QCheckBox* cbAbgaenger;
    QPushButton* btnOK;
    QPushButton* btnTestdaten;
    QPushButton* btnDatenBereitstellen;
    QPushButton* btnAbbrechen;
    QToolButton* btnFotoDateiname;
    QWidget* FLinks; // headline and field chooser

    QAction* actNachOben;
    QAction* actNachUnten;
    QAction* actMarkierteNachOben;
    QAction* actFeldlisteSpeichern;
    QAction* actFeldlisteLoeschen;
    QAction* actDatenBereitstellen;
    QAction* actFotoExport;
    QAction* actFotoDateiname;
    bool FRechtSpeichern = false;
    bool FRechtLoeschen = false;
};
