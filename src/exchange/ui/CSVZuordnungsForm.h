#pragma once
// TfoCSVZuordnung: the value mapping dialog of the CSV import. The grid lists the distinct values of one CSV column,
// the list the program values the target field offers; the user drags program values onto CSV values or lets the
// automatic matchings (exact, phonetic, one value for all) fill them in. `Mapping` is the value map being edited
// (CSV value = program value); the caller takes it only when the dialog ends with "Übernehmen".
#include "base/StringList.h"
#include "exchange/CSVImport.h"

#include <QtWidgets/QDialog>

class QLabel;
class QMenu;
class QPushButton;
class TCSVWerteListe;
class TCSVZuordnungsGrid;
class TZarvHeader;

class TfoCSVZuordnung : public QDialog {
    Q_OBJECT

public:
    explicit TfoCSVZuordnung(QWidget* AOwner);

    // Fills the dialog: the offered values in their order, one grid row per distinct CSV value, the headings with
    // the CSV column's name first and the target field's name second.
    void Init(const QStringList& cVerkoWerte, const QStringList& cCSVWerte, const QString& cVerkoFeld,
              const QString& cCSVFeld);

    const TStringList& Mapping() const { return fmapping; }
    // Copies the map in and shows it in the grid.
    void SetMapping(const TStringList& value);

    // The drop handlers of the grid and the list (the drag and drop and the tests call them).
    bool AkzeptiertAblage(int zeile) const;
    void WertAblegen(int zeile, const QString& verkoWert);
    void ZelleAblegen(int quellZeile, int zielZeile, bool kopieren);
    // A filled cell dragged onto the list, or "Entfernen".
    void ZelleEntfernen(int zeile);

    void AutomZuordnen();
    void AehnlichkeitsZuordnen();
    void WertAllenZuordnen();
    void Zuruecksetzen();
    void Leeren();

private:
    void FuelleListen();
    void ZeigeMapping();
    void SpeichereZeile(int zeile);
    void GridKontextmenue(const QPoint& pos);
    void ListenKontextmenue(const QPoint& pos);

    TZarvHeader* ZarvHeader1;
    QLabel* lbZuordnung;
    TCSVZuordnungsGrid* sg;
    TCSVWerteListe* lbVerkoWerte;
    QPushButton* btReset;
    QPushButton* btLeeren;
    QPushButton* btAutoZuordnung;
    QPushButton* btOK;
    QPushButton* btCancel;
    QMenu* pmGrid;
    QMenu* pmListe;
    QAction* actAllenZuordnen;

    QStringList fVerkoWerte;
    QStringList fCSVWerte;
    TStringList fmapping;
    int fCell = -1; // the grid row of the last context click
};

// The value mapping question of the CSV import through the dialog, with the import window as the dialog's owner.
class TCSVWertZuordnungDialog : public ICSVWertZuordnung {
public:
    explicit TCSVWertZuordnungDialog(QWidget* owner) : FOwner(owner) {}
    bool WertZuordnung(int feld, const QString& csvSpalte, const QStringList& verkoWerte, const QStringList& csvWerte,
                       TStringList& mapping) override;

private:
    QWidget* FOwner;
};
