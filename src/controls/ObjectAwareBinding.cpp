/*
 * Ties one control to a controller and a property name, and has the control reload through SetData
 * whenever either changes. The controller knows the control through Add and Remove, while the
 * binding watches the controller's destruction, so either may go first if the control calls
 * Release. The data objects are fetched from the controller at each call and not kept here. The
 * remaining methods check property kinds, build the German error texts and keep a separate label
 * in step with the control.
 */
#include "controls/ObjectAwareBinding.h"

#include "controls/ObjectAwarenessController.h"
#include "controls/PaletteColor.h"
#include "opf/Object.h"

#include <QtWidgets/QLabel>

namespace {

const QString kUnusableKind = QStringLiteral("Die Eigenschaftsart ist nicht verwendbar.");

} // namespace

TObjectAwareBinding::TObjectAwareBinding(QWidget& control, IObjectAwareControl& self)
    : FControl(control), FSelf(self) {}

// Setting the same controller again registers the control anew and reloads it. SetData runs for
// nullptr too, so the control can react to losing its data.
void TObjectAwareBinding::SetController(TObjectAwarenessController* value) {
    if (FController) {
        FController->Remove(&FSelf);
        QObject::disconnect(FFreeNotification);
    }
    FController = value;
    if (value) {
        // A destroyed controller is only forgotten, with no Remove call on it. FControl as context
        // ends the connection together with the control.
        FFreeNotification = QObject::connect(value, &QObject::destroyed, &FControl, [this] { FController = nullptr; });
        value->Add(&FSelf);
    }
    FSelf.SetData();
}

void TObjectAwareBinding::Release() {
    if (FController) {
        FController->Remove(&FSelf);
        QObject::disconnect(FFreeNotification);
    }
    FController = nullptr;
}

void TObjectAwareBinding::SetFieldName(const QString& value) {
    FFieldName = value;
    FSelf.SetData();
}

bool TObjectAwareBinding::Bound() const {
    return FController && FController->DataObject() && !FFieldName.isEmpty();
}

TtiObject* TObjectAwareBinding::DataObject() const {
    return FController ? FController->DataObject() : nullptr;
}

TtiObject* TObjectAwareBinding::DataObjectCopy() const {
    return FController ? FController->DataObjectCopy() : nullptr;
}

// Short suits a check made inside Reading or Writing, which add the outer sentence themselves;
// Long already contains it, so wrapping it there would state it twice.
TPropertyKind TObjectAwareBinding::RequireKind(const TtiObject& object, std::initializer_list<TPropertyKind> kinds,
                                               TKindText text, bool writing) const {
    const TPropertyKind kind = PropKind(object, FFieldName);
    for (TPropertyKind k : kinds)
        if (k == kind)
            return kind;
    if (text == TKindText::Short)
        throw Exception(kUnusableKind);
    const QString outer = writing ? QStringLiteral("Es ist ein Fehler beim Setzen des Wertes der Eigenschaft %1 "
                                                   "aufgetreten. ")
                                  : QStringLiteral("Es ist ein Fehler beim Lesen des Wertes der Eigenschaft %1 "
                                                   "aufgetreten. ");
    // For the field "Name" a refused read ends in "der Eigenschaft Name aufgetreten. Die
    // Eigenschaftsart ist nicht verwendbar."
    throw Exception(outer.arg(FFieldName) + kUnusableKind);
}

QString TObjectAwareBinding::ReadingText(const QString& inner) const {
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the field name
    // or the inner message stays as it is.
    return QStringLiteral("Es ist ein Fehler beim Lesen des Wertes der Eigenschaft %1 aufgetreten. %2")
        .arg(FFieldName, inner);
}

QString TObjectAwareBinding::WritingText(const QString& inner) const {
    return QStringLiteral("Es ist ein Fehler beim Setzen des Wertes für die Eigenschaft %1 aufgetreten. %2")
        .arg(FFieldName, inner);
}

// Takes over only the buddy and the enabled state; the colour comes with SyncLabelControl. nullptr
// just forgets the label.
void TObjectAwareBinding::SetLabelControl(QLabel* value) {
    FLabelControl = value;
    if (!value)
        return;
    value->setBuddy(&FControl);
    value->setEnabled(FControl.isEnabled());
}

void TObjectAwareBinding::SyncLabelControl() {
    // The label is held by a QPointer, so this also covers one that was destroyed in the meantime.
    if (!FLabelControl)
        return;
    FLabelControl->setEnabled(FControl.isEnabled());
    ApplyLabelColor(FLabelControl.data());
}

void TObjectAwareBinding::ApplyLabelColor(QWidget* label) const {
    // Without a controller the label keeps the colour it last had.
    if (label && FController)
        SetPaletteColor(*label, QPalette::WindowText, FController->LabelColor());
}
