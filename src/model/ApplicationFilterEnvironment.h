#pragma once
// The filter environment of the running program: leavers are hidden as the options say, and special-needs entries
// come from the application data's catalogue. Every filter uses it unless a test installs its own.
#include "model/FilterEnvironment.h"

class TApplicationFilterEnvironment : public IFilterEnvironment {
public:
    bool AbgaengerAusblenden() const override;
    bool FindSonderpaedBezeichnung(qint64 id, QString& bezeichnung) const override;
};

// The one instance; it reaches the application data only when asked.
const IFilterEnvironment& ApplicationFilterEnvironment();
