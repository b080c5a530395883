#pragma once
// TBenutzerTabellenModell: the program users of a user list as rows of the accounts editor's grid, with the
// columns "Name", "Passwort", "Passwort (Wdh.)" and "Rolle". Passwords are shown as one "*" per character and
// never as text; the built-in account (identifier 1, or named "Admin" in any case) keeps its name and role. A value
// written into a cell goes into the user at once and marks him changed. The model does not own the users; the list
// does.
#include "model/BenutzerEditRegeln.h"
#include "opf/Oid.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>

class tBenutzer;
class tBenutzerListe;

class TBenutzerTabellenModell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte { spName, spPasswort, spPasswortWdh, spRolle, spAnzahl };

    explicit TBenutzerTabellenModell(QObject* parent = nullptr);

    // The rows: the users of `liste` in list order that are not marked for deletion and that `angemeldet` may see;
    // `angemeldeterBenutzer` names the own row, `eigenerName` the name drawn bold.
    void Fuellen(tBenutzerListe* liste, const TBenutzerEditRechte& angemeldet, const TOID& angemeldeterBenutzer,
                 const QString& eigenerName);
    void Leeren();
    // Appends the row of a user added to the list; its row number.
    int ZeileAnhaengen(tBenutzer* benutzer);
    void ZeileEntfernen(int zeile);

    tBenutzer* Benutzer(int zeile) const { return FZeilen.value(zeile); }
    int ZeileVon(const tBenutzer* benutzer) const { return FZeilen.indexOf(const_cast<tBenutzer*>(benutzer)); }
    bool IstSichtbar(const tBenutzer* benutzer) const { return ZeileVon(benutzer) >= 0; }
    const TBenutzerEditRechte& Rechte() const { return FRechte; }
    // The row's two passwords are equal (true for no row).
    bool PasswoerterGleich(int zeile) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // "Rolle" by the roles' weights, the other columns by text without regard to case; the passwords not at all.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // A cell of this user was written.
    void BenutzerGeaendert(tBenutzer* benutzer);

private:
    QList<tBenutzer*> FZeilen;
    TBenutzerEditRechte FRechte;
    QString FEigenerName;
};
