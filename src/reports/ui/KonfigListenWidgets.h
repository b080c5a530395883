#pragma once
// The saved field lists and photo configurations of TConfigHelper shown in a combo box and a check list.
#include "model/ConfigHelper.h"

#include <functional>

class QComboBox;
class QListWidget;

class TKonfigComboBox : public IKonfigComboBox {
public:
    explicit TKonfigComboBox(QComboBox* combo) : FCombo(combo) {}
    void Clear() override;
    void AddItem(const QString& text) override;

private:
    QComboBox* FCombo;
};

// The items are checkable QListWidget items; moving one keeps its check mark.
class TFeldCheckListBox : public IFeldCheckListBox {
public:
    explicit TFeldCheckListBox(QListWidget* list) : FList(list) {}
    int Count() const override;
    QString ItemText(int index) const override;
    bool Checked(int index) const override;
    void SetChecked(int index, bool checked) override;
    void MoveItem(int from, int to) override;

    // A new unchecked, checkable item at the end.
    static void AddItem(QListWidget* list, const QString& text, bool checked = false);
    // The texts of the items, respectively of the checked ones, in list order.
    static QStringList Texte(const QListWidget* list);
    static QStringList Markierte(const QListWidget* list);

private:
    QListWidget* FList;
};

class IRechteProvider;
class IUserInteraction;
class tConfig;

// Saving and deleting a named list of the settings (the field lists "FldList" and the photo configurations
// "FotoFilename") with the questions both dialogs ask. The dialog refills its combo through `Fuellen` and writes
// the list itself through `Schreiben`.
class TKonfigListenPflege {
public:
    TKonfigListenPflege(tConfig& store, IUserInteraction& ui, const IRechteProvider* rechte, QString listKey)
        : FStore(store), FUi(ui), FRechte(rechte), FListKey(std::move(listKey)) {}

    // The combo filled anew with `auswahl` selected (the first entry when empty); changes are ignored meanwhile.
    std::function<void(const QString& auswahl)> Fuellen;
    std::function<void(const QString&)> Schreiben; // writes the list of that name

    // The combo's entry for a list not saved yet.
    static QString Neu() { return QStringLiteral("- Neu -"); }
    bool DarfSchreiben() const; // right 3

    // Overwrites the list the combo shows after the question, or asks for the name of a new one and saves it
    // there; false when nothing was written.
    bool Speichern(QComboBox* combo);
    // After the question: the name and its list gone, the combo filled anew on "- Neu -".
    bool Loeschen(QComboBox* combo);

private:
    void Verweigert(const QString& name);

    tConfig& FStore;
    IUserInteraction& FUi;
    const IRechteProvider* FRechte;
    QString FListKey;
};
