#include "controls/DatumTasten.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateTimeEdit>

namespace {

class TDatumTastenFilter : public QObject {
public:
    explicit TDatumTastenFilter(QDateTimeEdit& edit) : QObject(&edit), FEdit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &FEdit)
            return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            FZifferIn = -1;
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // The digit before this key filled its section when the box is in another section now.
        const bool weiter = FZifferIn >= 0 && FEdit.currentSectionIndex() != FZifferIn;
        FZifferIn = -1;
        if (text.size() != 1 || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            return false;
        const QChar c = text.front();
        if (c.isDigit()) {
            FZifferIn = FEdit.currentSectionIndex();
            return false;
        }
        return weiter && QStringLiteral(".,/- ").contains(c);
    }

private:
    QDateTimeEdit& FEdit;
    int FZifferIn = -1; // the section a digit was typed into, until the next key
};

} // namespace

void DatumTastenWieGetippt(QDateTimeEdit& edit) {
    edit.installEventFilter(new TDatumTastenFilter(edit));
}
