#pragma once
// TSchuljahrEditFrame: the detail frame of a school year: its designation, whether it is the running year, and the
// numbers of its girls and boys. Saving matters for a new year: the first year ever saved becomes the running one,
// and a new year joins the application's list of school years, which then owns it.
//
// The designation of a saved year is fixed (branches, statistics and exports name the year by it). A new year's
// is entered here: it comes proposed as the year after the latest one ("2027/28" after "2026/27"), or, for the
// first year, as the school year of today's date (a school year begins on 1 August); the model's format rule
// checks it on saving.
#include "shell/DetailFrame.h"

class QDate;
class QLabel;
class TSchuljahrListe;
class TAnzahlPanel;
class TObjectAwareLabel;
class TObjectAwareLabeledEdit;
class TSchuljahr;

class TSchuljahrEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    explicit TSchuljahrEditFrame(IUserInteraction* user = nullptr);
    ~TSchuljahrEditFrame() override;

    TSchuljahr* Schuljahr() const;
    // The proposed designation of a new year beside the years of `liste` (null or none: from `heute`).
    static QString VorgeschlageneBezeichnung(const TSchuljahrListe* liste, const QDate& heute);

protected:
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    void BindControls(TBaseObject* object) override;
    void FillContent() override;
    void BeforeSave() override;
    void AfterSave() override;

private:
    void ZeigeAnzahl();

    TObjectAwareLabeledEdit* oaeBezeichnung;
    TObjectAwareLabel* oalbLaufendesSchuljahr;
    TAnzahlPanel* pnlAnzahl;
    QLabel* panMitAbgaengern;
    bool FWarNeu = false;
};
