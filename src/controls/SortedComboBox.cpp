/*
 * Keeps combo box items in name order by two paths: SetSorted rebuilds the whole list once, and
 * AddItem then finds the place for each new item. AddItem's search relies on the order the rebuild
 * left, so with Sorted on, items must not be added past it.
 */
#include "controls/SortedComboBox.h"

#include "base/NamensOrdnung.h"

#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <vector>

TSortedComboBox::TSortedComboBox(QWidget* parent) : QComboBox(parent) {}

void TSortedComboBox::SetSorted(bool value) {
    FSorted = value;
    if (!value || count() < 2)
        return;
    struct TItem {
        QString text;
        QVariant data;
        // Computed once per item, so that the sort does not build keys again at each comparison.
        TNamensSchluessel key;
    };
    std::vector<TItem> items;
    for (int i = 0; i < count(); ++i)
        items.push_back({itemText(i), itemData(i), NamensSchluessel(itemText(i))});
    const QVariant current = currentIndex() >= 0 ? QVariant(currentIndex()) : QVariant();
    const QString currentText = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    const QVariant currentData = currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
    std::stable_sort(items.begin(), items.end(),
                     [](const TItem& a, const TItem& b) { return NamensVergleich(a.key, b.key) < 0; });
    // Clearing and refilling would otherwise report index changes, although the same item ends up
    // current.
    const bool blocked = blockSignals(true);
    clear();
    for (const TItem& item : items)
        addItem(item.text, item.data);
    // The old index means nothing after the sort, so the item is found again by text and data
    // together; equal texts may carry different data.
    if (current.isValid())
        for (int i = 0; i < count(); ++i)
            if (itemText(i) == currentText && itemData(i) == currentData) {
                setCurrentIndex(i);
                break;
            }
    blockSignals(blocked);
}

void TSortedComboBox::SetAutoCompletion(bool value) {
    FAutoCompletion = value;
    ApplyAutoCompletion();
}

void TSortedComboBox::ApplyAutoCompletion() {
    // QComboBox accepts a completer only while it is editable.
    if (!isEditable())
        return;
    if (!FAutoCompletion) {
        setCompleter(nullptr);
        return;
    }
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
}

int TSortedComboBox::AddItem(const QString& text, const QVariant& value) {
    int index = count();
    if (FSorted) {
        // After the last item that does not sort behind the new one: equal texts keep their order. The items are
        // in order already (every item came through here or through the sort), so halving finds the place.
        const TNamensSchluessel key = NamensSchluessel(text);
        // For A, B, B, C and a new B, the middle is 2 (B), so unten becomes 3; then 3 (C) sorts
        // behind and oben becomes 3. The new B goes to index 3.
        int unten = 0;
        int oben = count();
        while (unten < oben) {
            const int mitte = unten + (oben - unten) / 2;
            if (NamensVergleich(NamensSchluessel(itemText(mitte)), key) <= 0)
                unten = mitte + 1;
            else
                oben = mitte;
        }
        index = unten;
    }
    insertItem(index, text, value);
    return index;
}

int TSortedComboBox::AddObject(const QString& text, QObject* object) {
    return AddItem(text, QVariant::fromValue(object));
}

QObject* TSortedComboBox::ItemObject(int index) const {
    const QVariant data = itemData(index);
    // The stored type must be exactly QObject*, as AddObject stores it; an ordinal, an empty value
    // or an index out of range gives nullptr.
    if (data.metaType() != QMetaType::fromType<QObject*>())
        return nullptr;
    return data.value<QObject*>();
}
