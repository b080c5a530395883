/*
 * Runs the search dialog and flattens its selection into plain ids, so the caller needs neither
 * the form nor its reference objects afterwards.
 */
#include "PersonenSuchDialog.h"

#include "model/LehrerReferenz.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"
#include "operations/PersonenSuchenForm.h"

bool PersonenSuchDialog(QWidget* owner, bool nurAktuell, TPersonenSuchErgebnis& e) {
    TPersonenSuchenForm form(owner, nurAktuell);
    if (form.exec() != mrOk)
        return false;
    // Reset only after OK: cancelling leaves the caller's result untouched, and ids of an earlier
    // search cannot remain beside a teacher, for whom only PersonId is filled below.
    e = TPersonenSuchErgebnis();
    if (const TSchuelerReferenz* s = form.SchuelerReferenz()) {
        e.Art = TPersonenSuchErgebnis::Schueler;
        e.PersonId = s->OID();
        e.SchuljahrId = s->SchuljahrId();
        e.SchulgliederungId = s->SchulgliederungId();
        e.GruppeId = s->GruppeId();
        e.JahrgangsdatenId = s->JahrgangsdatenId();
    } else if (const TLehrerReferenz* l = form.LehrerReferenz()) {
        e.Art = TPersonenSuchErgebnis::Lehrer;
        e.PersonId = l->OID();
    } else if (const TVerantwortlicherReferenz* v = form.VerantwortlicherReferenz()) {
        e.Art = TPersonenSuchErgebnis::Verantwortlicher;
        // The id of the pupil this person belongs to, not the person's own; the school year and
        // group ids come from the same reference.
        e.PersonId = v->SchuelerID();
        e.SchuljahrId = v->SchuljahrID();
        e.SchulgliederungId = v->SchulgliederungID();
        e.GruppeId = v->GruppeID();
        e.JahrgangsdatenId = v->JahrgangsdatenID();
    }
    e.SJID = form.SJID();
    e.SGID = form.SGID();
    e.Abgaenger = form.Abgaenger();
    e.GruppeKomplett = form.GruppeKomplett();
    return true;
}
