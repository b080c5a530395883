#pragma once
// An in-place text editor of a grid takes no more than the column of the property it writes holds (TextLaengen.h):
// a line edit, or the edit of an editable combo box. Other editors and properties without a known width are left
// as they are. Returns the editor.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QStyledItemDelegate>

class QWidget;
struct QMetaObject;

QWidget* ZellenBreiteBegrenzen(QWidget* editor, const QMetaObject& klasse, const QString& eigenschaft);

// The plain editors of a grid whose columns show properties of one class, each limited to its property's width.
class TZellenBreitenDelegate : public QStyledItemDelegate {
public:
    // spalten: the grid's column and the property it shows.
    TZellenBreitenDelegate(const QMetaObject& klasse, QHash<int, QString> spalten, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QMetaObject& FKlasse;
    QHash<int, QString> FSpalten;
};
