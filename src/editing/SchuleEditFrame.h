#pragma once
// TSchuleEditFrame: the detail frame of the school node: the school's master data and logo (page "Allgemein &1"),
// the pupil attribute types and the per-school-form options of deputies in the councils ("Eigenschaften &2"), the
// textbook-loan amounts per grade level and the default loan kind, which it can set on every current year record
// under the record filter ("Lernmittelausleihesätze &3"). The state school register's pages open in the browser
// when its address is configured, and its data for the school number are downloaded and compared.
//
// The school belongs to the application data; the frame owns the comparison copy, and keeps the logo of the copy
// beside it, since the school's copy does not carry the picture.
#include "shell/DetailFrame.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <functional>
#include <memory>

class QAction;
class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAttributTyp;
class TObjectAwareLabeledComboBox;
class TObjectAwareLabeledEdit;
class TObjectAwareLabeledIntEdit;
class TObjectAwareVirtualIdTree;
class TObjectAwareVirtualStringTree;
class TOptions;
class TSchule;
class TSchulformVorgaben;
class TWebDownload;
struct TVirtualNode;

class TSchuleEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    explicit TSchuleEditFrame(IUserInteraction* user = nullptr);
    ~TSchuleEditFrame() override;

    TSchule* Schule() const;
    // The options whose school number and register address the frame uses; the program's unless set (not owned).
    void SetOptionen(TOptions& optionen);

    // IDetailView
    bool Speichern() override;
    void Zuruecksetzen() override;
    bool IstGeaendert() override;
    void CheckRechte() override;

    // The "#" rule: a "#" only as the last character of the trimmed designation, any other one becomes "_".
    // `geaendert` tells whether the rule changed the text.
    static QString DoppelkreuzErsetzt(const QString& bezeichnung, bool& geaendert);
    // After an edit of an attribute type: the "#" rule, then the revival of a deleted type of the same name or
    // the rename with "_2" (again until the name is unique), and a changed kind clears the default.
    void AttributBearbeitet(TAttributTyp& attribut);
    // The attribute type's default as shown: "wahr"/"falsch" for a truth value, else the stored text.
    static QString VorgabewertText(const TAttributTyp& attribut);
    // The school forms whose deputies in the school parents' council were switched on since the copy.
    QList<TSchulformVorgaben*> NeuStellvertreterImSchulelternrat() const;

    // The logo from a file (".jpg", ".jpeg" or ".bmp", without regard to case; a bitmap goes through the JPEG
    // compression); the school keeps its logo when the file cannot be used.
    void LogoLaden(const QString& dateiName);
    void LogoLoeschen();
    // "Auf aktuelles Schuljahr übertragen ...": the default loan kind on every current year record under the
    // record filter, after the question; needs right 3 and a default kind, and a changed school is saved first.
    void ZahlartUebertragen();
    // The register's pages (browser) for the configured school number.
    void SorvoDatenPruefen();
    void SchuldatenAenderungMitteilen();
    // "Daten vom Sorvo aktualisieren...": after the updater's connection check, the register's data downloaded
    // and compared into the shown school.
    void SorvoDatenUebernehmen();
    // Starts the download of the register's data for the options' school number on the given download; its
    // completion handler compares (the frame's own, or the main window's).
    static void SchuldatenUebernehmen(TWebDownload& cIED, const TOptions& options);
    // The completion of the frame's download: nothing unless result 0; the register's success compares into the
    // school (changed values shown as unsaved changes, or "Die Schuldaten sind aktuell."), its failure gives the
    // school-number message.
    void IEDStreamComplete(const QByteArray& stream, int result);
    // The frame's download, which the tests time.
    TWebDownload& Download() { return *IED; }
    // Switches the highlighting of the values changed since the copy.
    void SetAenderungenHervorheben(bool value);

    // Hooks the tests script: the logo file chosen in "opdFoto", and the compression of a bitmap (true with the
    // JPEG bytes on OK).
    std::function<QString()> LogoDateiWaehlen;
    std::function<bool(const QImage& bild, QByteArray& jpeg)> BildKomprimieren;

protected:
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    QTabWidget* PageControl() const override { return pcSchule; }
    void BindControls(TBaseObject* object) override;
    void FillContent() override;
    void BeforeSave() override;
    TSpeicherErgebnis SaveContent() override;
    void AfterSave() override;
    bool RestoreOwnedLists() const override { return true; }

private:
    void BuildAllgemein(QWidget* page);
    void BuildEigenschaften(QWidget* page);
    void BuildLernmittel(QWidget* page);
    void ZeigeLogo();
    void NeueEigenschaft();
    void EigenschaftLoeschen();
    void AktualisiereBefehle();
    void SortiereNach(TObjectAwareVirtualStringTree& tree, int column);
    void SelektiereAttribut(TAttributTyp* attribut);
    QString SorvoUrl(const QString& pfad) const;
    void MeldeSchulnummerFehler();

    QTabWidget* pcSchule;
    TObjectAwareLabeledEdit* oaeName;
    TObjectAwareLabeledEdit* oaleAdresse;
    TObjectAwareLabeledIntEdit* oaliePLZ;
    TObjectAwareLabeledEdit* oaleOrt;
    TObjectAwareLabeledEdit* oaeLand;
    TObjectAwareLabeledEdit* oaleTelefon;
    TObjectAwareLabeledEdit* oaleFax;
    TObjectAwareLabeledEdit* oaleEmail;
    TObjectAwareLabeledEdit* oaleHomepage;
    TObjectAwareLabeledEdit* oalebank;
    TObjectAwareLabeledComboBox* oalccbSchulleiter;
    TObjectAwareLabeledEdit* oacedtSchultraeger;
    TObjectAwareLabeledIntEdit* oaleAnzahlStandorte;
    QLabel* lblSchulnummer;
    QLabel* pnlLogo;
    QLabel* imgLogo;
    QMenu* pmLogo;
    QAction* FotoWaehlenAction;
    QAction* FotoLoeschenAction;
    QToolButton* btnStandorteBearbeiten;
    QAction* actSorvoDatenPruefen;
    QAction* actSchuldatenAenderungSorvoMitteilen;
    QAction* actSorvoDatenUebernehmen;
    QAction* actAenderungenHervorheben;
    TObjectAwareVirtualStringTree* vstSchulformOptionen;
    TObjectAwareVirtualStringTree* vstAttribute;
    QMenu* pmEigenschaften;
    QAction* miEigenschaftAdd;
    QAction* miEigenschaftDelete;
    TObjectAwareVirtualStringTree* vstLehrmittelausleihe;
    TObjectAwareLabeledComboBox* oalccbStandardLehrmittelausleihe;
    QPushButton* btnZahlartUebertragen;

    TOptions* FOptionen;
    std::unique_ptr<TWebDownload> IED;
    QByteArray FLogoKopie;
    int FLogoTypKopie = 0;
    int FAttrModifiedTest = 0;
    bool FStellvertreterAutomatik = false;
    QList<TSchulformVorgaben*> FSchulformVorgaben; // not owned
    bool FGliederungenOffen = false;
    // The sort column and direction of the three lists, by tree.
    QHash<TObjectAwareVirtualIdTree*, std::pair<int, bool>> FSortierung;
};
