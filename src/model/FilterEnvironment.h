#pragma once
// What the filter SQL needs from the application data: the option that hides leavers and the special-needs
// catalogue. Without an installed environment every filter asks the application data
// (ApplicationFilterEnvironment); tests install their own and put the previous one back.
#include <QtCore/QString>

class IFilterEnvironment {
public:
    virtual ~IFilterEnvironment() = default;
    virtual bool AbgaengerAusblenden() const = 0;
    // The designation of the special-needs entry with this identifier; false when there is none.
    virtual bool FindSonderpaedBezeichnung(qint64 id, QString& bezeichnung) const = 0;
};

// Not owned; nullptr returns to the application's environment.
void SetFilterEnvironment(const IFilterEnvironment* environment);
// The installed environment, else the application's; never null.
const IFilterEnvironment* FilterEnvironment();
// The installed one only (nullptr when none), so that a test can put it back.
const IFilterEnvironment* InstalledFilterEnvironment();
