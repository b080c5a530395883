#pragma once
// TLehrerEditFrame: the detail frame of a teacher or other member of staff: the school-person frame with the
// teacher's short name (unique, handed over from a deleted holder), employment data, up to three subjects, the
// hours per subject and school form, the school forms the teacher is deployed in ("Einsatz in"), the photo from
// the webcam, and a save question of its own.
//
// The teacher belongs to the application data's teacher list; a new, unsaved teacher belongs to the frame until
// it is saved into that list (the frame frees it when another content is shown).
#include "editing/SchulePersonEditFrame.h"

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class TFachStunden;
struct TVirtualNode;
class TFaecherListe;
class TLehrer;
class TObjectAwareCheckBox;
class TObjectAwareLabeledDateTimePicker;
class TObjectAwareLabeledFloatEdit;
class TObjectAwareMemo;
class TLehrerSpeichern;
class TSchulform;
class TSchulformVorgabensListe;

class TLehrerEditFrame : public TSchulePersonEditFrame {
    Q_OBJECT

public:
    explicit TLehrerEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TLehrerEditFrame() override;

    TLehrer* Lehrer() const;
    void SetLehrer(TLehrer* value);

    // IDetailView
    void SetContent(TtiObject* AValue) override;
    // Also while a step of a failed save (memberships, deployment) is still to be written.
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    void CheckRechte() override;
    // IDetailEdit: a value typed into the focused control reaches the teacher before a save.
    QWidget* RememberFocusedControl() override;

    // The short name to use for the text typed (the surname's first two characters for an empty one): free, or
    // numbered; a deleted teacher holding exactly it hands it over (only for a user with write right).
    QString KuerzelErmitteln(const QString& text);
    // The short-name edit wrote its text; the surname edit wrote its text.
    void KuerzelGeaendert();
    void NachnameGeaendert();

    // The deployment group: its columns, filled from the school forms at creation; shown for the teacher.
    void FillEinsatzIn();
    void ShowEinsatzIn();
    void StoreEinsatzIn();
    // (Count of the school's school-form rules not marked deleted) div 8 + 1.
    static int EinsatzInSpalten(int regeln);
    bool EinsatzInGeaendert() const { return FbEinsatzIn; }

    // The subject-hours rows: add, remove, the order of two rows by a column.
    void FachStundenHinzufuegen();
    void FachStundenEntfernen();
    static int FachStundenVergleich(const TFachStunden& a, const TFachStunden& b, int column, bool absteigend);
    // Hours as the tree shows them: "" for 0.
    static QString StundenText(double stunden);

    // "Foto von Webcam...", and the photo the webcam dialog cut out.
    void FotoWebcam();
    void WebcamFoto(const QString& datei);
    void FotoWaehlenActionUpdate() override;

protected:
    QString ModifiedQuestion() const override;
    // The deployment ticked reaches the teacher's list and is marked for the save.
    void BeforeSave() override;
    // The teacher, then what the save class keeps marked: memberships of new subject hours, the deployment.
    TSpeicherErgebnis SaveContent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void tsPersonResize() override;

private:
    void BuildSeite1();
    void BuildSeite2();
    void BuildFachStunden();
    void BemerkungGeaendert();
    void EinsatzInKlick();
    void WebcamAusrichten();
    TFachStunden* FachStundenVon(TVirtualNode* node) const;
    // The save of the teacher shown, made when the frame shows another teacher than the last save's.
    TLehrerSpeichern& SpeichernVon(TLehrer& lehrer);

    bool FbEinsatzIn = false;
    int FDefaultWidth = 81;
    // The save of the teacher shown, with what a failed save left to write.
    std::unique_ptr<TLehrerSpeichern> FSpeichern;
    std::unique_ptr<TFaecherListe> FFaecher;
    std::unique_ptr<TSchulformVorgabensListe> FSchulformVorgaben;
    int FSortSpalte = -1;
    bool FAbsteigend = false;
    bool FBemerkungKuerzen = false;

    TObjectAwareLabeledEdit* oaleKuerzel;
    TObjectAwareLabeledEdit* oaeAkadTitel;
    TObjectAwareCheckBox* oacbLehrer;
    TObjectAwareCheckBox* oacbZZBeurlaubt;
    TObjectAwareCheckBox* oacbBeamter;
    TObjectAwareCheckBox* oacbProbezeit;
    TObjectAwareCheckBox* oacbNeuaufnahme;
    TObjectAwareLabeledEdit* oaeFunktion;
    TObjectAwareLabeledComboBox* oalcbLehramt;
    TObjectAwareLabeledComboBox* oalcbDienstbezeichnung;
    TObjectAwareMemo* oamemoBemerkung;
    QGroupBox* elcgEinsatzIn = nullptr;
    QGridLayout* FEinsatzInLayout = nullptr;
    QList<QCheckBox*> FEinsatzInItems;

    QWidget* tsStammdaten2 = nullptr;
    TObjectAwareLabeledDateTimePicker* oaldtpZugang;
    TObjectAwareLabeledDateTimePicker* oaldtpAbgang;
    TObjectAwareLabeledEdit* oaleGrund;
    TObjectAwareLabeledEdit* oaleAbgeordnetAn;
    TObjectAwareLabeledEdit* oaePersonalnummer;
    QList<TObjectAwareLabeledFloatEdit*> FStundenFelder;
    QGroupBox* gbFaecher;
    TObjectAwareLabeledComboBox* oalcbFach[3];
    QLabel* lblFachStunden;
    TObjectAwareVirtualStringTree* vstFachStunden = nullptr;
    QMenu* pmFachStunden;
    QAction* actFachStundenHinzufuegen;
    QAction* actFachStundenEntfernen;
    QList<QAction*> alFachStunden;
    QAction* actFotoWebcam = nullptr;
};
