#pragma once
// TBaseBenutzer: the base of roles and rights. Users, roles and rights read and save only through their own visitor
// groups, never through the standard ones, and without the write right that TBaseObject::Save demands: the login
// stamps the last-login time of any user, and the user administration (right 2) saves users without right 3.
#include "model/BaseObject.h"

inline const QString cBenutzerTaskRead = QStringLiteral("BenutzerTask_Read");
inline const QString cBenutzerTaskWrite = QStringLiteral("BenutzerTask_Write");

class TBaseBenutzer : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TBaseBenutzer();
    ~TBaseBenutzer() override;

    // "BenutzerTask_Read" and "BenutzerTask_Write" on this object; no right check, no save time stamped.
    void Read() override;
    void Save() override;
};
