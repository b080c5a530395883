#include "editing/EditingFrames.h"

#include "editing/SchuljahrEditFrame.h"
#include "shell/DetailFrameFactories.h"

void RegisterEditingFrames() {
    RegisterDetailFrame<TSchuljahrEditFrame>(dfkSchuljahr);
}
