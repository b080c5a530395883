#pragma once
// TCSVSchuelerSelectForm: the non-modal list of the problems a CSV import run found, one row per message, sorted by
// the pupil's name unless the user chooses otherwise. At most one window exists; the class operations show, hide
// and destroy it. "Gehe zu" and a double click hand the focused message to the import window.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeView>

#include <functional>
#include <vector>

class QPushButton;
class TCSVSchueler;
class TCSVSchuelerListe;
class TZarvHeader;

using TOnSelectCSVSchueler = std::function<void(const TCSVSchueler*)>;

// The messages of a list as rows. The model reads the list it is bound to; it must be unbound (Binden(nullptr))
// before the list changes. Sorting is stable: messages that compare equal keep their list order and all show.
class TCSVMeldungenModell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TSpalte { cSpalteBild, cSpalteName, cSpalteArt, cSpalteMeldung, cSpaltenAnzahl };

    explicit TCSVMeldungenModell(QObject* parent = nullptr);
    void Binden(const TCSVSchuelerListe* liste);
    const TCSVSchuelerListe* Liste() const { return FListe; }

    // -1: list order.
    int SortSpalte() const { return FSortSpalte; }
    Qt::SortOrder SortRichtung() const { return FRichtung; }
    void Sortieren(int spalte, Qt::SortOrder richtung);
    const TCSVSchueler* Meldung(int zeile) const;
    // The first row (in the shown order) whose surname followed by the first name starts like `text` (ignoring
    // case, over the shorter of the two), or -1.
    int Suche(const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void Ordnen();
    const TCSVSchuelerListe* FListe = nullptr;
    std::vector<int> FReihenfolge;
    int FSortSpalte = cSpalteName;
    Qt::SortOrder FRichtung = Qt::AscendingOrder;
};

class TCSVMeldungenBaum : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;
    void keyboardSearch(const QString& search) override;

private:
    QString FSuchtext;
    qint64 FLetzteTaste = 0;
};

class TCSVSchuelerSelectForm : public QDialog {
    Q_OBJECT

public:
    static void MyDoShow(QWidget* AOwner, const TCSVSchuelerListe* ACSVSchuelerenListe,
                         TOnSelectCSVSchueler cOnSelectCSVSchueler);
    static void MyDoClose();
    static void DoRelease();
    // Unbinds the list while a run empties and refills it; MyDoShow binds it again.
    static void Loesen();
    // Binds the list again when the window exists, shown or not.
    static void NeuBinden(const TCSVSchuelerListe* liste);
    // The one window, or nullptr.
    static TCSVSchuelerSelectForm* Instance();

    TCSVMeldungenModell& Modell() { return *FModell; }
    // "Gehe zu": the focused message to the selection event.
    void GeheZu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TCSVSchuelerSelectForm(QWidget* AOwner, const TCSVSchuelerListe* liste);
    void ZeigeAnzahl();
    void Kopfklick(int section);

    TZarvHeader* ZarvHeader1;
    TCSVMeldungenBaum* vst;
    TCSVMeldungenModell* FModell;
    QPushButton* btGeheZu;
    QPushButton* btAbbrechen;
    TOnSelectCSVSchueler FOnSelect;
    static QPointer<TCSVSchuelerSelectForm> FInstance;
};
