#pragma once
// TPersonEditFrame: the base of the frames that edit one person (the school-person and teacher frames, the
// guardian frame): names, sex and birth date bound through the frame's controller, the addresses in the shared
// address grid, the contacts in a list tree with report level, internal and main-contact flag, the e-mail and IBAN
// commands. Showing, saving against the comparison copy and discarding are the detail frame's skeleton; the person
// frame fills its hooks (the controls, the new person's place in its list). SetContent is each descendant's.
//
// The person belongs to its list in the application data or to the caller; the frame owns its comparison copy, and
// a new person never stored only where a descendant says so (the teacher frame; the guardian's dialog keeps its
// own).
#include "editing/KontaktRegeln.h"
#include "model/Person.h"
#include "shell/DetailFrame.h"

#include <functional>

class IUserInteraction;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TAdressenGrid;
class TKontakt;
class TObjectAwareLabeledComboBox;
class TObjectAwareLabeledDateTimePicker;
class TObjectAwareLabeledEdit;
class TObjectAwareVirtualStringTree;

class TPersonEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    // `user` (not owned) shows the frame's messages; null: message boxes on the frame.
    explicit TPersonEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TPersonEditFrame() override;

    TPerson* Person() const { return static_cast<TPerson*>(Content()); }
    // Shows the person (nullptr clears the frame) through the detail frame's content: the previous one settled as
    // the descendant says, the copy, the controls and the remembered page.
    void SetPerson(TPerson* value);

    // IDetailView
    bool Speichern() override;
    void Zuruecksetzen() override;
    void SetContent(TtiObject* AValue) override = 0;
    void SetMainView(IMainView* AMainView) override;
    void CheckRechte() override;

    // IDetailEdit: nothing focused, nothing remembered.
    QWidget* RememberFocusedControl() override;

    void FillGridAdressen();
    void EnsureHauptwohnsitz();
    TPerson* PersonKopie() const { return static_cast<TPerson*>(ContentCopy()); }
    TObjectAwarenessController& Controller() const { return ObjectAwarenessController(); }

    // The contact commands (Algorithms of the contacts tree).
    void KontaktHinzufuegen(TKontaktArt art);
    void KontaktEntfernen();
    void EMailSchreiben();
    void BankToIBANConvert();
    void AktualisiereKontaktePopup();
    // The first selected contact; nullptr without one.
    TKontakt* SelektierterKontakt() const;
    // The selection moved to a node: the main-contact rule and the e-mail command.
    void KontaktSelektiert();
    const QString& Mail() const { return FstrMail; }

    // The bank-details dialog (TFormIBAN) by default.
    TKontaktRegeln::TIBANDialog IBANDialog;

protected:
    const QMetaObject& ContentClass() const override { return TPerson::staticMetaObject; }
    // A person frame has no question of its own: the teacher frame names its data, and the guardian's dialog
    // settles its guardian without one; the general text stands for any other descendant.
    QString ModifiedQuestion() const override;
    // The sex list's entries; a descendant fills its own lists for the shown person first.
    void FillContent() override;
    // Binds the controller, the address grid and the sex list to the person (nullptr: unbinds them); a descendant
    // shows what it has beyond them after the base.
    void BindControls(TBaseObject* object) override;
    void BeforeSave() override;
    // A new person joins its owner's list once stored.
    void AfterSave() override;
    // Addresses and contacts are restored with the person.
    bool RestoreOwnedLists() const override { return true; }
    // The sex list shows the person's sex (disabled without a person).
    void GeschlechtAnzeigen();
    // The top of the address grid on the page (a descendant puts controls of its own above it).
    void SetGridTop(int top);
    void resizeEvent(QResizeEvent* event) override;
    // Layout of the page: the grid's and the tree's widths, the tree's columns. Descendants place their own
    // controls after the base's.
    virtual void tsPersonResize();
    // Room kept free right of the grid and the tree (a descendant's column of its own there).
    void SetRechterRand(int pixel);
    // The M and W keys of the sex list.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* pcPerson;
    QWidget* tsPerson;
    TObjectAwareLabeledEdit* oaeTitel;
    TObjectAwareLabeledEdit* oaeNamenszusatz;
    TObjectAwareLabeledEdit* oaeNachname;
    TObjectAwareLabeledEdit* oaeRufname;
    TObjectAwareLabeledComboBox* oacbGeschlecht;
    TObjectAwareLabeledDateTimePicker* oadpGeburtsdatum;
    QLabel* lblAdressen;
    TAdressenGrid* GridAdr;
    QLabel* lblKontakte;
    TObjectAwareVirtualStringTree* vstKontakte;
    QMenu* pmKontakte;
    QAction* actTelefonKontaktHinzufuegen;
    QAction* actEMailKontaktHinzufuegen;
    QAction* actBankKontaktHinzufuegen;
    QAction* actFaxKontaktHinzufuegen;
    QAction* actKontaktEntfernen;
    QAction* acEMailSchreiben;
    QAction* actBankToIBANConvert;
    QList<QAction*> alKontakte;

private:
    void BuildKontakte();
    void StorePageIndex();
    void RestorePageIndex();

    QString FstrMail;
    bool FNeuVorDemSpeichern = false;
    int FGridTop = 112;
    int FRechterRand = 0;
    bool FPageSignalConnected = false;
};
