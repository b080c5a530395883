#pragma once
// TPersonKonferenzteilnahmeRef: a person's view of one of its memberships in a conference or the school board,
// read for the person's side only; its identifier is that of the membership row it shows, so marking it deleted
// and saving the person deletes that row. One class and list per kind of committee derives from these.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"

class TPersonKonferenzteilnahmeRef : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString ZugehoerigkeitsEbeneBezeichnung READ ZugehoerigkeitsEbeneBezeichnung WRITE
                   SetZugehoerigkeitsEbeneBezeichnung)
    Q_PROPERTY(QString Nachname READ Nachname WRITE SetNachname)
    Q_PROPERTY(QString Vornamen READ Vornamen WRITE SetVornamen)
    Q_PROPERTY(QString Rufname READ Rufname WRITE SetRufname)

public:
    Q_INVOKABLE TPersonKonferenzteilnahmeRef() = default;

    // The school year's designation for a branch committee, the group's for a class conference.
    QString ZugehoerigkeitsEbeneBezeichnung() const { return FZugehoerigkeitsEbeneBezeichnung; }
    void SetZugehoerigkeitsEbeneBezeichnung(const QString& value) { FZugehoerigkeitsEbeneBezeichnung = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Rufname() const { return FRufname; }
    void SetRufname(const QString& value) { FRufname = value; }

protected:
    // The find methods of the kinds: object is a membership of class T with this reference's identifier.
    template <class T> bool IstTeilnahme(const TtiObject* object) const {
        return qobject_cast<const T*>(object) && object->OID() == OID();
    }

private:
    QString FZugehoerigkeitsEbeneBezeichnung;
    QString FNachname;
    QString FVornamen;
    QString FRufname;
};

class TPersonKonferenzteilnahmeRefListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonKonferenzteilnahmeRefListe() = default;
};
