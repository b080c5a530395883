#pragma once
// TObjectAwareBinding: what every object-aware control shares, held by the control: its Controller (registration,
// the free notification through QObject::destroyed), its FieldName, whether it is bound, the kind test and the
// wrapping of read and write errors in the texts the user sees, and the separate label control of the controls
// that have one.
//
// A control is bound when its controller is set, the controller has a data object and FieldName is not empty.
// Only exceptions of the project's base class are wrapped; others pass unchanged.
#include "base/Exception.h"
#include "controls/ObjectAwarenessController.h"
#include "opf/PropertyAccess.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QLabel>
#include <initializer_list>

class IObjectAwareControl;
class QWidget;
class TtiObject;

// Which inner text a refused property kind gives (they differ per control and direction).
enum class TKindText {
    Short, // "Die Eigenschaftsart ist nicht verwendbar."
    Long,  // the outer text with the property name, then the short text
};

class TObjectAwareBinding {
public:
    // `control` is the widget, `self` its interface (both the same object).
    TObjectAwareBinding(QWidget& control, IObjectAwareControl& self);
    TObjectAwareBinding(const TObjectAwareBinding&) = delete;
    TObjectAwareBinding& operator=(const TObjectAwareBinding&) = delete;

    TObjectAwarenessController* Controller() const { return FController.data(); }
    // Leaves the old controller, joins the new one, then the control's SetData.
    void SetController(TObjectAwarenessController* value);
    // Leaves the controller without reloading (the control is being destroyed).
    void Release();

    const QString& FieldName() const { return FFieldName; }
    // Stores, then the control's SetData.
    void SetFieldName(const QString& value);

    bool Bound() const;
    // The controller's objects (nullptr without controller).
    TtiObject* DataObject() const;
    TtiObject* DataObjectCopy() const;

    // The property's kind on the object when it is one of `kinds`; otherwise an exception with the inner text.
    TPropertyKind RequireKind(const TtiObject& object, std::initializer_list<TPropertyKind> kinds, TKindText text,
                              bool writing) const;

    // Runs a read or a write; an exception of the base class comes out with the outer reading or writing text.
    template <class F> void Reading(F&& read) const {
        try {
            read();
        } catch (const Exception& e) {
            throw Exception(ReadingText(e.Message()));
        }
    }
    template <class F> void Writing(F&& write) const {
        try {
            write();
        } catch (const Exception& e) {
            throw Exception(WritingText(e.Message()));
        }
    }
    QString ReadingText(const QString& inner) const;
    QString WritingText(const QString& inner) const;

    // The separate label of the memo, the check box, the unlabelled combo box and the list tree: it gets the
    // control as its buddy and follows the control's enabled state.
    QLabel* LabelControl() const { return FLabelControl.data(); }
    void SetLabelControl(QLabel* value);
    // The label's enabled state from the control and, while a controller is set, its font colour LabelColor.
    void SyncLabelControl();
    // While a controller is set: the label's font colour becomes the controller's LabelColor.
    void ApplyLabelColor(QWidget* label) const;

private:
    QWidget& FControl;
    IObjectAwareControl& FSelf;
    QPointer<TObjectAwarenessController> FController;
    QMetaObject::Connection FFreeNotification;
    QString FFieldName;
    QPointer<QLabel> FLabelControl;
};
