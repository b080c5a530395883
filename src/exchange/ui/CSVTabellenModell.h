#pragma once
// The CSV table of the import window as a Qt model over the import's rows: one column per column of the working
// copy (the selection column "CheckBox_" first, shown as check boxes), the looks of unmapped, mapped and converted
// columns, the captions of mapped columns and the cell hints of value-mapped ones.
#include <QtCore/QAbstractTableModel>
#include <QtGui/QColor>

#include <functional>

class TCSVImport;

// How a column looks: unmapped pale yellow, mapped amber, converted (mapped to a value-mapped field) blue.
enum class TCSVSpaltenLook { Standard, Ungemappt, Gemappt, Konvertiert };
QColor CSVLookFarbe(TCSVSpaltenLook look);
QColor CSVLookTextfarbe(TCSVSpaltenLook look);

// The header image of the selection column.
enum class TCSVAuswahlStand { Alle, Keine, Einige };

class TCSVTabellenModell : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TCSVTabellenModell(TCSVImport& import, QObject* parent = nullptr);

    // Whether a CSV column stands in the window's list of unmapped columns (the header look asks it).
    std::function<bool(const QString& spalte)> InListe;

    // After the file, the mapping or the value columns changed.
    void Neu();
    QString Spalte(int section) const;
    TCSVSpaltenLook ZellLook(int section) const;
    TCSVSpaltenLook KopfLook(int section) const;
    QString Kopftext(int section) const;

    TCSVAuswahlStand AuswahlStand() const { return FStand; }
    // Counts the rows after a change: a row without a value turns "nein"; the header image follows.
    void AuswahlZaehlen();
    // The header's click: all rows "ja" unless all were, then all "nein".
    void AuswahlUmschalten();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void AuswahlGeaendert();

private:
    int WertFeld(int section) const; // the value-mapped field the column is mapped to, or -1
    TCSVImport& FImport;
    TCSVAuswahlStand FStand = TCSVAuswahlStand::Alle;
};
