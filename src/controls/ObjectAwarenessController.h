#pragma once
// TObjectAwarenessController: binds the object-aware controls of a frame or dialog to one model object. Each
// control names in its FieldName a published property of that object (opf/PropertyAccess.h); assigning the object
// to DataObject fills every registered control from it, and each control writes its value back by the property's
// name at its own moment (edits on exit and Enter, combo boxes on the user's change, the check box on click). A
// second object, DataObjectCopy, is a comparison copy: the text and integer edits mark values that differ from it.
// LabelColor colours the labels of the bound controls at the next SetData.
//
// The controller is a QObject of its frame. It holds its controls in the order they registered, a control added
// twice twice; it owns neither them nor the two objects. A control learns of the controller's end through
// QObject::destroyed and forgets it; a control that goes first unregisters itself. An object that goes while it is
// bound reads as none.
#include "opf/Object.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <vector>

class TObjectAwarenessController;

// Implemented by every object-aware control; its operations in this order.
class IObjectAwareControl {
public:
    virtual ~IObjectAwareControl() = default;
    // The writer of the control's Controller: unregisters from the old one, registers with the new one, SetData.
    virtual void SetController(TObjectAwarenessController* value) = 0;
    virtual TObjectAwarenessController* GetController() const = 0;
    // Loads the bound property of the controller's data object into the control.
    virtual void SetData() = 0;
    // Compares with the same property of the comparison copy and marks a difference.
    virtual void SetDataCopy() = 0;
};

class TObjectAwarenessController : public QObject {
    Q_OBJECT

public:
    explicit TObjectAwarenessController(QObject* owner = nullptr);
    ~TObjectAwarenessController() override;

    void Add(IObjectAwareControl* value);
    // The first registration of the control.
    void Remove(IObjectAwareControl* value);
    const std::vector<IObjectAwareControl*>& Controls() const { return FControls; }

    // SetData, then SetDataCopy, of every registered control, first registered first.
    void SetData();
    void SetDataCopy();

    TtiObject* DataObject() const { return FDataObject.data(); }
    // Stores the object, then SetData; nullptr unbinds every control.
    void SetDataObject(TtiObject* value);
    TtiObject* DataObjectCopy() const { return FDataObjectCopy.data(); }
    // Stores the copy, then SetDataCopy (not SetData).
    void SetDataObjectCopy(TtiObject* value);
    // Black until set; takes effect at the next SetData.
    QColor LabelColor() const { return FLabelColor; }
    void SetLabelColor(const QColor& value) { FLabelColor = value; }

private:
    std::vector<IObjectAwareControl*> FControls;
    QPointer<TtiObject> FDataObject;
    QPointer<TtiObject> FDataObjectCopy;
    QColor FLabelColor = Qt::black;
};
