#pragma once
// TBLZToIBANFrame ("Bankdaten"): lists the bank contacts of all persons and rewrites old bank details (account
// number and bank code in free text) as IBANs, row by row with the row's button "IBAN" or all at once. The list is
// the tool's qryBankdaten, open while the tab is shown; each conversion is one guarded update of its own.
#include <QtWidgets/QWidget>

class IUserInteraction;
class QLabel;
class QPushButton;
class QTableView;
class TToolDatenModul;

class TBLZToIBANFrame : public QWidget {
    Q_OBJECT

public:
    // The view's columns: the shown ones first, then the hidden ones.
    enum TSpalte {
        colNachname,
        colRufname,
        colAdresse,
        colIsIBAN,
        colKonvertieren,
        colPersonId,
        colId,
        colUpdateCount,
        colArt,
        colBerichtsStufe,
        colNurIntern,
        colAnzahl
    };

    TBLZToIBANFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent = nullptr);
    ~TBLZToIBANFrame() override;

    // The button "IBAN" of the row the view shows at `zeile`: its conversion with the dialog, then the list read
    // again.
    void viewBDConvertPropertiesButtonClick(int zeile);
    void btnFilterKorrekteIBANsClick();
    void btnKonvertierenAlleClick();
    // Reads qryBankdaten again, keeping the current row's position where it can.
    void Aktualisieren();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TModel;
    class TFilter;
    class TButtonDelegate;
    void ZeigePosition();
    void Melde(const std::exception& e);

    TToolDatenModul& FDaten;
    IUserInteraction& FUser;
    TModel* FModel;
    TFilter* FFilter;
    QTableView* gridBD;
    QLabel* lblPosition;
    QPushButton* btnFilterKorrekteIBANs;
    QPushButton* btnKonvertierenAlle;
};
