/*
 * Shows the users of a list as an editable table of four columns, with one pointer in FZeilen per
 * row. Fuellen filters the list into FZeilen; data, flags and setData then look the user up by row
 * number, and a row without a user yields nothing. Edits go straight into the user object and are
 * announced by signals, while sorting reorders only the pointers, not the list behind them. The
 * users have to outlive their rows.
 */
#include "controls/BenutzerTabellenModell.h"

#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "model/Rolle.h"
#include "model/RollenListe.h"

#include <QtGui/QFont>
#include <algorithm>

TBenutzerTabellenModell::TBenutzerTabellenModell(QObject* parent) : QAbstractTableModel(parent) {}

void TBenutzerTabellenModell::Fuellen(tBenutzerListe* liste, const TBenutzerEditRechte& angemeldet,
                                      const TOID& angemeldeterBenutzer, const QString& eigenerName) {
    beginResetModel();
    FRechte = angemeldet;
    FEigenerName = eigenerName;
    FZeilen.clear();
    if (liste) {
        for (tBenutzer* benutzer : *liste) {
            const TPerObjectState state = benutzer->ObjectState();
            if (state == posDelete || state == posDeleted)
                continue;
            // The null test keeps a user without an identifier from passing as the own account
            // when no identifier was given.
            const bool eigene = !angemeldeterBenutzer.IsNull() && benutzer->OID() == angemeldeterBenutzer;
            if (BenutzerSichtbar(angemeldet, int(benutzer->RolleOID().AsInteger()), eigene))
                FZeilen << benutzer;
        }
    }
    endResetModel();
}

void TBenutzerTabellenModell::Leeren() {
    beginResetModel();
    FZeilen.clear();
    endResetModel();
}

// The row goes to the end even after a sort, and the filter of Fuellen is not applied.
int TBenutzerTabellenModell::ZeileAnhaengen(tBenutzer* benutzer) {
    const int zeile = int(FZeilen.size());
    beginInsertRows(QModelIndex(), zeile, zeile);
    FZeilen << benutzer;
    endInsertRows();
    return zeile;
}

void TBenutzerTabellenModell::ZeileEntfernen(int zeile) {
    // Also catches the -1 that ZeileVon returns for a user without a row.
    if (zeile < 0 || zeile >= FZeilen.size())
        return;
    beginRemoveRows(QModelIndex(), zeile, zeile);
    FZeilen.removeAt(zeile);
    endRemoveRows();
}

bool TBenutzerTabellenModell::PasswoerterGleich(int zeile) const {
    const tBenutzer* benutzer = Benutzer(zeile);
    return !benutzer || benutzer->Passwort() == benutzer->PasswortWdh();
}

int TBenutzerTabellenModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FZeilen.size());
}

int TBenutzerTabellenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : spAnzahl;
}

QVariant TBenutzerTabellenModell::data(const QModelIndex& index, int role) const {
    const tBenutzer* benutzer = Benutzer(index.row());
    if (!benutzer)
        return QVariant();
    // The emptiness test keeps an unnamed user from turning bold when no own name was given.
    if (role == Qt::FontRole && index.column() == spName &&
        benutzer->Name().compare(FEigenerName, Qt::CaseInsensitive) == 0 && !FEigenerName.isEmpty()) {
        QFont fett;
        fett.setBold(true);
        return fett;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case spName:
        return benutzer->Name();
    case spPasswort:
        return role == Qt::EditRole ? benutzer->Passwort() : QString(benutzer->Passwort().size(), u'*');
    case spPasswortWdh:
        return role == Qt::EditRole ? benutzer->PasswortWdh() : QString(benutzer->PasswortWdh().size(), u'*');
    case spRolle:
        return RollenText(int(benutzer->RolleOID().AsInteger()));
    }
    return QVariant();
}

QVariant TBenutzerTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // In the order of Spalte: section 3 is "Rolle", section 4 equals spAnzahl and gets nothing.
    static const char* const titel[] = {"Name", "Passwort", "Passwort (Wdh.)", "Rolle"};
    return section >= 0 && section < spAnzahl ? QString::fromUtf8(titel[section]) : QVariant();
}

Qt::ItemFlags TBenutzerTabellenModell::flags(const QModelIndex& index) const {
    const tBenutzer* benutzer = Benutzer(index.row());
    if (!benutzer)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool fest = (index.column() == spName || index.column() == spRolle) &&
                      (IstAdminKonto(benutzer->Name()) || benutzer->OID().AsInteger() == 1);
    if (!fest)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TBenutzerTabellenModell::setData(const QModelIndex& index, const QVariant& value, int role) {
    tBenutzer* benutzer = Benutzer(index.row());
    // Asking flags again keeps a fixed name or role from being changed by callers that bypass the
    // grid's editor.
    if (!benutzer || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    switch (index.column()) {
    case spName:
        if (!text.isEmpty())
            benutzer->SetName(text);
        break;
    case spPasswort:
        benutzer->SetPasswort(text);
        break;
    case spPasswortWdh:
        benutzer->SetPasswortWdh(text);
        break;
    case spRolle: {
        const int rolle = RolleFuerName(text);
        // The user gets the role object when the application's role list has it. Otherwise, as
        // when there is no such list, only the number is stored, which is what data and sort read.
        tRolle* eintrag = rolle > 0 && AppData().Rollen() ? AppData().Rollen()->Find(TOID(rolle)) : nullptr;
        benutzer->SetRolle(eintrag);
        if (!eintrag)
            benutzer->SetRolleOID(TOID(rolle));
        break;
    }
    default:
        return false;
    }
    benutzer->SetDirty(true);
    // The whole row is reported, because one cell affects others: a new name can fix the role
    // cell. The views hear of it before the receivers of BenutzerGeaendert.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), spAnzahl - 1));
    Q_EMIT BenutzerGeaendert(benutzer);
    return true;
}

void TBenutzerTabellenModell::sort(int column, Qt::SortOrder order) {
    if (column == spPasswort || column == spPasswortWdh || column < 0 || column >= spAnzahl)
        return;
    Q_EMIT layoutAboutToBeChanged();
    // Fetched after the signal above, because receivers may still create persistent indexes in
    // answer to it.
    const QModelIndexList alt = persistentIndexList();
    QList<tBenutzer*> vorher = FZeilen;
    auto text = [this, column](const tBenutzer* b) {
        return column == spName ? b->Name() : RollenText(int(b->RolleOID().AsInteger()));
    };
    // Equal rows keep their earlier order in both directions, so sorting by name and then by role
    // leaves the names in order within equal weights. Weights 1 and 3 give -2, which puts the
    // first row ahead when ascending.
    std::stable_sort(FZeilen.begin(), FZeilen.end(), [&](const tBenutzer* a, const tBenutzer* b) {
        int vergleich = 0;
        if (column == spRolle)
            vergleich = RollenGewicht(text(a)) - RollenGewicht(text(b));
        else
            vergleich = text(a).compare(text(b), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? vergleich < 0 : vergleich > 0;
    });
    // Each index follows its user from old row to pointer to new row: if A, B, C becomes C, A, B,
    // an index on row 0 moves to row 1.
    QModelIndexList neu;
    for (const QModelIndex& index : alt)
        neu << this->index(int(FZeilen.indexOf(vorher.value(index.row()))), index.column());
    changePersistentIndexList(alt, neu);
    Q_EMIT layoutChanged();
}
