#pragma once
// TFormAufnahmeDatum: asks for the admission date and the origin of pupils being admitted. The date starts as the
// application-wide admission date and becomes it again when the dialog closes with OK; the origins are those of
// the catalogue, shown as "code - name", the first chosen.
#include "base/DateTime.h"
#include "shell/ModalDialog.h"

class QComboBox;
class TDateEdit;
class THerkunft;

class TFormAufnahmeDatum : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormAufnahmeDatum(QWidget* owner = nullptr);

    TDateTime Datum() const;
    void SetDatum(TDateTime value);
    // The origin of the chosen entry; nullptr for none.
    THerkunft* Herkunft() const;

    void done(int result) override;

private:
    TDateEdit* DateEdit1;
    QComboBox* cbHerkuenfte;
};
