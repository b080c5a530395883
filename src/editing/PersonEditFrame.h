#pragma once
// TPersonEditFrame: the base of the frames that edit one person (the school-person and teacher frames, the
// guardian frame): names, sex and birth date bound through the frame's controller, the addresses in the shared
// address grid, the contacts in a list tree with report level, internal and main-contact flag, the e-mail and IBAN
// commands, saving against a comparison copy and discarding. It has no save question of its own
// (no IDetailModifiedHandling); SetContent is each descendant's.
//
// The person belongs to its list in the application data or to the caller; the frame owns only its comparison
// copy (FreeNewPerson frees a new person when a descendant asks).
#include "editing/KontaktRegeln.h"
#include "model/Person.h"
#include "model/SpeicherErgebnis.h"
#include "shell/DetailEdit.h"
#include "shell/DetailView.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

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
class TObjectAwarenessController;

class TPersonEditFrame : public QWidget, public IDetailView, public IDetailEdit {
    Q_OBJECT

public:
    // `user` (not owned) shows the frame's messages; null: message boxes on the frame.
    explicit TPersonEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TPersonEditFrame() override;

    TPerson* Person() const { return FPerson.data(); }
    // Shows the person (nullptr clears the frame): the copy, the sex list, the address grid, the binding and the
    // remembered page.
    virtual void SetPerson(TPerson* value);

    // IDetailView
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    bool IstNeu() override;
    TtiObject* GetContent() override { return FPerson.data(); }
    void SetContent(TtiObject* AValue) override = 0;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* AMainView) override;
    int GetHelpContext() override { return FHelpContext; }
    void CheckRechte() override;

    // IDetailEdit
    QWidget* RememberFocusedControl() override;
    void SetFocusToRememberedControl() override;

    // Frees a new, never saved person and forgets it.
    void FreeNewPerson();
    void FillGridAdressen();
    void EnsureHauptwohnsitz();
    TPerson* PersonKopie() const { return FPersonKopie.get(); }
    TObjectAwarenessController& Controller() const { return *FController; }
    void SetHelpContext(int value) { FHelpContext = value; }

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
    virtual void DoBeforeZuruecksetzen() {}
    virtual void DoAfterZuruecksetzen() {}
    virtual void DoBeforeSetPerson() {}
    // Writes the valid person; a frame whose save stores more than the person runs its save class here. Failures
    // of the default (the person's own save) reach the caller.
    virtual TSpeicherErgebnis PersonSpeichern();
    IUserInteraction& User();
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
    virtual QString PageMemoryName() const;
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

    TObjectAwarenessController* FController;
    QPointer<TPerson> FPerson;
    std::unique_ptr<TPerson> FPersonKopie;
    IMainView* FMainView = nullptr;
    QPointer<QWidget> fRemFocusControl;
    QString FstrMail;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
    int FHelpContext = 0;
    int FGridTop = 112;
    int FRechterRand = 0;
    bool FPageSignalConnected = false;
};
