#pragma once
// TJahrgangsdatenGruppeNullEditFrame: the lending and support data of a pupil's year record outside a group (the
// pupil's last record in pupil mode of the pupil frame, page 1). The pupil frame drives it by direct calls.
#include "editing/JGDLernmittelFrameBasis.h"

class TJahrgangsdatenGruppeNullEditFrame : public TJGDLernmittelFrameBasis {
    Q_OBJECT

public:
    explicit TJahrgangsdatenGruppeNullEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // A TJahrgangsdaten or none.
    void SetContent(TtiObject* value);

protected:
    // A new record is not taken back from a copy: the frame lets go of it, and the pupil frame's discard restores
    // the pupil's year records (reading the whole list again would drop the pupil's other unsaved records and
    // leave the pupil frame holding a freed one).
    bool ZuruecksetzenNeu() override;
};
