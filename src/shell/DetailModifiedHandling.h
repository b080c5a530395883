#pragma once
// IDetailModifiedHandling: the save question of a hosted frame and the answer it remembers, so that the main window
// and the frame together ask the user at most once before a changed object is left.
#include "model/ModelTypes.h"

class IDetailModifiedHandling {
public:
    virtual ~IDetailModifiedHandling() = default;

    // The question for an object that was never stored; the same as ShowMessageModified(true).
    virtual int ShowMessageNewModified() = 0;
    // mrYes or mrNo: asks once and remembers the answer (bRemember), or gives back the remembered one.
    virtual int ShowMessageModified(bool bRemember) = 0;
    virtual void SetModifiedHandling(TModifiedHandling value) = 0;
    virtual TModifiedHandling GetModifiedHandling() = 0;
    // mhUnknown.
    virtual void ResetModifiedHandling() = 0;
};
