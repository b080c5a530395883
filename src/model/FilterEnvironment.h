#pragma once
// What the filter SQL needs from the application data: the option that hides leavers and the special-needs
// catalogue. The application data installs its implementation at start and removes it when it goes; without one,
// leavers are not hidden and no special-needs entry is known.
#include <QtCore/QString>

class IFilterEnvironment {
public:
    virtual ~IFilterEnvironment() = default;
    virtual bool AbgaengerAusblenden() const = 0;
    // The designation of the special-needs entry with this identifier; false when there is none.
    virtual bool FindSonderpaedBezeichnung(qint64 id, QString& bezeichnung) const = 0;
};

// Not owned; nullptr removes it.
void SetFilterEnvironment(const IFilterEnvironment* environment);
const IFilterEnvironment* FilterEnvironment();
