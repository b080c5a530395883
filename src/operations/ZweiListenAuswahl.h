#pragma once
// TZweiListenAuswahl: the pupil choice of the promotion and the admission wizard. Two report lists with multiple
// row selection, the source list "SrcList" and the target list "DstList", and the buttons ">" (the selected source
// entries, in source order), ">>" (all), "<" and "<<" back. A double click, Enter and the right arrow key in the
// source list move to the target, a double click, Enter and the left arrow key in the target list move back;
// entries are dragged only from one list onto the other. A click on a column header sorts that list by the column
// (VergleicheEintraege), a second click on the same column reverses the order. Each entry carries the model object
// it shows (not owned).
//
// The two wizards differ in the focus after a move and in the count labels "%d/%d Schüler" that only the
// promotion wizard shows (TFokusRegel).
#include <QtCore/QList>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class TtiObject;

// A list of the choice: answers the keys that move and accepts drops from its partner only.
class TAuswahlListe : public QTreeWidget {
    Q_OBJECT

public:
    // `nachRechts`: the right arrow key moves (the source list), else the left one.
    TAuswahlListe(bool nachRechts, QWidget* parent);
    void SetPartner(TAuswahlListe* partner) { FPartner = partner; }

Q_SIGNALS:
    // Enter, the arrow key or a drop from the partner asked for a move out of the partner (drop) or out of this
    // list (keys).
    void TastenUebertragen();
    void VomPartnerAbgelegt();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool FNachRechts;
    TAuswahlListe* FPartner = nullptr;
};

class TZweiListenAuswahl : public QWidget {
    Q_OBJECT

public:
    enum TFokusRegel {
        // Promotion: the focused entry of the list moved from stays selected; the target list takes the focus when
        // the source became empty, else gets a focused first entry when it has none; when the target became empty
        // the source takes the focus with its first entry. Count labels are shown.
        frVersetzung,
        // Admission: after ">" the target takes the focus (first entry) only when the source became empty, after
        // "<" the source only when the target became empty. No count labels.
        frAufnahme
    };

    // Captions of the source list's columns; the target list gets the first `zielSpalten` of them.
    TZweiListenAuswahl(TFokusRegel regel, const QStringList& spalten, int zielSpalten, QWidget* parent = nullptr);

    TAuswahlListe* Quelle() const { return FQuelle; }
    TAuswahlListe* Ziel() const { return FZiel; }

    void Leeren();
    // Between the two, entries added leave the buttons, counts and column widths alone; the end brings them up to
    // date once (a filling of a whole class would otherwise size the columns again after every entry).
    void FuellungBeginnen();
    void FuellungBeenden();
    // Appends an entry (caption, further columns, picture) carrying `objekt`.
    void AddQuelle(const QString& caption, const QStringList& spalten, const QIcon& bild, TtiObject* objekt);
    void AddZiel(const QString& caption, const QStringList& spalten, const QIcon& bild, TtiObject* objekt);
    // The objects of the target list, in list order.
    QList<TtiObject*> ZielObjekte() const;
    int ZielAnzahl() const;
    int QuellAnzahl() const;
    // The column titles of both lists (same index) change; each column sizes itself to its content.
    void SetSpaltenTitel(int spalte, const QString& titel);
    void SpaltenAnpassen();

    // The four moves.
    void Hinzufuegen();
    void AlleHinzufuegen();
    void Entfernen();
    void AlleEntfernen();

    // Entering the page: a non-empty source list takes the focus with its first entry selected and focused.
    void Betreten();
    // Sorts a list by the column as a header click does (reversing on the second click of the same column).
    void Sortieren(TAuswahlListe* liste, int spalte);

Q_SIGNALS:
    // The lists changed (after every move and every filling).
    void Geaendert();

private:
    struct TSortierung {
        int Spalte = -1;
        bool Absteigend = false;
    };
    QTreeWidgetItem* NeuerEintrag(const QString& caption, const QStringList& spalten, const QIcon& bild,
                                  TtiObject* objekt) const;
    // Moves the entries (in the order given) from `von` to `nach`.
    void Verschieben(TAuswahlListe* von, TAuswahlListe* nach, bool alle);
    void NachVerschieben(TAuswahlListe* von, int zielVorher);
    void Aktualisieren();
    static void ErstenFokussieren(TAuswahlListe* liste);

    TFokusRegel FRegel;
    int FFuellungen = 0;
    TAuswahlListe* FQuelle;
    TAuswahlListe* FZiel;
    QPushButton* btnHinzufuegen;
    QPushButton* btnAlleHinzufuegen;
    QPushButton* btnEntfernen;
    QPushButton* btnAlleEntfernen;
    QLabel* lblAnzahlQuelle = nullptr;
    QLabel* lblAnzahlZiel = nullptr;
    TSortierung FSortierungQ;
    TSortierung FSortierungZ;
};
