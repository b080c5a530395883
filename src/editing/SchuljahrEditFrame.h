#pragma once
// TSchuljahrEditFrame: the detail frame of a school year: its designation (read-only), whether it is the running
// year, and the numbers of its girls and boys. Saving matters for a new year: the first year ever saved becomes the
// running one, and a new year joins the application's list of school years, which then owns it.
#include "shell/DetailFrame.h"

class QLabel;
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
