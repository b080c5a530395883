/*
 * Adapts a combo box and a checkable list widget for handling field lists, and lets the user save
 * or delete such lists by name. Speichern and Loeschen take the name from the combo box, check the
 * write permission, ask the user and only then change the store. Both return false when they stop
 * before changing anything.
 */
#include "reports/ui/KonfigListenWidgets.h"

#include "base/UserInteraction.h"
#include "model/Config.h"
#include "model/RechteProvider.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

void TKonfigComboBox::Clear() {
    FCombo->clear();
}

void TKonfigComboBox::AddItem(const QString& text) {
    FCombo->addItem(text);
}

int TFeldCheckListBox::Count() const {
    return FList->count();
}

QString TFeldCheckListBox::ItemText(int index) const {
    return FList->item(index)->text();
}

bool TFeldCheckListBox::Checked(int index) const {
    return FList->item(index)->checkState() == Qt::Checked;
}

void TFeldCheckListBox::SetChecked(int index, bool checked) {
    FList->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// `to` is the final position, counted after the item has been taken out. Moving 1 to 3 in A B C D
// leaves A C D, and inserting at 3 gives A C D B. Taking an item out keeps its text and check
// mark.
void TFeldCheckListBox::MoveItem(int from, int to) {
    if (from == to)
        return;
    QListWidgetItem* item = FList->takeItem(from);
    FList->insertItem(to, item);
}

void TFeldCheckListBox::AddItem(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is also what makes the check box appear; an item without one is drawn as
    // plain text.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TFeldCheckListBox::Texte(const QListWidget* list) {
    QStringList texte;
    for (int i = 0; i < list->count(); ++i)
        texte << list->item(i)->text();
    return texte;
}

QStringList TFeldCheckListBox::Markierte(const QListWidget* list) {
    QStringList texte;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            texte << list->item(i)->text();
    }
    return texte;
}

bool TKonfigListenPflege::DarfSchreiben() const {
    // Without a rights object nobody may write.
    return FRechte && FRechte->HatRecht(3);
}

void TKonfigListenPflege::Verweigert(const QString& name) {
    FUi.Warn(QStringLiteral("Feldliste überschreiben?"),
             QStringLiteral("Sie haben keine Berechtigung die\r\nFeldliste \"%1\" zu überschreiben.").arg(name));
}

bool TKonfigListenPflege::Speichern(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text != Neu()) {
        if (!DarfSchreiben()) {
            Verweigert(text);
            return false;
        }
        if (FUi.Ask(QStringLiteral("Feldliste \"%1\" speichern?").arg(text), QStringLiteral("Feldliste überschreiben?"),
                    TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                    TUserMessageKind::Information) != TUserAnswer::Yes)
            return false;
        Schreiben(text);
        return true;
    }
    QString name;
    if (!FUi.AskText(QStringLiteral("Neue Feldliste"), QStringLiteral("Name"), name) || name.isEmpty())
        return false;
    // The permission is needed only for a name the combo box already contains; a new name may be
    // saved without it.
    if (combo->findText(name) >= 0 && !DarfSchreiben()) {
        Verweigert(name);
        return false;
    }
    TConfigHelper(FStore).FeldList_Speichern(name, FListKey);
    Fuellen(name);
    Schreiben(name);
    return true;
}

bool TKonfigListenPflege::Loeschen(QComboBox* combo) {
    const QString name = combo->currentText();
    if (!DarfSchreiben())
        return false;
    if (FUi.Ask(QStringLiteral("Feldliste \"%1\" löschen?").arg(name),
                QStringLiteral("Sind sie sicher, dass sie die Feldliste endgültig löschen möchten?"),
                TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Warning) != TUserAnswer::Yes)
        return false;
    // A list leaves two traces in the store, its name under FListKey and an entry under a key of
    // its own. With the key "Felder" and the name "Klasse" the second is "Felder_Klasse".
    TConfigHelper(FStore).FeldList_Loeschen(name, FListKey);
    FStore.Delete(FListKey + QLatin1Char('_') + name);
    Fuellen(QString());
    return true;
}
