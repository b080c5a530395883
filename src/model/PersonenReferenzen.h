#pragma once
// TPersonenReferenzen: the four light lists of the person search, which shows pupils, teachers and guardians side
// by side without loading person objects: pupils (one reference per pupil and year record), pupils of the current
// school year, teachers, and pupil-guardian links. The object owns the lists, each list its items. A list is read
// only while it is unread (posEmpty); DoClear is the way to read again.
#include "model/BaseObject.h"

#include <memory>

class TLehrerReferenzListe;
class TSchuelerReferenzAktuellListe;
class TSchuelerReferenzListe;
class TVerantwortlichenReferenzListe;

class TPersonenReferenzen : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TSchuelerReferenzListe* SchuelerReferenzen READ SchuelerReferenzen)
    Q_PROPERTY(TLehrerReferenzListe* LehrerReferenzen READ LehrerReferenzen)
    Q_PROPERTY(TVerantwortlichenReferenzListe* VerantwortlicherReferenzen READ VerantwortlicherReferenzen)
    Q_PROPERTY(TSchuelerReferenzAktuellListe* SchuelerReferenzenAktuell READ SchuelerReferenzenAktuell)
    Q_MOC_INCLUDE("model/LehrerReferenz.h")
    Q_MOC_INCLUDE("model/SchuelerReferenz.h")
    Q_MOC_INCLUDE("model/VerantwortlicherReferenz.h")

public:
    // The four lists, empty and unread; nothing is read.
    Q_INVOKABLE TPersonenReferenzen();
    ~TPersonenReferenzen() override;
    // The person search's way in: a new object whose pupil and teacher lists are read (DoRead); the guardian
    // references wait for DoReadVerantwortliche. Failures of the read reach the caller.
    static std::unique_ptr<TPersonenReferenzen> Create();

    TSchuelerReferenzListe* SchuelerReferenzen() const { return FSchuelerReferenzen.get(); }
    TLehrerReferenzListe* LehrerReferenzen() const { return FLehrerReferenzen.get(); }
    TVerantwortlichenReferenzListe* VerantwortlicherReferenzen() const { return fVerantwortlicherReferenzen.get(); }
    TSchuelerReferenzAktuellListe* SchuelerReferenzenAktuell() const { return FSchuelerReferenzenAktuell.get(); }

    // Empties the four lists and makes them unread.
    void DoClear();
    // "FindenSchuelerTask_Read" on the pupils and on the pupils of the current school year, then
    // "FindenLehrerTask_Read" on the teachers.
    void DoRead();
    // "FindenVerantwortlicheTask_Read" on the guardian references.
    void DoReadVerantwortliche();

private:
    std::unique_ptr<TSchuelerReferenzListe> FSchuelerReferenzen;
    std::unique_ptr<TLehrerReferenzListe> FLehrerReferenzen;
    std::unique_ptr<TVerantwortlichenReferenzListe> fVerantwortlicherReferenzen;
    std::unique_ptr<TSchuelerReferenzAktuellListe> FSchuelerReferenzenAktuell;
};
