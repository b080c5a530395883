/*
 * Presents the import's working table to a view without keeping a copy: cell texts, column names,
 * mappings and selection marks are read from FImport on each request. The only state held here is
 * FStand, the summary of the selection column shown in its header. Changes made outside the model
 * therefore need a call to Neu, and changes to the selection a call to AuswahlZaehlen. Cells and
 * headers choose their looks by separate rules, and two shared functions turn a look into colours.
 */
#include "exchange/ui/CSVTabellenModell.h"

#include "exchange/CSVConst.h"
#include "exchange/CSVImport.h"
#include "shell/ResDataModule.h"

#include <QtGui/QIcon>

QColor CSVLookFarbe(TCSVSpaltenLook look) {
    switch (look) {
    case TCSVSpaltenLook::Ungemappt:
        return {255, 255, 225};
    case TCSVSpaltenLook::Gemappt:
        return {254, 213, 71};
    case TCSVSpaltenLook::Konvertiert:
        return {49, 106, 197};
    case TCSVSpaltenLook::Standard:
        break;
    }
    // Standard ends here with an invalid colour, which data() turns into an empty value so that
    // the view uses its own palette.
    return {};
}

// Chosen to match CSVLookFarbe: black on the two light backgrounds, white on the blue. A new look
// needs an entry in both functions.
QColor CSVLookTextfarbe(TCSVSpaltenLook look) {
    switch (look) {
    case TCSVSpaltenLook::Ungemappt:
    case TCSVSpaltenLook::Gemappt:
        return Qt::black;
    case TCSVSpaltenLook::Konvertiert:
        return Qt::white;
    case TCSVSpaltenLook::Standard:
        break;
    }
    return {};
}

// Holds a reference, so the import must outlive the model.
TCSVTabellenModell::TCSVTabellenModell(TCSVImport& import, QObject* parent)
    : QAbstractTableModel(parent), FImport(import) {}

// The reset encloses no work because the data lives in the import; it only makes the views ask for
// columns and rows again. FStand is not recounted here.
void TCSVTabellenModell::Neu() {
    beginResetModel();
    endResetModel();
}

// An index out of range gives an empty name instead of failing.
QString TCSVTabellenModell::Spalte(int section) const {
    return FImport.TabellenSpalten().value(section);
}

// Two conditions must hold: the column is mapped, and its field has a calculated field belonging
// to it. A plainly mapped column gives -1, just like an unmapped one.
int TCSVTabellenModell::WertFeld(int section) const {
    const int feld = FImport.ZielfeldZuCSVSpalte(Spalte(section));
    return feld >= 0 && !BerechnetesFeld(feld).isEmpty() ? feld : -1;
}

// The selection column and the calculated columns are sorted out first, so they stay uncoloured
// whatever the mapping says. Of the rest, no target field means unmapped, a field with a
// calculated field means converted, and any other field means mapped.
TCSVSpaltenLook TCSVTabellenModell::ZellLook(int section) const {
    const QString name = Spalte(section);
    if (section == 0 || CSVBerechneteFelder().contains(name))
        return TCSVSpaltenLook::Standard;
    const int feld = FImport.ZielfeldZuCSVSpalte(name);
    if (feld < 0)
        return TCSVSpaltenLook::Ungemappt;
    return BerechnetesFeld(feld).isEmpty() ? TCSVSpaltenLook::Gemappt : TCSVSpaltenLook::Konvertiert;
}

// Unlike ZellLook this asks the window's list instead of the mapping, so header and cells of one
// column can differ. Without an InListe callback every column that is not converted looks mapped.
// Standard is never returned, so headerData needs no check for an invalid colour.
TCSVSpaltenLook TCSVTabellenModell::KopfLook(int section) const {
    if (WertFeld(section) >= 0)
        return TCSVSpaltenLook::Konvertiert;
    if (!InListe || !InListe(Spalte(section)))
        return TCSVSpaltenLook::Gemappt;
    return TCSVSpaltenLook::Ungemappt;
}

// A column "Ort" mapped to a field named "Wohnort" gives two lines, "Ort" above "Wohnort".
// Unmapped and calculated columns show just their name, and the selection column has a picture
// instead of text.
QString TCSVTabellenModell::Kopftext(int section) const {
    if (section == 0)
        return QString();
    const QString name = Spalte(section);
    const int feld = CSVBerechneteFelder().contains(name) ? -1 : FImport.ZielfeldZuCSVSpalte(name);
    return feld < 0 ? name : name + QLatin1Char('\n') + CSVZielfelder().at(feld).Name;
}

// Rows with an empty selection cell are written first and then counted, so that each row has a
// definite state. Listeners of AuswahlGeaendert are told even if the count is the same as before.
void TCSVTabellenModell::AuswahlZaehlen() {
    int ja = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (FImport.ZellText(r, CSVAuswahlSpalte).isEmpty())
            FImport.SetAusgewaehlt(r, false);
        if (FImport.IstAusgewaehlt(r))
            ++ja;
    }
    // Zero is tested first, so an empty table counts as Keine although 0 also equals its row
    // count. Of 5 rows, 5 chosen give Alle and 2 give Einige.
    FStand = ja == 0 ? TCSVAuswahlStand::Keine : ja == rowCount() ? TCSVAuswahlStand::Alle : TCSVAuswahlStand::Einige;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
    Q_EMIT AuswahlGeaendert();
}

void TCSVTabellenModell::AuswahlUmschalten() {
    // A partly chosen table becomes fully chosen first; only the next click clears it.
    const bool ja = FStand != TCSVAuswahlStand::Alle;
    for (int r = 0; r < rowCount(); ++r)
        FImport.SetAusgewaehlt(r, ja);
    FStand = ja ? TCSVAuswahlStand::Alle : TCSVAuswahlStand::Keine;
    // One signal covers the whole column. An empty table has no valid last index, so nothing is
    // sent for it.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
    Q_EMIT AuswahlGeaendert();
}

int TCSVTabellenModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FImport.RecordCount();
}

int TCSVTabellenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FImport.TabellenSpalten().size());
}

QVariant TCSVTabellenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int c = index.column();
    // The selection column delivers only its check state; returning its text as well would print
    // the stored word beside the box.
    if (c == 0) {
        if (role == Qt::CheckStateRole)
            return FImport.IstAusgewaehlt(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const QString spalte = Spalte(c);
    switch (role) {
    case Qt::DisplayRole:
        return FImport.ZellText(index.row(), spalte);
    case Qt::BackgroundRole: {
        const QColor farbe = CSVLookFarbe(ZellLook(c));
        return farbe.isValid() ? QVariant(farbe) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor farbe = CSVLookTextfarbe(ZellLook(c));
        return farbe.isValid() ? QVariant(farbe) : QVariant();
    }
    case Qt::ToolTipRole: {
        // The CSV value and the program value the field's map gives for it.
        const int feld = WertFeld(c);
        if (feld < 0)
            return {};
        const QString wert = FImport.ZellText(index.row(), spalte);
        // An empty cell is looked up under the placeholder name that stands for it in the map.
        const QString name = wert.isEmpty() ? CSVLeeresFeld : wert;
        const TStringList& map = FImport.WertZuordnung(feld);
        // The first entry whose name matches, ignoring case, wins: the cell "m" with the entry
        // "M=x" gives the hint "m [x]". A value without an entry has no hint.
        for (int i = 0; i < map.Count(); ++i)
            if (map.Names(i).compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 [%2]").arg(wert, map.ValueFromIndex(i));
        return {};
    }
    default:
        return {};
    }
}

// Accepts only check marks in the first column; other edits are refused with false. The recount at
// the end keeps the header picture and the listeners in step with the single row.
bool TCSVTabellenModell::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    FImport.SetAusgewaehlt(index.row(), value.toInt() == Qt::Checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    AuswahlZaehlen();
    return true;
}

Qt::ItemFlags TCSVTabellenModell::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The checkable flag lets a click on the box reach setData. No column is editable as text.
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TCSVTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers count from 1, while the model's rows count from 0.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Kopftext(section);
    case Qt::DecorationRole:
        if (section != 0)
            return {};
        return TResDataModule::ilGridColumnsChecking().value(FStand == TCSVAuswahlStand::Alle
                                                                 ? TResDataModule::cImgGesetzt
                                                             : FStand == TCSVAuswahlStand::Keine
                                                                 ? TResDataModule::cImgKeinerGesetzt
                                                                 : TResDataModule::cImgEinigeGesetzt);
    case Qt::BackgroundRole:
        return section == 0 ? QVariant() : QVariant(CSVLookFarbe(KopfLook(section)));
    case Qt::ForegroundRole:
        return section == 0 ? QVariant() : QVariant(CSVLookTextfarbe(KopfLook(section)));
    default:
        return {};
    }
}
