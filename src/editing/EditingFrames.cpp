/*
 * Ties each dfk key listed here to the frame class registered for it, so a further editing frame
 * for the main window needs its include and its own line here.
 */
#include "editing/EditingFrames.h"

#include "editing/GruppeEditFrame.h"
#include "editing/LehrerEditFrame.h"
#include "editing/SchuelerFrame.h"
#include "editing/SchuleEditFrame.h"
#include "editing/SchuljahrEditFrame.h"
#include "editing/SchulgliederungEditFrame.h"
#include "shell/DetailFrameFactories.h"

void RegisterEditingFrames() {
    RegisterDetailFrame<TSchuleEditFrame>(dfkSchule);
    RegisterDetailFrame<TSchuljahrEditFrame>(dfkSchuljahr);
    RegisterDetailFrame<TSchuelerFrame>(dfkSchueler);
    RegisterDetailFrame<TLehrerEditFrame>(dfkLehrer);
    RegisterDetailFrame<TGruppeEditFrame>(dfkGruppe);
    RegisterDetailFrame<TSchulgliederungEditFrame>(dfkSchulgliederung);
}
