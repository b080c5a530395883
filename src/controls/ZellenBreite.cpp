/*
 * Caps the text length of a grid's in-place editors. The delegate lets Qt build the standard
 * editor, finds the property shown in the cell's column and hands both to the free function, which
 * sets the limit.
 */
#include "controls/ZellenBreite.h"

#include "model/TextLaengen.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <utility>

QWidget* ZellenBreiteBegrenzen(QWidget* editor, const QMetaObject& klasse, const QString& eigenschaft) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
    // lineEdit() is null for a combo box that is not editable, so the check below skips it.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        edit = box->lineEdit();
    const int laenge = MaxTextLaenge(klasse, eigenschaft);
    if (edit && laenge > 0)
        edit->setMaxLength(laenge);
    return editor;
}

// The class is kept by reference, so the meta object must outlive the delegate.
TZellenBreitenDelegate::TZellenBreitenDelegate(const QMetaObject& klasse, QHash<int, QString> spalten, QObject* parent)
    : QStyledItemDelegate(parent), FKlasse(klasse), FSpalten(std::move(spalten)) {}

QWidget* TZellenBreitenDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto spalte = FSpalten.constFind(index.column());
    return spalte == FSpalten.constEnd() ? editor : ZellenBreiteBegrenzen(editor, FKlasse, *spalte);
}
