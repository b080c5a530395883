#pragma once
// The two-column grid and the value list of the CSV mapping, with their drag and drop: the CSV import window maps
// CSV columns onto target fields with them, the value mapping dialog program values onto CSV values. Both grids
// work alike: column 1 holds what was assigned; a left press on a filled cell of column 1 starts a drag at once,
// which copies while Ctrl is held; a drop lands on an empty cell of column 1; a drag near the top or bottom edge
// scrolls by one line. The widgets only carry the drags; what a drop means, the window decides in its handlers.
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>

#include <functional>

// Where a drag started.
enum class TCSVZiehQuelle { Liste, Grid };

class TCSVZuordnungsGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TCSVZuordnungsGrid(QWidget* parent = nullptr);

    // Whether row `zeile` takes a drop: column 1 is empty (the window may refuse further rows).
    std::function<bool(int zeile)> AkzeptiertAblage;
    // A drop onto row `zeile`: from the list (`quellZeile` -1) or from another grid row; `kopieren` while Ctrl.
    std::function<void(int zeile, TCSVZiehQuelle quelle, int quellZeile, bool kopieren)> Abgelegt;

    QString Zelle(int zeile) const;
    void SetZelle(int zeile, const QString& text);
    // The row a drag of this grid started at, or -1.
    int GezogeneZeile() const { return FGezogen; }

    static const QString cMimeListe;
    static const QString cMimeZelle;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int ZielZeile(const QPoint& pos, const QMimeData* mime) const;
    int FGezogen = -1;
};

class TCSVWerteListe : public QListWidget {
    Q_OBJECT

public:
    explicit TCSVWerteListe(QWidget* parent = nullptr);

    // The grid whose cells may be dropped here, and what that drop means (the source row).
    void SetGrid(TCSVZuordnungsGrid* grid) { FGrid = grid; }
    std::function<void(int quellZeile)> ZelleAbgelegt;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool NimmtAn(const QDropEvent* event) const;
    TCSVZuordnungsGrid* FGrid = nullptr;
    QPoint FDruckPunkt;
};

// Whether the drag copies: Ctrl held at the moment of the drop.
bool CSVZiehenKopiert(const QDropEvent* event);

class QPushButton;
// A button of the CSV windows that Enter does not press unless it is the default.
QPushButton* CSVKnopf(QWidget* parent, const char* name, const QString& text);
