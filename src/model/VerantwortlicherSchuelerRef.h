#pragma once
// TVerantwortlicherSchuelerRef: one pupil of a guardian as the guardian shows it (its identifier is the pupil's),
// and TVerantwortlicherSchuelerRefListe, the guardian's light list of them. Read on demand, never saved.
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TVerantwortlicherSchuelerRef : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Nachname READ Nachname WRITE SetNachname)
    Q_PROPERTY(QString Vornamen READ Vornamen WRITE SetVornamen)
    Q_PROPERTY(QString Rufname READ Rufname WRITE SetRufname)
    Q_PROPERTY(QString Namenszusatz READ Namenszusatz WRITE SetNamenszusatz)
    Q_PROPERTY(TDateTime Abgangsdatum READ Abgangsdatum WRITE SetAbgangsdatum)

public:
    Q_INVOKABLE TVerantwortlicherSchuelerRef() = default;

    // The fields are written directly: a reference never becomes dirty.
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    // Not filled by the read.
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    QString Namenszusatz() const { return fNamenszusatz; }
    void SetNamenszusatz(const QString& value) { fNamenszusatz = value; }
    // 0 when the pupil has not left.
    TDateTime Abgangsdatum() const { return fAbgangsdatum; }
    void SetAbgangsdatum(TDateTime value) { fAbgangsdatum = value; }

    // "Nachname, Rufname".
    QString Caption() const override { return FNachname + QStringLiteral(", ") + fRufname; }

private:
    QString FNachname;
    QString FVornamen;
    QString fRufname;
    QString fNamenszusatz;
    TDateTime fAbgangsdatum;
};

class TVerantwortlicherSchuelerRefListe
    : public TTypedObjectList<TVerantwortlicherSchuelerRefListe, TVerantwortlicherSchuelerRef, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TVerantwortlicherSchuelerRefListe() = default;
};
