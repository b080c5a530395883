#pragma once
// TFilterForm: edits the four clauses, the conjunction and the leavers flag of a record filter over the columns of
// the report view. The main window opens it on the application filter, the stored-filter manager on its own one.
// The dialog is made per use; the filter changes only after "Ok".
#include "model/FilterTypes.h"
#include "shell/ModalDialog.h"

#include <memory>

class IFilterKatalog;
class IUserInteraction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TFilter;
class TReportDatenModul;
class TSortedComboBox;

class TFilterForm : public TModalDialog {
    Q_OBJECT

public:
    // Over the program's report module and the application data's catalogues, with message boxes.
    explicit TFilterForm(QWidget* owner = nullptr);
    // Over `modul`; catalogue values from `katalog`, messages to `ui` (both outlive the dialog).
    TFilterForm(QWidget* owner, TReportDatenModul& modul, const IFilterKatalog& katalog, IUserInteraction& ui);
    ~TFilterForm() override;

    // Fills the dialog from the filter, shows it and writes it back into the filter after "Ok"; the modal result.
    int ShowModal(TFilter& filter);

    // The two halves of ShowModal.
    void Fuellen(const TFilter& filter);
    void Zurueckschreiben(TFilter& filter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TZeile {
        TSortedComboBox* Feld = nullptr;
        TSortedComboBox* Operation = nullptr;
        TSortedComboBox* Operand = nullptr;
        TFilterFeldTyp Typ = fftUnbekannt;
    };

    void Aufbauen();
    void FeldGewaehlt(int zeile);
    void OperationGewaehlt(int zeile);
    // The typed content of the row fits its field, else the message, the text selected and the focus back.
    bool InhaltPruefen(int zeile);
    void OkGeklickt();
    void AllesLoeschen();
    void InhaltLeeren(int zeile);
    // The name of the attribute whose column the field is, empty for any other field.
    QString AttributName(const QString& feld) const;

    TReportDatenModul& FModul;
    std::unique_ptr<IFilterKatalog> FEigenerKatalog;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    const IFilterKatalog* FKatalog;
    IUserInteraction* FUi;
    TZeile FZeilen[4];
    QRadioButton* rbUnd;
    QRadioButton* rbOder;
    QCheckBox* cbAbgaenger;
    QPushButton* btnAllesLoeschen;
    QPushButton* btnOk;
    bool FPruefungLaeuft = false;
};
