/*
 * Supplies the logic behind the person search lists without touching a widget: picture numbers,
 * column comparisons, the grouping of guardians and the search while typing. The comparisons
 * return a negative, zero or positive number, and many chain several criteria of which the first
 * difference decides. For typing, TSuchEingabe collects the characters and InkrementelleSuche
 * looks for the result among keys as SuchSchluessel builds them.
 */
#include "operations/PersonenSuche.h"

#include "base/NamensOrdnung.h"
#include "base/StringList.h"
#include "base/TextCase.h"
#include "model/LehrerReferenz.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"

namespace {

// Compares instead of subtracting, since a difference of two ints can overflow and flip the sign.
int PersonenSucheZahl(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// The first non-zero comparison.
int PersonenSucheReihe(std::initializer_list<int> vergleiche) {
    // The caller has computed every comparison before the loop starts, so later criteria cost time
    // even when the first decides. {0, -1, 1} gives -1.
    for (const int v : vergleiche) {
        if (v != 0)
            return v;
    }
    return 0;
}

} // namespace

// The status is switched as a plain number. 10 is not among the cases and gets -1 like any
// unlisted value, although 9 and 11 give 15.
int SchuelerStatusBild(TJahrgangsdatenStatus status) {
    switch (int(status)) {
    case 1:
    case 2:
    case 3:
        return 13;
    case 4:
        return 16;
    case 5:
    case 6:
    case 7:
        return 14;
    case 8:
    case 9:
    case 11:
    case 12:
        return 15;
    default:
        return -1;
    }
}

int SchuelerGeschlechtBild(TGeschlecht geschlecht) {
    return geschlecht == gWeiblich ? 10 : 11;
}

// Having left outranks the rest: a teacher who has left and is also on leave gets 16, not 13.
int LehrerStatusBild(const TLehrerReferenz& lehrer) {
    if (lehrer.IstAbgegangen())
        return 16;
    if (lehrer.zzBeurlaubt() || !lehrer.AbgeordnetAn().isEmpty())
        return 13;
    return -1;
}

int LehrerGeschlechtBild(TGeschlecht geschlecht) {
    return geschlecht == gWeiblich ? 9 : 18;
}

// Only the last group is compared, so `liste` must hold the entries of one person next to each
// other: ids 7, 7, 9, 7 give three groups, two of them for 7. The result points into `liste`,
// whose entries must outlive it, and the heads are modified on the way.
std::vector<TVerantwortlichenGruppe> VerantwortlichenBaum(const TVerantwortlichenReferenzListe& liste,
                                                          bool nurAktuell) {
    std::vector<TVerantwortlichenGruppe> baum;
    TStringList kuerzel, gruppen;
    for (TVerantwortlicherReferenz* ref : liste) {
        if ((nurAktuell && !ref->Aktuell()) || ref->SchuelerStatus() != jgdsNormal)
            continue;
        if (baum.empty() || baum.back().Kopf->VerantwortlicherID() != ref->VerantwortlicherID()) {
            baum.push_back({ref, {}});
            // The head is the first kept entry itself and may carry a flag from an earlier call.
            // It starts at false and becomes true as soon as one kept entry of the group is
            // current.
            ref->SetStatusNormal(false);
            kuerzel.Clear();
            gruppen.Clear();
        }
        TVerantwortlichenGruppe& gruppe = baum.back();
        gruppe.Kinder.push_back(ref);
        for (auto [liste2, text] : {std::pair{&kuerzel, ref->SchulformKuerzel()}, std::pair{&gruppen, ref->Gruppe()}}) {
            // Each text enters once: GY, RS, GY leaves GY and RS.
            if (liste2->IndexOf(text) < 0) {
                liste2->Add(text);
                liste2->Sort();
            }
        }
        // Written again after each entry, so the head is complete whenever its group ends and
        // needs no closing step.
        gruppe.Kopf->SetSchulformKuerzelListe(kuerzel.CommaText());
        gruppe.Kopf->SetGruppenListe(gruppen.CommaText());
        if (ref->Aktuell())
            gruppe.Kopf->SetStatusNormal(true);
    }
    return baum;
}

// The columns from ssRufname on have no name as tie-breaker; equal values give 0 and leave the
// order to the sort.
int SchuelerVergleich(const TSchuelerReferenz& a, const TSchuelerReferenz& b, TSchuelerSpalte spalte) {
    const int nach = NamensVergleich(a.Nachname(), b.Nachname());
    const int ruf = NamensVergleich(a.Rufname(), b.Rufname());
    switch (spalte) {
    case ssStatus:
        return PersonenSucheReihe({PersonenSucheZahl(a.Status(), b.Status()), nach, ruf});
    case ssGeschlecht:
        return PersonenSucheReihe({PersonenSucheZahl(a.Geschlecht(), b.Geschlecht()), nach, ruf});
    case ssNachname:
        return PersonenSucheReihe({nach, ruf, PersonenSucheZahl(a.Jahrgangsstufe(), b.Jahrgangsstufe())});
    case ssRufname:
        return ruf;
    case ssSchuljahr:
        return PersonenSucheReihe({AnsiCompareText(a.SchuljahrBezeichnung(), b.SchuljahrBezeichnung()),
                                   AnsiCompareText(a.SchulformKuerzel(), b.SchulformKuerzel())});
    case ssGruppe:
        return AnsiCompareText(a.GruppeBezeichnung(), b.GruppeBezeichnung());
    case ssKlassenlehrer:
        return NamensVergleich(a.KlassenLehrer(), b.KlassenLehrer());
    }
    return 0;
}

int LehrerVergleich(const TLehrerReferenz& a, const QString& dienstA, const TLehrerReferenz& b, const QString& dienstB,
                    TLehrerSpalte spalte) {
    const int nach = NamensVergleich(a.Nachname(), b.Nachname());
    const int ruf = NamensVergleich(a.Rufname(), b.Rufname());
    switch (spalte) {
    case lsStatus:
        // Compares the picture numbers, so teachers on leave and seconded ones tie at 13 and are
        // ordered by name; those with -1 come first.
        return PersonenSucheReihe({PersonenSucheZahl(LehrerStatusBild(a), LehrerStatusBild(b)), nach, ruf});
    case lsGeschlecht:
        return PersonenSucheReihe({PersonenSucheZahl(a.Geschlecht(), b.Geschlecht()), nach, ruf});
    case lsNachname:
        return PersonenSucheReihe({nach, ruf});
    case lsRufname:
        return ruf;
    case lsDienstbezeichnung: {
        // A missing id or an empty text both count as no title. Such teachers come before the
        // others and are equal among themselves.
        const bool ohneA = a.DienstbezeichnungId().IsNull() || dienstA.isEmpty();
        const bool ohneB = b.DienstbezeichnungId().IsNull() || dienstB.isEmpty();
        if (ohneA != ohneB)
            return ohneA ? -1 : 1;
        return ohneA ? 0 : AnsiCompareText(dienstA, dienstB);
    }
    }
    return 0;
}

int VerantwortlichenVergleich(const TVerantwortlicherReferenz& a, const TVerantwortlicherReferenz& b,
                              TVerantwortlichenSpalte spalte) {
    const int nach = NamensVergleich(a.Nachname(), b.Nachname());
    const int ruf = NamensVergleich(a.Rufname(), b.Rufname());
    switch (spalte) {
    case vsGeschlecht:
        return PersonenSucheReihe({PersonenSucheZahl(a.Geschlecht(), b.Geschlecht()), nach, ruf});
    case vsNachname:
        return PersonenSucheReihe({nach, ruf});
    case vsRufname:
        return PersonenSucheReihe({ruf, nach});
    }
    return 0;
}

// The parts are joined without a space, so typing "MeierA" can run on from the surname into the
// first name of "MeierAnna".
QString SuchSchluessel(const QString& nachname, const QString& rufname, bool nachRufname) {
    return nachRufname ? rufname + nachname : nachname + rufname;
}

int InkrementelleSuche(const QStringList& schluessel, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < schluessel.size(); ++i) {
        // Only the shorter length is compared, so a key "Li" also matches the typed "Lin". Empty
        // keys are skipped because zero characters would match everything.
        const qsizetype laenge = qMin(schluessel[i].size(), text.size());
        if (laenge == 0)
            continue;
        if (AnsiCompareText(schluessel[i].left(laenge), text.left(laenge)) == 0)
            return i;
    }
    return -1;
}

const QString& TSuchEingabe::Taste(const QString& zeichen, qint64 zeitMs) {
    // The limit runs from the previous key, not from the first, and a pause of exactly kAblaufMs
    // still continues the word. The times must come from one clock.
    if (!FText.isEmpty() && zeitMs - FLetzteTaste > kAblaufMs)
        FText.clear();
    FText += zeichen;
    FLetzteTaste = zeitMs;
    return FText;
}
