#pragma once
// TJahrgangsdatenEditFrame: the pupil functions and committee memberships of a current year record, for
// information only (page "Gremienteilnahme &6" of the pupil frame in year-record mode): class or pupil speaker,
// councils, class conference, school board, whole-staff conference and the subject conferences. The memberships are
// read from the database each time a record is shown.
#include "shell/DetailView.h"

#include <QtWidgets/QWidget>
#include <memory>

class IUserInteraction;
class QCheckBox;
class QListWidget;
class TAktiveJahrgangsdaten;
class TObjectAwarenessController;
class TSchuelerKonferenzteilnahmen;

class TJahrgangsdatenEditFrame : public QWidget, public IDetailView {
    Q_OBJECT

public:
    explicit TJahrgangsdatenEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TJahrgangsdatenEditFrame() override;

    // IDetailView
    bool Speichern() override;
    // Nothing can be changed here.
    bool IstGeaendert() override { return false; }
    void Zuruecksetzen() override;
    bool IstNeu() override;
    TtiObject* GetContent() override;
    // A TAktiveJahrgangsdaten or none; another class raises EInvalidCast.
    void SetContent(TtiObject* value) override;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* mainView) override { FMainView = mainView; }
    int GetHelpContext() override { return 85; }
    virtual void CheckRechte() override {}

    // The save question (never remembered); mrYes or mrNo.
    int ShowMessageModified(bool bRemember);
    int ShowMessageNewModified() { return ShowMessageModified(true); }

private:
    void MitgliedschaftenFuellen();
    void FunktionenSetzen();
    IUserInteraction& User();

    TObjectAwarenessController* FController;
    QWidget* panReadOnly;
    QCheckBox* elcbKlassensprecher;
    QCheckBox* elcbSchuelersprecher;
    QCheckBox* elcbStadtSchuelerrat;
    QCheckBox* elcbKreisschuelerrat;
    QCheckBox* chkLandesschuelerrat;
    QCheckBox* elcbKlassenkoferenz;
    QCheckBox* elcbSchulvorstand;
    QCheckBox* elcbGesamtkonferenz;
    QListWidget* lvFachkonferenz;

    TAktiveJahrgangsdaten* FJahrgangsdaten = nullptr;
    std::unique_ptr<TAktiveJahrgangsdaten> FJahrgangsdatenKopie;
    std::unique_ptr<TSchuelerKonferenzteilnahmen> FKonferenzteilnahmen;
    IMainView* FMainView = nullptr;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
