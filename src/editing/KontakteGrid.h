#pragma once
// TKontakteGrid: the contact grid "GridKontakte" of the pupil frame's page 0: the pupil's own contacts, then those
// of each of its guardians, grey, read-only and written "kind: contact". The pupil's rows are edited in place; the
// popup adds contacts of the four kinds, removes them, writes an e-mail and converts a bank account into an IBAN.
//
// Contacts belong to their persons; the grid keeps its rows' contacts as guarded pointers.
#include "editing/KontaktRegeln.h"
#include "model/Kontakt.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>
#include <vector>

class ISchuelerGridHost;
class QAction;
class QMenu;
class QStandardItemModel;
class TPerson;

class TKontakteGrid : public QTableView {
    Q_OBJECT

public:
    enum TSpalte { colKontakteBezeichnung, colKontakteBerichtsstufe, colKontakteNurIntern, colKontakteHauptkontakt,
                   colKontaktePtr };

    explicit TKontakteGrid(ISchuelerGridHost& host, QWidget* parent = nullptr);
    ~TKontakteGrid() override;

    // The rows anew: the pupil's, then each guardian's (links marked for removal included), deleted contacts left
    // out, in the sort column's order; then the host's layout.
    void FillGridKontakte();
    int Zeilen() const;
    TKontakt* ZeilenKontakt(int row) const;
    bool ZeileEigen(int row) const;
    TKontakt* FokussierterKontakt() const;
    // Sorts by the column (the same column again reverses); the report level is the default column.
    void SortiereNach(int column);

    void KontaktHinzufuegen(TKontaktArt art);
    void KontaktEntfernen();
    void EMailSchreiben();
    void BankToIBANConvert();
    void AktualisierePopup();
    void CheckRechte();
    // The editors' write-backs on the pupil's own rows.
    void BezeichnungGeaendert(int row, const QString& text);
    void BerichtsstufeGeaendert(int row, int stufe);
    void NurInternGeaendert(int row, bool wert);
    void HauptkontaktGeaendert(int row, bool wert);

    QAction* actBankKontaktHinzufuegen;
    QAction* actTelefonKontaktHinzufuegen;
    QAction* actFaxKontaktHinzufuegen;
    QAction* actEMailKontaktHinzufuegen;
    QAction* actEMailSchreiben;
    QAction* actKontaktEntfernen;
    QAction* actBankToIBANConvert;
    QMenu* pmKontakte;
    QList<QAction*> alKontakte() const;

    // The bank-details dialog (TFormIBAN) by default.
    TKontaktRegeln::TIBANDialog IBANDialog;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct TZeile {
        QPointer<TKontakt> Kontakt;
        TPerson* Person = nullptr;
        bool Eigen = false;
        QString Text;
    };
    void ZeileEinfuegen(const TZeile& zeile);
    bool Kleiner(const TZeile& a, const TZeile& b) const;

    ISchuelerGridHost& FHost;
    QStandardItemModel* ViewKontakte;
    std::vector<TZeile> FZeilen;
    int FSortColumn = colKontakteBerichtsstufe;
    bool FAbsteigend = false;
};
