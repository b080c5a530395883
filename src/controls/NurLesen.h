#pragma once
// A control that only shows its data: a text editor is read-only (its text stays selectable and copyable), a choice
// or check box keeps its focus and its text but takes no change by mouse, wheel or key, and an object-aware list
// opens no in-place editor. Unlike a disabled control it stays so when it is bound to new data and enables itself
// again.
class QWidget;

void NurLesenSetzen(QWidget& control);
bool IstNurLesen(const QWidget& control);
