/*
 * Keeps a list of registered controls and a data object with its copy; storing either one notifies
 * the controls in the order they were added.
 */
#include "controls/ObjectAwarenessController.h"

#include "opf/Object.h"

#include <algorithm>

TObjectAwarenessController::TObjectAwarenessController(QObject* owner) : QObject(owner) {}

TObjectAwarenessController::~TObjectAwarenessController() = default;

// A control added twice is kept twice and notified twice.
void TObjectAwarenessController::Add(IObjectAwareControl* value) {
    FControls.push_back(value);
}

// Takes out the first match only; an unregistered control is ignored.
void TObjectAwarenessController::Remove(IObjectAwareControl* value) {
    const auto found = std::find(FControls.begin(), FControls.end(), value);
    if (found != FControls.end())
        FControls.erase(found);
}

void TObjectAwarenessController::SetData() {
    // By index: a control's SetData may make it leave the list.
    for (std::size_t i = 0; i < FControls.size(); ++i)
        FControls[i]->SetData();
}

void TObjectAwarenessController::SetDataCopy() {
    for (std::size_t i = 0; i < FControls.size(); ++i)
        FControls[i]->SetDataCopy();
}

// Stored before the controls are notified, and without comparing, so passing the same object again
// notifies them again.
void TObjectAwarenessController::SetDataObject(TtiObject* value) {
    FDataObject = value;
    SetData();
}

void TObjectAwarenessController::SetDataObjectCopy(TtiObject* value) {
    FDataObjectCopy = value;
    SetDataCopy();
}
