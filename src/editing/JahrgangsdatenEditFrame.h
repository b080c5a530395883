#pragma once
// TJahrgangsdatenEditFrame: the pupil functions and committee memberships of a current year record, for
// information only (page "Gremienteilnahme &6" of the pupil frame in year-record mode): class or pupil speaker,
// councils, class conference, school board, whole-staff conference and the subject conferences. The memberships are
// read from the database each time a record is shown. Showing, saving and discarding are the detail frame's
// skeleton; the record belongs to the pupil frame's lists (or its group), which settle and free it.
#include "shell/DetailFrame.h"

#include <memory>

class IUserInteraction;
class QCheckBox;
class QListWidget;
class TAktiveJahrgangsdaten;
class TSchuelerKonferenzteilnahmen;

class TJahrgangsdatenEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    // A TAktiveJahrgangsdaten or none is its content; another class raises EInvalidCast.
    explicit TJahrgangsdatenEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TJahrgangsdatenEditFrame() override;

    // Nothing can be changed here.
    bool IstGeaendert() override { return false; }

    // The save question (never remembered); mrYes or mrNo.
    int ShowMessageModified(bool bRemember) override;
    int ShowMessageNewModified() override { return ShowMessageModified(true); }

protected:
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    bool ContentBelongsToCaller() const override { return true; }
    // The memberships are read for each record shown.
    void FillContent() override;
    // The memberships read again and the function boxes follow the binding (a discard shows the stored state).
    void BindControls(TBaseObject* object) override;
    void BeforeSave() override;
    // A new record joins its group's list once stored.
    void AfterSave() override;

private:
    TAktiveJahrgangsdaten* Jahrgangsdaten() const;
    void MitgliedschaftenFuellen();
    void FunktionenSetzen();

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

    std::unique_ptr<TSchuelerKonferenzteilnahmen> FKonferenzteilnahmen;
    bool FNeuVorDemSpeichern = false;
};
