#pragma once
// TFachFachkonferenzteilnahmeRefListe: a subject's references to the subject-conference memberships held for it,
// owned by the subject and read for its side only. A reference's identifier is that of the membership row it
// shows: marking it deleted and saving the subject deletes the row.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/TypedObjectList.h"

class TFachFachkonferenzteilnahmeRef : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Schulgliederung READ Schulgliederung WRITE SetSchulgliederung)
    Q_PROPERTY(QString Schuljahr READ Schuljahr WRITE SetSchuljahr)
    Q_PROPERTY(QString Nachname READ Nachname WRITE SetNachname)
    Q_PROPERTY(QString Vornamen READ Vornamen WRITE SetVornamen)
    Q_PROPERTY(QString Rufname READ Rufname WRITE SetRufname)

public:
    Q_INVOKABLE TFachFachkonferenzteilnahmeRef() = default;

    // The short name of the branch's school form.
    QString Schulgliederung() const { return FSchulgliederung; }
    void SetSchulgliederung(const QString& value) { FSchulgliederung = value; }
    // The school year's designation.
    QString Schuljahr() const { return FSchuljahr; }
    void SetSchuljahr(const QString& value) { FSchuljahr = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Rufname() const { return FRufname; }
    void SetRufname(const QString& value) { FRufname = value; }

    // Whether the object is the membership this reference shows (a TFachkonferenzteilnahme with its identifier).
    bool FindeFachkonferenzteilnahme(const TtiObject* object) const {
        return qobject_cast<const TFachkonferenzteilnahme*>(object) && object->OID() == OID();
    }

private:
    QString FSchulgliederung;
    QString FSchuljahr;
    QString FNachname;
    QString FVornamen;
    QString FRufname;
};

class TFachFachkonferenzteilnahmeRefListe
    : public TTypedObjectList<TFachFachkonferenzteilnahmeRefListe, TFachFachkonferenzteilnahmeRef, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TFachFachkonferenzteilnahmeRefListe() = default;
};
