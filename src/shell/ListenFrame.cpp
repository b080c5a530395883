#include "shell/ListenFrame.h"

#include "opf/Object.h"
#include "shell/DetailFrame.h"
#include "shell/ModalDialog.h"

TListenFrame::TListenFrame(QWidget* parent) : QWidget(parent) {}

TListenFrame::~TListenFrame() {
    // The lists are never changed here, so letting go of one cannot fail.
    FListe = nullptr;
}

void TListenFrame::SetContent(TtiObject* value) {
    if (value && !value->metaObject()->inherits(&ListenKlasse()))
        throw EInvalidCast();
    // The lists never report changes and are never new: the content writer only stores.
    FListe = value;
    Fuellen(FListe);
}

int TListenFrame::ShowMessageNewModified() {
    return mrYes;
}

int TListenFrame::ShowMessageModified(bool) {
    return mrYes;
}
