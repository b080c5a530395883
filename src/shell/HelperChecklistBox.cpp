/*
 * Reorders check lists in place: a move swaps text and check mark between neighbouring rows and
 * lets the current row follow, while sorting takes the checked items out and inserts fresh ones at
 * the top.
 */
#include "shell/HelperChecklistBox.h"

#include <QtWidgets/QListWidget>

namespace {

QListWidgetItem* CheckedItem(const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    return item;
}

} // namespace

void tHelperChecklistBox::Tausche(QListWidget* listBox, int from, int to) {
    QListWidgetItem* a = listBox->item(from);
    QListWidgetItem* b = listBox->item(to);
    // A row outside the list gives a null item; then nothing is changed.
    if (!a || !b)
        return;
    const QString text = a->text();
    const Qt::CheckState state = a->checkState();
    a->setText(b->text());
    a->setCheckState(b->checkState());
    b->setText(text);
    b->setCheckState(state);
}

void tHelperChecklistBox::MoveUp(QListWidget* listBox) {
    const int row = listBox->currentRow();
    if (row <= 0)
        return;
    Tausche(listBox, row, row - 1);
    listBox->setCurrentRow(row - 1);
}

void tHelperChecklistBox::MoveDown(QListWidget* listBox) {
    const int row = listBox->currentRow();
    if (row < 0 || row >= listBox->count() - 1)
        return;
    Tausche(listBox, row, row + 1);
    listBox->setCurrentRow(row + 1);
}

void tHelperChecklistBox::SortCheckListbox(QListWidget* listBox, const QStringList& fields) {
    listBox->setUpdatesEnabled(false);
    // Runs backwards, because taking out row i shifts only the rows below it, which have been
    // visited. takeItem hands over ownership, hence the delete.
    for (int i = listBox->count() - 1; i >= 0; --i) {
        if (listBox->item(i)->checkState() == Qt::Checked)
            delete listBox->takeItem(i);
    }
    for (int i = 0; i < fields.size(); ++i)
        listBox->insertItem(i, CheckedItem(fields.at(i)));
    listBox->setUpdatesEnabled(true);
}

void tHelperChecklistBox::SortCheckListBox(QListWidget* listBox) {
    // The texts are collected before the sort deletes their items: A, B (checked), C, D (checked)
    // becomes B, D, A, C.
    QStringList checked;
    for (int i = 0; i < listBox->count(); ++i) {
        if (listBox->item(i)->checkState() == Qt::Checked)
            checked.append(listBox->item(i)->text());
    }
    SortCheckListbox(listBox, checked);
}
