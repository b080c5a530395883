#pragma once
// TVerantwortlicher: a guardian of one or more pupils (parent, relative, legal guardian, youth welfare office), a
// person stored once however many pupils it belongs to. Each pupil's link holds a guardian object of its own with
// the same identifier, so a change saved through one pupil shows through another after that one is read again.
// The guardian owns the references to its parent-body memberships (published, so the walk of a save reaches
// them: a reference marked deleted deletes its membership) and the light list of its pupils (not published: read
// on demand, never saved).
#include "model/ModelTypes.h"
#include "model/Person.h"

#include <memory>

class TVerantwortlicherElternschaftRefListe;
class TVerantwortlicherSchuelerRefListe;

class TVerantwortlicher : public TPerson {
    Q_OBJECT
    Q_PROPERTY(bool Erziehungsberechtigt READ Erziehungsberechtigt WRITE SetErziehungsberechtigt)
    Q_PROPERTY(bool Umgangsberechtigt READ Umgangsberechtigt WRITE SetUmgangsberechtigt)
    Q_PROPERTY(int Art READ Art WRITE SetArt)
    Q_PROPERTY(TVerantwortlicherElternschaftRefListe* ElternschaftsReferenzen READ ElternschaftsReferenzen)
    Q_MOC_INCLUDE("model/VerantwortlicherElternschaftRef.h")

public:
    // A mother with custody and without right of contact, female; both owned lists empty, owning their items.
    Q_INVOKABLE TVerantwortlicher();
    ~TVerantwortlicher() override;

    bool Erziehungsberechtigt() const { return FErziehungsberechtigt; }
    void SetErziehungsberechtigt(bool value);
    bool Umgangsberechtigt() const { return FUmgangsberechtigt; }
    void SetUmgangsberechtigt(bool value);
    TVerantwortlichenArt Art() const { return FArt; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für die Art von Verantwortlichen." above 16
    // (and below 0); the kind is not changed then.
    void SetArt(int value);

    TVerantwortlicherElternschaftRefListe* ElternschaftsReferenzen() const { return FElternschaftsReferenzen.get(); }
    TVerantwortlicherSchuelerRefListe* SchuelerReferenzen() const { return FSchuelerReferenzen.get(); }

    // Whether the database links the guardian to a pupil other than `schueler` (a pupil, or nullptr), read into a
    // list of its own; database failures reach the caller.
    bool ExistsSchuelerExceptOf(const TPerson* schueler);
    // The row text of the guardian lists: names, the kind, and the guardian's first address unless it is the
    // pupil's (same postcode and street, ignoring case); a first address without place shows its street alone.
    // Unread addresses of both are read.
    QString ZeilenText(TPerson& schueler);
    // The caption, followed in brackets by the pupils who have not left: "Meyer, Anna (Tom/Schulz, Lea)". Reads
    // the pupil list first when it is unread.
    QString CaptionMitSchueler();

    std::unique_ptr<TVerantwortlicher> Clone() const { return CloneAs<TVerantwortlicher>(); }

protected:
    // The person's copy, then both owned lists from the source's (items copied).
    void AssignClassProps(const TtiObject& source) override;

private:
    bool FErziehungsberechtigt = true;
    bool FUmgangsberechtigt = false;
    TVerantwortlichenArt FArt = vaMutter;
    std::unique_ptr<TVerantwortlicherElternschaftRefListe> FElternschaftsReferenzen;
    std::unique_ptr<TVerantwortlicherSchuelerRefListe> FSchuelerReferenzen;
};
