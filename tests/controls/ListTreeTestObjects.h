/*
 * Gives the list-tree tests a small object model: elements with properties of differing types, and
 * an owner whose list creates and keeps them. Values go through Qt's property system into plain
 * fields. The setters store and do nothing more, so the object state stays as the constructor or
 * the caller set it.
 */
#pragma once
// The elements of the list-tree tests: one published property of each kind the editor links write, an emptiness
// test (no name), and an owner holding them in a list.
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "opf/ObjectList.h"

namespace verko::test {

class TListElement : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Zahl READ Zahl WRITE SetZahl)
    Q_PROPERTY(double Anteil READ Anteil WRITE SetAnteil)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Aktiv READ Aktiv WRITE SetAktiv)
    Q_PROPERTY(int Note READ Note WRITE SetNote)
    Q_PROPERTY(int Art READ Art WRITE SetArt)
    Q_PROPERTY(TDateTime Datum READ Datum WRITE SetDatum)
    Q_PROPERTY(TListElement* Partner READ Partner WRITE SetPartner STORED false)

public:
    // Invokable so that the meta-object can create an element by class; one made this way has no
    // name and so starts out empty.
    Q_INVOKABLE TListElement() = default;
    TListElement(qint64 id, const QString& name, TPerObjectState state) : FName(name) {
        OID() = TOID(id);
        SetObjectState(state);
    }
    // Only the name counts: an element with Zahl 5 and no name is still empty, while a name of one
    // blank is not.
    bool IsEmpty() const override { return FName.isEmpty(); }

    QString Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    int Zahl() const { return FZahl; }
    void SetZahl(int value) { FZahl = value; }
    double Anteil() const { return FAnteil; }
    void SetAnteil(double value) { FAnteil = value; }
    QString Text() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    bool Aktiv() const { return FAktiv; }
    void SetAktiv(bool value) { FAktiv = value; }
    int Note() const { return FNote; }
    void SetNote(int value) { FNote = value; }
    int Art() const { return FArt; }
    void SetArt(int value) { FArt = value; }
    TDateTime Datum() const { return FDatum; }
    void SetDatum(TDateTime value) { FDatum = value; }
    TListElement* Partner() const { return FPartner; }
    // Borrowed pointer: nothing here deletes the partner, so it must outlive its use through this
    // element; null means no partner.
    void SetPartner(TListElement* value) { FPartner = value; }

private:
    QString FName;
    int FZahl = 0;
    double FAnteil = 0;
    QString FText;
    bool FAktiv = false;
    int FNote = 0;
    int FArt = 0;
    TDateTime FDatum;
    TListElement* FPartner = nullptr;
};

class TListOwner : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TtiObjectList* Elemente READ Elemente)
    Q_PROPERTY(QString Name READ Name WRITE SetName)

public:
    Q_INVOKABLE TListOwner() { FElemente.SetOwner(this); }
    // The const getter needs the cast to hand out a list that callers can change. The list is a
    // member, so the pointer is valid only as long as this owner.
    TtiObjectList* Elemente() const { return const_cast<TtiObjectList*>(&FElemente); }
    // The list takes ownership and the caller gets a borrowed pointer. The cast is unchecked and
    // relies on the list returning the element just made.
    TListElement* Add(qint64 id, const QString& name, TPerObjectState state) {
        return static_cast<TListElement*>(FElemente.Add(std::make_unique<TListElement>(id, name, state)));
    }
    QString Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }

private:
    TtiObjectList FElemente;
    QString FName;
};

} // namespace verko::test
