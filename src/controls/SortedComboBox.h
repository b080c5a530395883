#pragma once
// TSortedComboBox: the combo box the labelled and object-aware combo boxes build on. Each item carries a text and
// an associated value in its item data (an ordinal, a model object, or nothing). With Sorted the items are kept in
// the database's order of names (NamensVergleich), so that places and persons stand as in every list the server
// sorted: AddItem inserts at the sorted place, and switching Sorted on sorts the items there are. AutoCompletion completes typed text inline from the items (editable boxes).
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>

class QObject;

class TSortedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TSortedComboBox(QWidget* parent = nullptr);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool AutoCompletion() const { return FAutoCompletion; }
    void SetAutoCompletion(bool value);

    // The index of the new item. Frames add their items through this, so that Sorted holds.
    int AddItem(const QString& text, const QVariant& value = QVariant());
    int AddObject(const QString& text, QObject* object);
    // The associated object of an item (nullptr for none or an ordinal).
    QObject* ItemObject(int index) const;

private:
    void ApplyAutoCompletion();

    bool FSorted = false;
    bool FAutoCompletion = false;
};
