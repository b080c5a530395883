#pragma once
// Whether the in-place mark editor of the enrolment grid is open. The main window owns the one instance and hands
// it to the editor, which sets it while it is open.
class TInEditing {
public:
    TInEditing() = default;
    bool inEditing = false;
};
