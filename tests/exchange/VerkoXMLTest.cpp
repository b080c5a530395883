// Exchange documents written through the binding for a few pupils built in memory: they validate with xmllint
// against "verko.xsd", are read back equal through the binding, and carry the fixed form of the format.
#include "exchange/VerkoXML.h"
#include "base/XMLTools.h"
#include "support/TestDatabase.h"
#include "support/Xmllint.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <optional>

namespace verko::test {
namespace {

// xmllint and LoadVerkoFile both get this path, so when the two disagree about a document, the
// cause cannot be two different schemas.
QString Schema() {
    return SourcePath(QStringLiteral("xsd/verko.xsd"));
}

TDateTime D(int y, int m, int d) {
    return TDateTime::EncodeDate(y, m, d);
}

// These structs are plain values that mirror the XML, and the defaulted comparisons let the round
// trip test a whole pupil with one ==, down through the nested vectors. A new field needs a line
// in both the Write and the Read overload; with just one of them, a fixture value other than the
// default reads back unequal. QString treats null and empty as equal, so that difference never
// shows here.
struct Kennzahltext {
    QString kennzahl, text;
    bool operator==(const Kennzahltext&) const = default;
};
// Place and street hang together: Write skips landkreis, ortsteil and plz and blanks strasse when
// ort is empty. An Adresse that carries one of these without a place would therefore not read back
// equal.
struct Adresse {
    bool haupt = false, zweit = false;
    QString opnv, landkreis, ort, ortsteil, plz, strasse;
    bool operator==(const Adresse&) const = default;
};
struct Kontakt {
    TKontaktArt typ = kaTelefon;
    QString text;
    bool haupt = false;
    bool operator==(const Kontakt&) const = default;
};
// Fixture fills this struct by position, so moving a member silently shifts values between
// neighbouring strings of the same type. A default Person is also what Read returns for a null
// node.
struct Person {
    QString rufname, vornamen, nachname, adelstitel, akadtitel, namenszusatz;
    // A default TDateTime is the empty date. For the birth date it is still written, as
    // 1899-12-30, and has to come back equal to this default.
    TDateTime geburtsdatum;
    TGeschlecht geschlecht = gUnbestimmt;
    std::vector<Adresse> adressen;
    // The raw bytes of the picture, not its text form. Empty means no picture, and then no `bild`
    // element is written.
    QByteArray bild;
    std::vector<Kontakt> kontakte;
    bool operator==(const Person&) const = default;
};
struct Verantwortlicher {
    Person person;
    bool erziehungsberechtigt = false, umgangsberechtigt = false;
    // This default agrees with the reader, which gives vaSonstige for a guardian that has no `art`
    // element.
    TVerantwortlichenArt art = vaSonstige;
    bool operator==(const Verantwortlicher&) const = default;
};
struct Vorgang {
    QString vorgang;
    TDateTime von, bis;
    bool operator==(const Vorgang&) const = default;
};
struct Belegung {
    // Three states matter here: nullopt for no `kennzahl` attribute, an empty string for an
    // attribute without content, and a real value such as 07.
    std::optional<QString> fachKennzahl;
    QString fach, kurs;
    TKursNiveau niveau = knGrundlegend;
    int von = 0, bis = 0;
    TBelegungsArt art = baPflicht;
    // Both kinds come before both values, which matters for the positional lists in Fixture:
    // `baWert, baKeine, 2, 0` means art1 baWert with wert1 2 and art2 baKeine with wert2 0. The
    // prefix `ba` is shared with TBelegungsArt, so the member name alone does not tell the type.
    TBewertungsArt art1 = baKeine, art2 = baKeine;
    int wert1 = 0, wert2 = 0;
    TFremdsprachenTyp fremdsprache = fstNichtZutreffend;
    bool operator==(const Belegung&) const = default;
};
// The defaults have to match what the binding returns for elements that are absent. The record j6
// in Fixture sets just gruppe and stufe and relies on this for everything else.
struct Jahrgang {
    QString schulname, gliederung;
    std::optional<Kennzahltext> schulform;
    QString gruppe;
    int stufe = 0;
    // These flags and the enumerations below are separate elements, and nothing keeps them in
    // step: j5 in Fixture has stadtrat false beside jssrStadtschuelerrat.
    bool klassensprecher = false, stadtrat = false, schuelersprecher = false, kreisrat = false;
    TJGDKlassensprecher jgk = jgkKeineFunktion;
    TJGDStadtschuelerrat jssr = jssrKeineFunktion;
    TJGDSchuelersprecher jss = jssKeineFunktion;
    TJGDKreisschuelerrat jskr = jskrKeineFunktion;
    // This string decides about the three fields after it: bezahlt, betrag and ausleiheDatum reach
    // the file only when it is not empty. The same holds for foerderung and foerderungab.
    QString lehrmittelArt;
    bool bezahlt = false;
    Currency betrag;
    TDateTime ausleiheDatum;
    QString foerderung;
    TDateTime foerderungab;
    QString profil, profil2;
    TJahrgangsdatenStatus status = jgdsNormal;
    TDateTime enddatum, deutschab;
    std::vector<Belegung> belegungen;
    QStringList sonderpaed;
    bool operator==(const Jahrgang&) const = default;
};
// Unlike Kennzahltext, the code is a number here, so it could not keep a leading zero as the text
// codes 07 or 03 do.
struct Schulform {
    QString bezeichnung;
    int kennzahl = 0;
    QString kuerzel;
    bool operator==(const Schulform&) const = default;
};
// The optional members separate a missing element from one that is present but empty. A plain
// Kennzahltext could not, since both would compare equal to the default.
struct Schueler {
    Person person;
    QString identnummer;
    TDateTime foerderbedarfab, aufnahme, abgang;
    QString vonschule, nachschule;
    std::optional<Kennzahltext> abschluss;
    QString berufswunsch;
    // Zero stands for no year: the setter leaves the element out, as the expected text in
    // TheFormOfAWrittenFile shows for Olga.
    int ersteinschulJahr = 0;
    QString krankenkasse;
    std::optional<Kennzahltext> geburtslandiso;
    int zuzugsjahr = 0;
    std::optional<Kennzahltext> verkehrssprache;
    TEmpfehlung trend = empfKeine, empfehlung = empfKeine;
    QString entscheidung, wunsch;
    std::optional<Kennzahltext> konfession;
    QString geburtsort, bemerkung;
    std::optional<Kennzahltext> staatsangehoerigkeitiso;
    std::vector<Verantwortlicher> verantwortliche;
    std::vector<Vorgang> vorgaenge;
    std::optional<Kennzahltext> herkunft;
    std::optional<Schulform> nachschulform;
    std::vector<Jahrgang> jahrgaenge;
    bool operator==(const Schueler&) const = default;
};

// --- writing, in the order of the element tables ---

void Write(const IXMLKennzahltext& x, const Kennzahltext& v) {
    x->SetKennzahl(v.kennzahl);
    x->SetText(v.text);
}
// Countries carry their key as a code instead of a `kennzahl`, yet they share the Kennzahltext
// struct, so the pupil's fields and comparisons stay uniform.
void Write(const IXMLLandIso& x, const Kennzahltext& v) {
    x->SetCode(v.kennzahl);
    x->SetText(v.text);
}

// Serves pupils and guardians alike. On a document from NewVerko the getters of compound children
// such as Adressen() give a node to write into, while on a loaded document a missing child is
// null. Calling such a getter here is therefore already a decision to have the element in the
// file.
void Write(const IXMLPerson& x, const Person& p) {
    x->SetRufname(p.rufname);
    // The first name goes into `rufname`, and `vorname` is written as an empty element. Read falls
    // back to `vorname` only when `rufname` is empty, so with both empty the result is still the
    // empty name. An empty `rufname`, by contrast, leaves no element.
    x->SetVorname(QString());
    x->SetVornamen(p.vornamen);
    x->SetNachname(p.nachname);
    x->SetAdelstitel(p.adelstitel);
    x->SetAkadtitel(p.akadtitel);
    x->SetNamenszusatz(p.namenszusatz);
    x->SetGeburtsdatum(p.geburtsdatum);
    x->SetGeschlecht(p.geschlecht);
    // Fetched before the loop and not inside it, so a person without addresses still gets an empty
    // `adressen` element. The same goes for `kontakte` below.
    const IXMLAdressen adressen = x->Adressen();
    for (const Adresse& a : p.adressen) {
        const IXMLAdresse xa = adressen->Add();
        xa->SetHauptwohnsitz(a.haupt);
        xa->SetZweitwohnsitz(a.zweit);
        xa->SetOpnv(a.opnv);
        // Fetched outside the condition on purpose: an address without a place still has an empty
        // `ort` element, which EdgeCasesOfTheWrittenElements checks on Anna's third address.
        const IXMLOrt ort = xa->Ort();
        if (!a.ort.isEmpty()) {
            ort->SetLandkreis(a.landkreis);
            ort->SetName(a.ort);
            ort->SetOrtsteil(a.ortsteil);
            ort->SetPlz(a.plz);
        }
        // The street is dropped when there is no place, but the setter is still called, with an
        // empty text.
        xa->SetStrasse(a.ort.isEmpty() ? QString() : a.strasse);
    }
    // Without the check, Bild() would put an element into the file for a person who has no
    // picture. The check is on length and not on content, so Ben's single zero byte counts as a
    // picture and becomes the text 00.
    if (!p.bild.isEmpty())
        x->Bild()->SetText(EncodeBildText(p.bild));
    const IXMLKontakte kontakte = x->Kontakte();
    for (const Kontakt& k : p.kontakte) {
        const IXMLKontakt xk = kontakte->Add();
        xk->SetTyp(k.typ);
        xk->SetText(k.text);
        xk->SetHauptkontakt(k.haupt);
    }
}

// The setter decides whether a value appears: kind baKeine with value 0 gives an `art` and no
// `wert`. The reader returns 0 for the missing value, so the pair still compares equal.
void Write(const IXMLBewertung& x, TBewertungsArt art, int wert) {
    x->SetArt(art);
    x->SetWert(wert);
}

void Write(const IXMLJahrgangsdaten& x, const Jahrgang& j) {
    x->SetSchulname(j.schulname);
    x->SetSchulgliederungsbezeichnung(j.gliederung);
    // The getter must not run for nullopt, because the element it brings into being would be read
    // back as a present, empty Kennzahltext. The same reason holds for the optional members of the
    // pupil.
    if (j.schulform)
        Write(x->Schulform(), *j.schulform);
    x->SetGruppenbezeichnung(j.gruppe);
    x->SetJahrgangsstufe(j.stufe);
    x->SetKlassensprecher(j.klassensprecher);
    x->SetStadtschuelerrat(j.stadtrat);
    x->SetSchuelersprecher(j.schuelersprecher);
    x->SetKreisschuelerrat(j.kreisrat);
    x->SetJgdklassensprecher(j.jgk);
    x->SetJgdstadtschuelerrat(j.jssr);
    x->SetJgdschuelersprecher(j.jss);
    x->SetJgdkreisschuelerrat(j.jskr);
    // The lending details are written as a group or not at all. A record with an amount but no
    // kind of lending loses the amount.
    if (!j.lehrmittelArt.isEmpty()) {
        x->SetLehrmittelausleiheart(j.lehrmittelArt);
        x->SetLehrmittelbezahlt(j.bezahlt);
        x->SetLehrmittelgezahlterbetrag(j.betrag);
        x->SetLehrmittelausleiheDatum(j.ausleiheDatum);
    }
    if (!j.foerderung.isEmpty()) {
        x->SetFoerderung(j.foerderung);
        x->SetFoerderungab(j.foerderungab);
    }
    if (!j.profil.isEmpty())
        x->SetProfil(j.profil);
    if (!j.profil2.isEmpty())
        x->SetProfil2(j.profil2);
    // Called for each record, even in the default state: the setter itself leaves out an
    // enumeration at its empty member, so j6 has no `status` element.
    x->SetStatus(j.status);
    x->SetEnddatum(j.enddatum);
    x->SetFoerderbedarfdeutschab(j.deutschab);
    // Fetched even when there are no courses, because the collection is expected to stand empty in
    // the record. `sonderpaedbedarfe` below follows the same rule.
    const IXMLBelegungen belegungen = x->Belegungen();
    for (const Belegung& b : j.belegungen) {
        const IXMLBelegung xb = belegungen->Add();
        const IXMLKennzahltext fach = xb->Fach();
        // An engaged but empty value still calls the setter, and the attribute must then exist
        // with no content. Latein in Fixture covers this, Chor the case without the attribute.
        if (b.fachKennzahl)
            fach->SetKennzahl(*b.fachKennzahl);
        fach->SetText(b.fach);
        xb->SetKurs(b.kurs);
        xb->SetNiveau(b.niveau);
        xb->SetVon(b.von);
        xb->SetBis(b.bis);
        xb->SetBelegungsart(b.art);
        // Both grades are written for each course, even when they are baKeine with 0. The reader
        // would report baUnbekannt for a missing element, so skipping one here would break the
        // round trip.
        Write(xb->Bewertung1(), b.art1, b.wert1);
        Write(xb->Bewertung2(), b.art2, b.wert2);
        xb->SetFremdsprachentyp(b.fremdsprache);
    }
    const IXMLJahrgangsdaten_sonderpaedbedarfe sonderpaed = x->Sonderpaedbedarfe();
    for (const QString& s : j.sonderpaed)
        sonderpaed->Add(s);
}

// Runs through the pupil in the element order that the expected text in TheFormOfAWrittenFile
// fixes. Fields without a guard rely on their setter to leave out empty values; Olga's missing
// dates, years and recommendations produce no elements at all.
void Write(const IXMLSchueler& x, const Schueler& s) {
    Write(x->Person(), s.person);
    x->SetIdentnummer(s.identnummer);
    x->SetFoerderbedarfab(s.foerderbedarfab);
    x->SetAufnahmedatum(s.aufnahme);
    x->SetAbgangsdatum(s.abgang);
    x->SetVonschule(s.vonschule);
    x->SetNachschule(s.nachschule);
    if (s.abschluss)
        Write(x->Abschluss(), *s.abschluss);
    x->SetBerufswunsch(s.berufswunsch);
    x->SetErsteinschulJahr(s.ersteinschulJahr);
    if (!s.krankenkasse.isEmpty())
        x->SetKrankenkasse(s.krankenkasse);
    if (s.geburtslandiso)
        Write(x->Geburtslandiso(), *s.geburtslandiso);
    x->SetZuzugsjahr(s.zuzugsjahr);
    if (s.verkehrssprache)
        Write(x->Verkehrssprache(), *s.verkehrssprache);
    x->SetTrendempfehlung(s.trend);
    x->SetEmpfehlung(s.empfehlung);
    // The decision sits in a nested element, so the guard keeps that outer element from appearing
    // for a pupil without one.
    if (!s.entscheidung.isEmpty())
        x->Elternentscheidungneu()->SetSchulformname(s.entscheidung);
    if (!s.wunsch.isEmpty()) {
        x->Elternwunschneu()->SetSchulformname(s.wunsch);
        // The direction has no field in Schueler, so the equality check does not see it. In the
        // written file it is covered by the schema validation alone.
        x->Elternwunschneu()->SetVonnach(QStringLiteral("nach"));
    }
    if (s.konfession)
        Write(x->Konfession(), *s.konfession);
    x->SetGeburtsort(s.geburtsort);
    x->SetVersbemerkung(s.bemerkung);
    if (s.staatsangehoerigkeitiso)
        Write(x->Staatsangehoerigkeitiso(), *s.staatsangehoerigkeitiso);
    // An empty list leaves the whole collection out, as with the yearly records at the end. The
    // collection of `befristetevorgaenge` behaves differently and is written even when empty.
    // EdgeCasesOfTheWrittenElements and TheFormOfAWrittenFile pin both behaviours for Olga.
    if (!s.verantwortliche.empty()) {
        const IXMLVerantwortliche list = x->Verantwortliche();
        for (const Verantwortlicher& v : s.verantwortliche) {
            const IXMLVerantwortlicher xv = list->Add();
            // A guardian's person goes through the same function as the pupil's, so it gets the
            // empty `vorname`, `adressen` and `kontakte` as well.
            Write(xv->Person(), v.person);
            xv->SetErziehungsberechtigt(v.erziehungsberechtigt);
            xv->SetUmgangsberechtigt(v.umgangsberechtigt);
            xv->SetArt(v.art);
        }
    }
    const IXMLbefristetevorgaenge vorgaenge = x->Befristetevorgaenge();
    for (const Vorgang& v : s.vorgaenge) {
        const IXMLBefristeterVorgang xv = vorgaenge->Add();
        xv->SetVorgang(v.vorgang);
        xv->SetVon(v.von);
        xv->SetBis(v.bis);
    }
    if (s.herkunft)
        Write(x->Herkunft(), *s.herkunft);
    if (s.nachschulform) {
        const IXMLSchulform f = x->Nachschulform();
        f->SetBezeichnung(s.nachschulform->bezeichnung);
        f->SetKennzahl(s.nachschulform->kennzahl);
        f->SetKuerzel(s.nachschulform->kuerzel);
    }
    if (!s.jahrgaenge.empty()) {
        const IXMLJahrgangsdatenliste list = x->Jahrgangsdatenliste();
        for (const Jahrgang& j : s.jahrgaenge)
            Write(list->Add(), j);
    }
}

// Builds the document in memory without saving it, so tests can inspect the tree directly or hand
// it to Save. The attributes are set in the order in which the expected text lists them: schema
// location, version, programmversion, dbversion.
IXMLVerko WriteDocument(const std::vector<Schueler>& pupils) {
    const IXMLVerko verko = NewVerko();
    verko->SetSchemaLocation();
    verko->SetVersion(QLatin1String(kVerkoVersion));
    verko->SetProgrammversion(QStringLiteral("2.11"));
    verko->SetDbversion(QStringLiteral("2.11"));
    for (const Schueler& s : pupils)
        Write(verko->Add(), s);
    return verko;
}

// --- reading: a missing compound child comes back as null ---

std::optional<Kennzahltext> Read(const IXMLKennzahltext& x) {
    return x ? std::optional(Kennzahltext{x->Kennzahl(), x->Text()}) : std::nullopt;
}
std::optional<Kennzahltext> Read(const IXMLLandIso& x) {
    return x ? std::optional(Kennzahltext{x->Code(), x->Text()}) : std::nullopt;
}

// A null node is allowed and gives the default Person, because a guardian in an older file may
// have no `person` element, as in WhatTheReaderTakesFromOlderFiles.
Person Read(const IXMLPerson& x) {
    Person p;
    if (!x)
        return p;
    // Older files name the person in `vorname` and have no `rufname`. The newer element wins when
    // both are filled.
    p.rufname = x->Rufname().isEmpty() ? x->Vorname() : x->Rufname();
    p.vornamen = x->Vornamen();
    p.nachname = x->Nachname();
    // The same kind of fallback: an older `titel` such as Freifrau ends up in adelstitel when no
    // `adelstitel` is given.
    p.adelstitel = x->Adelstitel().isEmpty() ? x->Titel() : x->Adelstitel();
    p.akadtitel = x->Akadtitel();
    p.namenszusatz = x->Namenszusatz();
    p.geburtsdatum = x->Geburtsdatum();
    p.geschlecht = x->Geschlecht();
    if (const IXMLAdressen adressen = x->Adressen())
        for (int i = 0; i < adressen->Count(); ++i) {
            const IXMLAdresse xa = adressen->Get(i);
            Adresse a;
            a.haupt = xa->Hauptwohnsitz();
            a.zweit = xa->Zweitwohnsitz();
            a.opnv = xa->Opnv();
            // The place may be missing in a file that was not written by this binding; its four
            // fields then stay empty while the street is still read.
            if (const IXMLOrt ort = xa->Ort()) {
                a.landkreis = ort->Landkreis();
                a.ort = ort->Name();
                a.ortsteil = ort->Ortsteil();
                a.plz = ort->Plz();
            }
            a.strasse = xa->Strasse();
            p.adressen.push_back(a);
        }
    // The picture is stored as text, so it has to go through the counterpart of the encoder used
    // in Write to get the same bytes back.
    if (const IXMLBild bild = x->Bild())
        p.bild = DecodeBildText(bild->Text());
    if (const IXMLKontakte kontakte = x->Kontakte())
        for (int i = 0; i < kontakte->Count(); ++i) {
            const IXMLKontakt k = kontakte->Get(i);
            p.kontakte.push_back({k->Typ(), k->Text(), k->Hauptkontakt()});
        }
    return p;
}

// Takes no null node: the caller passes records from Get(i) with i below Count().
Jahrgang Read(const IXMLJahrgangsdaten& x) {
    Jahrgang j;
    j.schulname = x->Schulname();
    j.gliederung = x->Schulgliederungsbezeichnung();
    j.schulform = Read(x->Schulform());
    j.gruppe = x->Gruppenbezeichnung();
    j.stufe = x->Jahrgangsstufe();
    j.klassensprecher = x->Klassensprecher();
    j.stadtrat = x->Stadtschuelerrat();
    j.schuelersprecher = x->Schuelersprecher();
    j.kreisrat = x->Kreisschuelerrat();
    j.jgk = x->Jgdklassensprecher();
    j.jssr = x->Jgdstadtschuelerrat();
    j.jss = x->Jgdschuelersprecher();
    j.jskr = x->Jgdkreisschuelerrat();
    j.lehrmittelArt = x->Lehrmittelausleiheart();
    j.bezahlt = x->Lehrmittelbezahlt();
    j.betrag = x->Lehrmittelgezahlterbetrag();
    j.ausleiheDatum = x->LehrmittelausleiheDatum();
    j.foerderung = x->Foerderung();
    j.foerderungab = x->Foerderungab();
    j.profil = x->Profil();
    j.profil2 = x->Profil2();
    j.status = x->Status();
    j.enddatum = x->Enddatum();
    j.deutschab = x->Foerderbedarfdeutschab();
    if (const IXMLBelegungen belegungen = x->Belegungen())
        for (int i = 0; i < belegungen->Count(); ++i) {
            const IXMLBelegung xb = belegungen->Get(i);
            Belegung b;
            if (const IXMLKennzahltext fach = xb->Fach()) {
                // Asks the element for the attribute instead of testing the text, because a
                // missing and an empty `kennzahl` both look like an empty string once compared.
                if (fach->Element().HasAttribute(QStringLiteral("kennzahl")))
                    b.fachKennzahl = fach->Kennzahl();
                b.fach = fach->Text();
            }
            b.kurs = xb->Kurs();
            b.niveau = xb->Niveau();
            b.von = xb->Von();
            b.bis = xb->Bis();
            b.art = xb->Belegungsart();
            // A course without the grade element gets baUnbekannt, the same kind the binding
            // reports for a grade that has a value but no `art`. This differs from the struct
            // default baKeine, which states that there is no grade.
            b.art1 = xb->Bewertung1() ? xb->Bewertung1()->Art() : baUnbekannt;
            b.wert1 = xb->Bewertung1() ? xb->Bewertung1()->Wert() : 0;
            b.art2 = xb->Bewertung2() ? xb->Bewertung2()->Art() : baUnbekannt;
            b.wert2 = xb->Bewertung2() ? xb->Bewertung2()->Wert() : 0;
            b.fremdsprache = xb->Fremdsprachentyp();
            j.belegungen.push_back(b);
        }
    if (const IXMLJahrgangsdaten_sonderpaedbedarfe sonderpaed = x->Sonderpaedbedarfe())
        for (int i = 0; i < sonderpaed->Count(); ++i)
            j.sonderpaed << sonderpaed->Get(i);
    return j;
}

// Maps old and new forms of the format onto one struct. The fallbacks apply only where the newer
// element gives nothing, so a current file is not affected by them.
Schueler Read(const IXMLSchueler& x) {
    Schueler s;
    s.person = Read(x->Person());
    s.identnummer = x->Identnummer();
    s.foerderbedarfab = x->Foerderbedarfab();
    s.aufnahme = x->Aufnahmedatum();
    s.abgang = x->Abgangsdatum();
    s.vonschule = x->Vonschule();
    s.nachschule = x->Nachschule();
    s.abschluss = Read(x->Abschluss());
    s.berufswunsch = x->Berufswunsch();
    s.ersteinschulJahr = x->ErsteinschulJahr();
    s.krankenkasse = x->Krankenkasse();
    s.geburtslandiso = Read(x->Geburtslandiso());
    s.zuzugsjahr = x->Zuzugsjahr();
    s.verkehrssprache = Read(x->Verkehrssprache());
    s.trend = x->Trendempfehlung();
    // An older file carries the recommendation in `vorschuleempf`. It is used when `empfehlung` is
    // missing or says empfKeine, so EMPFREALSCHULE there gives empfRealschule here.
    s.empfehlung = x->Empfehlung() == empfKeine ? x->Vorschuleempf() : x->Empfehlung();
    s.entscheidung = x->ElternentscheidungneuSchulformname();
    s.wunsch = x->ElternwunschneuSchulformname();
    s.konfession = Read(x->Konfession());
    s.geburtsort = x->Geburtsort();
    s.bemerkung = x->Versbemerkung();
    s.staatsangehoerigkeitiso = Read(x->Staatsangehoerigkeitiso());
    // Runs after the newer element was tried, and falls back to the older one with a `kennzahl`.
    // Its key lands in the same struct field that otherwise holds a country code such as TR.
    if (!s.staatsangehoerigkeitiso)
        s.staatsangehoerigkeitiso = Read(x->Staatsangehoerigkeit());
    if (const IXMLVerantwortliche list = x->Verantwortliche())
        for (int i = 0; i < list->Count(); ++i) {
            const IXMLVerantwortlicher v = list->Get(i);
            // Braces fill Verantwortlicher by position, and two neighbouring members are bool.
            // Swapping them would compile and exchange the two rights.
            s.verantwortliche.push_back(
                {Read(v->Person()), v->Erziehungsberechtigt(), v->Umgangsberechtigt(), v->Art()});
        }
    if (const IXMLbefristetevorgaenge list = x->Befristetevorgaenge())
        for (int i = 0; i < list->Count(); ++i)
            s.vorgaenge.push_back({list->Get(i)->Vorgang(), list->Get(i)->Von(), list->Get(i)->Bis()});
    s.herkunft = Read(x->Herkunft());
    if (const IXMLSchulform f = x->Nachschulform())
        s.nachschulform = Schulform{f->Bezeichnung(), f->Kennzahl(), f->Kuerzel()};
    if (const IXMLJahrgangsdatenliste list = x->Jahrgangsdatenliste())
        for (int i = 0; i < list->Count(); ++i)
            s.jahrgaenge.push_back(Read(list->Get(i)));
    return s;
}

// --- the fixture ---

Schueler Minimal() {
    Schueler s;
    s.person.nachname = QStringLiteral("Ohnedatum");
    s.person.vornamen = QStringLiteral("Olga");
    s.identnummer = QStringLiteral("000001");
    return s;
}

// Three pupils, and their order counts: EdgeCasesOfTheWrittenElements takes Anna at 0, Olga from
// Minimal() at 1 and Ben at 2. Anna fills nearly everything, Olga almost nothing, and Ben holds
// border values.
std::vector<Schueler> Fixture() {
    Schueler anna;
    // Several values are chosen to be hard to carry: umlauts, a street with angle brackets and an
    // ampersand, a postal code with a leading zero, a third address with nothing in it, picture
    // bytes that include zeros, and a fax contact without text. Each has to survive escaping and
    // decoding unchanged.
    anna.person = {QStringLiteral("Anna"),
                   QStringLiteral("Anna Maria"),
                   QStringLiteral("Müller-Lüdenscheid"),
                   QStringLiteral("von"),
                   QStringLiteral("Dr."),
                   QStringLiteral("jun."),
                   D(2012, 3, 4),
                   gWeiblich,
                   {{true, false, QStringLiteral("Bus 7"), QStringLiteral("Kreis Nord"), QStringLiteral("Lindenau"),
                     QStringLiteral("Ost"), QStringLiteral("01234"), QStringLiteral("Lindenweg 1")},
                    {false,
                     true,
                     {},
                     {},
                     QStringLiteral("Berg"),
                     {},
                     QStringLiteral("99999"),
                     QStringLiteral("Am Hang 3 <Hinterhaus> & Co")},
                    {}},
                   QByteArray::fromHex("ffd8ffe000104a464946000101ff00"),
                   {{kaTelefon, QStringLiteral("0815 4711"), true},
                    {kaEMail, QStringLiteral("anna@example.org"), false},
                    {kaBank, QStringLiteral("DE02120300000000202051"), false},
                    {kaFax, {}, false}}};
    anna.identnummer = QStringLiteral("123456");
    anna.foerderbedarfab = D(2020, 8, 1);
    anna.aufnahme = D(2018, 8, 15);
    anna.abgang = D(2024, 7, 31);
    anna.vonschule = QStringLiteral("Grundschule am Ort");
    anna.nachschule = QStringLiteral("Gymnasium Süd");
    anna.abschluss = Kennzahltext{QStringLiteral("03"), QStringLiteral("Realschulabschluss")};
    anna.berufswunsch = QStringLiteral("Ärztin");
    anna.ersteinschulJahr = 2018;
    anna.krankenkasse = QStringLiteral("AOK");
    anna.geburtslandiso = Kennzahltext{QStringLiteral("DE"), QStringLiteral("Deutschland")};
    anna.zuzugsjahr = 2015;
    // An engaged value with an empty key beside a filled text has to come back engaged, with the
    // text kept.
    anna.verkehrssprache = Kennzahltext{QString(), QStringLiteral("Deutsch")};
    anna.trend = empfGymnasium;
    anna.empfehlung = empfIGS;
    anna.entscheidung = QStringLiteral("Integrierte Gesamtschule");
    anna.wunsch = QStringLiteral("Gymnasium");
    anna.konfession = Kennzahltext{QStringLiteral("5"), QStringLiteral("islamisch")};
    anna.geburtsort = QStringLiteral("Köln");
    // The line break and the tab must come back as they are. A reader or writer that collapsed
    // white space would make the comparison fail.
    anna.bemerkung = QStringLiteral("Zeile 1\nZeile 2\tmit Tab");
    anna.staatsangehoerigkeitiso = Kennzahltext{QStringLiteral("TR"), QStringLiteral("Türkei")};
    Verantwortlicher mutter{{}, true, true, vaMutter};
    mutter.person.nachname = QStringLiteral("Müller");
    mutter.person.vornamen = QStringLiteral("Maria");
    mutter.person.geschlecht = gWeiblich;
    mutter.person.kontakte = {{kaTelefon, QStringLiteral("0815"), true}};
    Verantwortlicher sonstige{{}, false, true, vaSonstige};
    sonstige.person.nachname = QStringLiteral("Amt");
    Verantwortlicher gastvater{{}, false, false, vaGastVater};
    gastvater.person.nachname = QStringLiteral("Gast");
    anna.verantwortliche = {mutter, sonstige, gastvater};
    // The second entry is empty in all three fields. It checks that an entry is kept, and with it
    // the length of the list, even though it says nothing.
    anna.vorgaenge = {{QStringLiteral("Auslandsaufenthalt"), D(2023, 1, 1), D(2023, 6, 30)}, {{}, {}, {}}};
    anna.herkunft = Kennzahltext{QStringLiteral("01"), QStringLiteral("Grundschule")};
    anna.nachschulform = Schulform{QStringLiteral("Gymnasium"), 15, QStringLiteral("GY")};
    Jahrgang j5;
    j5.schulname = QStringLiteral("Oberschule Nord");
    j5.gliederung = QStringLiteral("Oberschule");
    j5.schulform = Kennzahltext{QStringLiteral("11"), QStringLiteral("Oberschule")};
    j5.gruppe = QStringLiteral("5a");
    j5.stufe = 5;
    j5.klassensprecher = true;
    j5.kreisrat = true;
    j5.jgk = jgkStellvertreter;
    j5.jssr = jssrStadtschuelerrat;
    j5.jss = jssSchuelersprecher;
    j5.jskr = jskrStellvertreter;
    j5.lehrmittelArt = QStringLiteral("entgeltlich");
    j5.bezahlt = true;
    // The raw number counts ten-thousandths, so 125000 is 12.5, which is the text the edge case
    // test expects in the file.
    j5.betrag = Currency::FromRaw(125000);
    j5.ausleiheDatum = D(2019, 9, 1);
    j5.foerderung = QStringLiteral("Lesen");
    j5.foerderungab = D(2019, 10, 1);
    j5.profil = QStringLiteral("Sport");
    j5.profil2 = QStringLiteral("Musik");
    j5.status = jgdsUeberweisungInnerhalbSchule;
    j5.enddatum = D(2020, 7, 31);
    j5.deutschab = D(2019, 8, 1);
    // Mathematik has ordinary values. Chor has no key and mostly defaults. Latein has an empty
    // key, a negative `von` and the kind baUnbekannt together with the value 7, so a value must
    // not get lost because its kind is unknown.
    j5.belegungen = {{QStringLiteral("07"), QStringLiteral("Mathematik"), QStringLiteral("M1"), knErhoeht, 1, 2,
                      baWahlpflicht, baWert, baKeine, 2, 0, fstZweite},
                     {std::nullopt,
                      QStringLiteral("Chor"),
                      {},
                      knGrundlegend,
                      0,
                      0,
                      baPflicht,
                      baKeine,
                      baBefreit,
                      0,
                      0,
                      fstNichtZutreffend},
                     {QString(),
                      QStringLiteral("Latein"),
                      {},
                      knUnbestimmt,
                      -1,
                      12,
                      baFoerder,
                      baUnbekannt,
                      baUnbekannt,
                      0,
                      7,
                      fstSonstige}};
    j5.sonderpaed = {QStringLiteral("Lernen"), QStringLiteral("Sprache")};
    // Stays at the defaults apart from two fields, which shows that left-out elements read back as
    // the defaults of Jahrgang.
    Jahrgang j6;
    j6.gruppe = QStringLiteral("6a");
    j6.stufe = 6;
    anna.jahrgaenge = {j5, j6};

    Schueler ben = Minimal();
    ben.person.rufname = QStringLiteral("Ben");
    // One day before 1899-12-30, the date that stands for empty. It must be kept as a real date
    // and not be confused with the empty one.
    ben.person.geburtsdatum = D(1899, 12, 29);
    ben.person.geschlecht = gMaennlich;
    ben.person.adressen = {{true, false, {}, {}, {}, {}, {}, {}}};
    // A single zero byte is the shortest picture there is, and it would vanish if the content were
    // handled as a zero-terminated string.
    ben.person.bild = QByteArray(1, '\0');
    ben.identnummer = QStringLiteral("000002");
    // A guardian whose surname is empty is expected to validate, whereas a pupil's empty surname
    // is refused. A guardian's person without any surname element is refused too, so writing an
    // empty surname must leave an element.
    ben.verantwortliche = {{{}, false, false, vaSonstige}};
    return {anna, Minimal(), ben};
}

// GoogleTest builds a new object of this class for each test, so each test has its own directory,
// which QTemporaryDir deletes at the end.
class VerkoXMLTest : public ::testing::Test {
protected:
    // The file is flushed and closed when the local QFile goes out of scope, so the path is ready
    // for xmllint or the loader as soon as the caller has it. The check is an EXPECT because
    // ASSERT macros need a function that returns void.
    QString Save(const IXMLVerko& verko, const QString& name = QStringLiteral("export.xml")) {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(verko->Element().Document()->SaveToBytes());
        return path;
    }
    // Uses one fixed name, and opening for writing truncates, so a second call within a test
    // replaces the earlier input. Use the returned file before calling again.
    QString SaveBytes(const QByteArray& bytes) {
        const QString path = FDir.filePath(QStringLiteral("eingabe.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir FDir;
};

TEST_F(VerkoXMLTest, WrittenPupilsValidateWithXmllintAndReadBackEqual) {
    const std::vector<Schueler> pupils = Fixture();
    const QString file = Save(WriteDocument(pupils));
    // xmllint judges the file independently of the binding, so a mistake shared by its writer and
    // reader does not go unnoticed.
    const XmllintResult oracle = RunXmllint(file, Schema());
    // Stops here when the tool could not be started, because a missing program would otherwise
    // look like an invalid file.
    ASSERT_TRUE(oracle.Started) << "xmllint (libxml2-utils) is needed";
    EXPECT_TRUE(oracle.Valid()) << oracle.Output.toStdString();

    const IXMLVerko back = LoadVerkoFile(file, Schema());
    EXPECT_EQ(back->Version(), QStringLiteral("1.5"));
    EXPECT_EQ(back->Programmversion(), QStringLiteral("2.11"));
    EXPECT_EQ(back->Dbversion(), QStringLiteral("2.11"));
    // Has to be an ASSERT: the loop indexes pupils by the count found in the file and would run
    // past the end if that count were larger.
    ASSERT_EQ(back->Count(), int(pupils.size()));
    for (int i = 0; i < back->Count(); ++i) {
        // Compares the complete pupil at once. A failure names just the index, so finding the
        // field means comparing the members one by one.
        const Schueler read = Read(back->Get(i));
        EXPECT_TRUE(read == pupils[std::size_t(i)]) << "pupil " << i;
    }
}

// Fixes the output byte by byte for the smallest pupil: indentation by two spaces, the final line
// break, the order of attributes and children, and which empty values still leave an element. Any
// change in the writer's form shows up here, even one that the schema would accept.
TEST_F(VerkoXMLTest, TheFormOfAWrittenFile) {
    const IXMLVerko verko = WriteDocument({Minimal()});
    const QByteArray ns = kVerkoNamespace;
    EXPECT_EQ(verko->Element().Document()->SaveToBytes().toStdString(),
              ("<?xml version=\"1.0\"?>\n"
               "<verko xmlns=\"" +
               ns +
               "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"" +
               ns +
               " verko.xsd\" version=\"1.5\" programmversion=\"2.11\" "
               "dbversion=\"2.11\">\n"
               "  <schueler>\n"
               "    <person>\n"
               "      <vorname/>\n"
               "      <vornamen>Olga</vornamen>\n"
               "      <nachname>Ohnedatum</nachname>\n"
               "      <geburtsdatum>1899-12-30</geburtsdatum>\n"
               "      <geschlecht>gUnbestimmt</geschlecht>\n"
               "      <adressen/>\n"
               "      <kontakte/>\n"
               "    </person>\n"
               "    <identnummer>000001</identnummer>\n"
               "    <befristetevorgaenge/>\n"
               "  </schueler>\n"
               "</verko>\n")
                  .toStdString());
}

// Looks at the tree in memory, before saving and loading, because the reader's defaults would hide
// whether an element was left out or written with its default value.
TEST_F(VerkoXMLTest, EdgeCasesOfTheWrittenElements) {
    const std::vector<Schueler> pupils = Fixture();
    const IXMLVerko verko = WriteDocument(pupils);
    const TXmlElement anna = verko->Get(0)->Element();
    const TXmlElement adressen = anna.Child(QStringLiteral("person")).Child(QStringLiteral("adressen"));
    const std::vector<TXmlElement> adresse = adressen.Children(QStringLiteral("adresse"));
    // The checks below index up to 2, so a wrong size must end the test here.
    ASSERT_EQ(adresse.size(), 3u);
    EXPECT_EQ(adresse[0].Child(QStringLiteral("hauptwohnsitz")).Text(), QStringLiteral("true"));
    // A yes/no field set to false leaves no element, while true is written as the word true.
    EXPECT_TRUE(adresse[0].Child(QStringLiteral("zweitwohnsitz")).IsNull());
    EXPECT_TRUE(adresse[2].Child(QStringLiteral("hauptwohnsitz")).IsNull());
    EXPECT_TRUE(adresse[2].Child(QStringLiteral("zweitwohnsitz")).IsNull());
    // An address without a place: an empty `ort` and an empty `strasse`.
    EXPECT_FALSE(adresse[2].Child(QStringLiteral("ort")).IsNull());
    EXPECT_EQ(adresse[2].Child(QStringLiteral("ort")).ChildCount(QStringLiteral("name")), 0);
    EXPECT_EQ(adresse[2].Child(QStringLiteral("strasse")).Text(), QString());

    const TXmlElement jahrgang =
        anna.Child(QStringLiteral("jahrgangsdatenliste")).Children(QStringLiteral("jahrgangsdaten"))[0];
    // The amount has a decimal point and no trailing zeros, whatever the locale writes. A comma,
    // as in 12,50, is refused by the schema.
    EXPECT_EQ(jahrgang.Child(QStringLiteral("lehrmittelgezahlterbetrag")).Text(), QStringLiteral("12.5"));
    const std::vector<TXmlElement> belegung =
        jahrgang.Child(QStringLiteral("belegungen")).Children(QStringLiteral("belegung"));
    // A grade of kind baKeine with value 0: the kind and no value.
    EXPECT_EQ(belegung[0].Child(QStringLiteral("bewertung2")).Child(QStringLiteral("art")).Text(),
              QStringLiteral("baKeine"));
    EXPECT_TRUE(belegung[0].Child(QStringLiteral("bewertung2")).Child(QStringLiteral("wert")).IsNull());
    // Chor was built with nullopt, so the attribute must be missing and not merely empty.
    EXPECT_FALSE(belegung[1].Child(QStringLiteral("fach")).HasAttribute(QStringLiteral("kennzahl")));
    // Default values are not treated alike: niveau, belegungsart and the number 0 are written out,
    // whereas fstNichtZutreffend leaves no element. A change to which ones are dropped breaks
    // these checks even if the round trip still holds.
    EXPECT_EQ(belegung[1].Child(QStringLiteral("niveau")).Text(), QStringLiteral("knGrundlegend"));
    EXPECT_EQ(belegung[1].Child(QStringLiteral("belegungsart")).Text(), QStringLiteral("baPflicht"));
    EXPECT_EQ(belegung[1].Child(QStringLiteral("von")).Text(), QStringLiteral("0"));
    EXPECT_TRUE(belegung[1].Child(QStringLiteral("fremdsprachentyp")).IsNull());

    // The second record: empty collections present, the empty enumerations left out.
    const TXmlElement j6 =
        anna.Child(QStringLiteral("jahrgangsdatenliste")).Children(QStringLiteral("jahrgangsdaten"))[1];
    for (const char* name : {"belegungen", "sonderpaedbedarfe"})
        EXPECT_FALSE(j6.Child(QString::fromLatin1(name)).IsNull()) << name;
    for (const char* name : {"status", "jgdklassensprecher", "lehrmittelausleiheart", "profil", "foerderung"})
        EXPECT_TRUE(j6.Child(QString::fromLatin1(name)).IsNull()) << name;

    // Olga: no guardians and no records, so no collection for them; the person's collections stand empty.
    const TXmlElement olga = verko->Get(1)->Element();
    EXPECT_TRUE(olga.Child(QStringLiteral("verantwortliche")).IsNull());
    EXPECT_TRUE(olga.Child(QStringLiteral("jahrgangsdatenliste")).IsNull());
    EXPECT_TRUE(olga.Child(QStringLiteral("empfehlung")).IsNull());
    EXPECT_TRUE(olga.Child(QStringLiteral("person")).Child(QStringLiteral("bild")).IsNull());

    // Ben's guardian of kind vaSonstige; his photo of one zero byte.
    const TXmlElement ben = verko->Get(2)->Element();
    EXPECT_EQ(ben.Child(QStringLiteral("verantwortliche"))
                  .Child(QStringLiteral("verantwortlicher"))
                  .Child(QStringLiteral("art"))
                  .Text(),
              QStringLiteral("vaSonstige"));
    EXPECT_EQ(ben.Child(QStringLiteral("person")).Child(QStringLiteral("bild")).Child(QStringLiteral("text")).Text(),
              QStringLiteral("00"));
}

// Wraps hand-written pupils in a root with the declared version 1.0 and no schema location. The
// content is inserted as it stands, so a case can hold any invalid markup. The second parameter
// lets a case use a foreign namespace.
QByteArray Document(const QByteArray& pupils, const QByteArray& ns = kVerkoNamespace) {
    return "<?xml version=\"1.0\"?>\n<verko xmlns=\"" + ns + "\" version=\"1.0\">\n" + pupils + "</verko>\n";
}

// One pupil in the old manner: old namespace, old element names, enumerations and TRUE in other
// letter cases, 1 for yes, and children in an unusual order. The loader has to accept it, and Read
// has to map it to the present fields.
TEST_F(VerkoXMLTest, WhatTheReaderTakesFromOlderFiles) {
    const QByteArray old = Document(
        "<schueler><identnummer>7</identnummer><vorschuleempf>EMPFREALSCHULE</vorschuleempf>"
        "<staatsangehoerigkeit kennzahl=\"000\">deutsch</staatsangehoerigkeit>"
        "<person><geschlecht>GWEIBLICH</geschlecht><titel>Freifrau</titel><vorname>Alte</vorname><nachname>A</nachname>"
        "<adressen><adresse><hauptwohnsitz>1</hauptwohnsitz><ort><plz>1</plz><name>X</name></ort></adresse>"
        "</adressen></person>"
        "<verantwortliche><verantwortlicher><erziehungsberechtigt>TRUE</erziehungsberechtigt></verantwortlicher>"
        "</verantwortliche>"
        "<jahrgangsdatenliste><jahrgangsdaten><belegungen><belegung><bewertung1><wert>3</wert></bewertung1>"
        "</belegung></belegungen></jahrgangsdaten></jahrgangsdatenliste>"
        "</schueler>\n",
        "http://www.altes-land.example/Verko");
    const QString file = SaveBytes(old);
    const IXMLVerko verko = LoadVerkoFile(file, Schema());
    ASSERT_EQ(verko->Count(), 1);
    const IXMLSchueler x = verko->Get(0);
    // Reading never creates nodes.
    EXPECT_FALSE(x->Nachschulform());
    // A null here proves two things: the element is absent, and asking for it on a loaded document
    // did not add it. While writing, the same getter yields a node.
    EXPECT_FALSE(x->Befristetevorgaenge());
    EXPECT_FALSE(x->Person()->Kontakte());
    const Schueler s = Read(x);
    EXPECT_EQ(s.person.rufname, QStringLiteral("Alte"));
    EXPECT_EQ(s.person.adelstitel, QStringLiteral("Freifrau"));
    EXPECT_EQ(s.person.geschlecht, gWeiblich);
    // A missing birth date and the written 1899-12-30 both end as the empty date, so the reader
    // cannot tell them apart.
    EXPECT_TRUE(s.person.geburtsdatum.IsEmpty());
    EXPECT_EQ(s.empfehlung, empfRealschule);
    ASSERT_TRUE(s.staatsangehoerigkeitiso.has_value());
    EXPECT_EQ(s.staatsangehoerigkeitiso->text, QStringLiteral("deutsch"));
    ASSERT_EQ(s.person.adressen.size(), 1u);
    EXPECT_TRUE(s.person.adressen[0].haupt);
    ASSERT_EQ(s.verantwortliche.size(), 1u);
    // The guardian has no `art` and no `person`; the kind falls back to vaSonstige and the person
    // to an empty one.
    EXPECT_EQ(s.verantwortliche[0].art, vaSonstige);
    EXPECT_TRUE(s.verantwortliche[0].erziehungsberechtigt);
    ASSERT_EQ(s.jahrgaenge.size(), 1u);
    // The grade has a value but no kind. It must come out as baUnbekannt and not as baKeine, which
    // would claim that there is no grade while wert1 is 3.
    EXPECT_EQ(s.jahrgaenge[0].belegungen[0].art1, baUnbekannt);
    EXPECT_EQ(s.jahrgaenge[0].belegungen[0].wert1, 3);
    // The loader moves the old namespace to the current one in the loaded tree, while the file on
    // disk stays as it was. That is why xmllint, which reads the disk file, must refuse it in the
    // next check.
    EXPECT_EQ(x->Element().Document()->Root().NamespaceUri(), QLatin1String(kVerkoNamespace));
    EXPECT_FALSE(RunXmllint(file, Schema()).Valid()) << "xmllint does not move the old namespace";
}

TEST_F(VerkoXMLTest, TheSchemaTakesWhatTheReaderTakesAndRefusesTheRest) {
    // Each case is a complete document with one expected verdict. Borders come in pairs:
    // 2147483647 passes and 2147483648 fails, 2020-02-29 passes and 2019-02-29 fails. In most
    // refused cases the rest of the pupil is valid, with a surname, so the refusal comes from the
    // point named.
    struct Case {
        const char* name;
        QByteArray document;
        // One verdict for both judges: the loader has to reach it for each case, and xmllint for
        // each case in the current namespace.
        bool valid;
    } cases[] = {
        {"no pupils", Document(""), true},
        {"any letter case and order",
         Document("<schueler><person><geschlecht>gmaennlich</geschlecht><nachname>N</nachname></person>"
                  "<jahrgangsdatenliste><jahrgangsdaten><klassensprecher>FALSE</klassensprecher>"
                  "<status>JGDSABGANG</status></jahrgangsdaten></jahrgangsdatenliste>"
                  "<identnummer>1</identnummer></schueler>\n"),
         true},
        {"a member name that names no member",
         Document("<schueler><person><geschlecht>gSaechlich</geschlecht><nachname>N</nachname></person></schueler>\n"),
         false},
        {"a pupil's empty surname", Document("<schueler><person><nachname/></person></schueler>\n"), false},
        {"a pupil's surname of blanks", Document("<schueler><person><nachname> \t\n </nachname></person></schueler>\n"),
         false},
        {"a pupil's empty second surname",
         Document("<schueler><person><nachname>N</nachname><nachname></nachname></person></schueler>\n"), false},
        {"a yes/no that is neither",
         Document("<schueler><person><nachname>N</nachname><adressen><adresse><hauptwohnsitz>ja"
                  "</hauptwohnsitz></adresse></adressen></person></schueler>\n"),
         false},
        {"a German date",
         Document("<schueler><aufnahmedatum>01.08.2020</aufnahmedatum><person><nachname>N</nachname></person>"
                  "</schueler>\n"),
         false},
        {"an impossible date",
         Document("<schueler><person><nachname>N</nachname><geburtsdatum>2020-13-45</geburtsdatum></person>"
                  "</schueler>\n"),
         false},
        {"February 29th of a common year",
         Document("<schueler><person><nachname>N</nachname></person><abgangsdatum>2019-02-29</abgangsdatum>"
                  "</schueler>\n"),
         false},
        {"a date with a time zone",
         Document("<schueler><person><nachname>N</nachname></person><abgangsdatum>2020-02-29Z</abgangsdatum>"
                  "</schueler>\n"),
         false},
        {"the empty date and a leap day",
         Document("<schueler><person><nachname>N</nachname><geburtsdatum>1899-12-30</geburtsdatum></person>"
                  "<abgangsdatum>2020-02-29</abgangsdatum></schueler>\n"),
         true},
        {"a grade beyond 32 bits",
         Document("<schueler><person><nachname>N</nachname></person><jahrgangsdatenliste><jahrgangsdaten>"
                  "<belegungen><belegung><bewertung1><wert>99999999999</wert></bewertung1></belegung></belegungen>"
                  "</jahrgangsdaten></jahrgangsdatenliste></schueler>\n"),
         false},
        {"the largest and smallest 32-bit numbers",
         Document("<schueler><person><nachname>N</nachname></person><zuzugsjahr>2147483647</zuzugsjahr>"
                  "<ersteinschulJahr>-2147483648</ersteinschulJahr></schueler>\n"),
         true},
        {"a year one beyond 32 bits",
         Document("<schueler><person><nachname>N</nachname></person><zuzugsjahr>2147483648</zuzugsjahr>"
                  "</schueler>\n"),
         false},
        {"an empty pupil", Document("<schueler/>\n"), false},
        {"a pupil without person", Document("<schueler><identnummer>1</identnummer></schueler>\n"), false},
        {"a person without surname", Document("<schueler><person><rufname>R</rufname></person></schueler>\n"), false},
        {"a guardian without surname",
         Document("<schueler><person><nachname>N</nachname></person><verantwortliche><verantwortlicher><person>"
                  "<rufname>R</rufname></person></verantwortlicher></verantwortliche></schueler>\n"),
         false},
        {"the surname anywhere among the person's children, the person anywhere among the pupil's",
         Document("<schueler><identnummer>1</identnummer><person><vorname/><kontakte/><nachname>N</nachname><rufname>R"
                  "</rufname></person><aufnahmedatum>2020-08-01</aufnahmedatum></schueler>\n"),
         true},
        {"a German amount",
         Document("<schueler><person><nachname>N</nachname></person><jahrgangsdatenliste><jahrgangsdaten>"
                  "<lehrmittelgezahlterbetrag>12,50</lehrmittelgezahlterbetrag></jahrgangsdaten>"
                  "</jahrgangsdatenliste></schueler>\n"),
         false},
        {"an unknown element",
         Document("<schueler><person><nachname>N</nachname></person><lieblingsfarbe>blau</lieblingsfarbe>"
                  "</schueler>\n"),
         false},
        {"another root", "<?xml version=\"1.0\"?><filter xmlns=\"http://www.altes-land.example/Verko\"/>", false},
        {"another path", Document("", "http://www.altes-land.example/Verkofilter"), false},
    };
    for (const Case& c : cases) {
        const QString file = SaveBytes(c.document);
        bool valid = true;
        // Only a validation error counts as a refusal. Any other exception leaves the test body
        // and is reported as a failure, so a crash of the loader cannot pass for a correct no.
        try {
            LoadVerkoFile(file, Schema());
        } catch (const EValidateXMLError&) {
            valid = false;
        }
        // An EXPECT with the name of the case, so one wrong verdict does not hide the cases after
        // it.
        EXPECT_EQ(valid, c.valid) << c.name;
        // xmllint is asked only about documents in the current namespace, since it does not move
        // an old one as the loader does. This leaves out the last two cases, whose namespace is
        // foreign.
        if (QByteArray(c.document).contains(kVerkoNamespace)) {
            EXPECT_EQ(RunXmllint(file, Schema()).Valid(), c.valid) << c.name;
        }
    }
}

// The export validates its file in parts, each with the file's head and tail (TXmlStromPruefung): that finds what a
// check of the whole file finds only while the root holds nothing but a sequence of pupils and nothing in the
// schema relates one pupil to another.
TEST(VerkoSchema, TheRootHoldsAPlainSequenceOfPupilsAndNoConstraintSpansThem) {
    // libxml2 takes the file name as bytes, so the path is converted to the encoding of the file
    // system first.
    const QByteArray pfad = QFile::encodeName(Schema());
    // The option forbids network access while parsing, so the result depends on the local file
    // alone.
    xmlDocPtr doc = xmlReadFile(pfad.constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlXPathContextPtr xpath = xmlXPathNewContext(doc);
    // XPath has no default namespace, so the prefix used in the expressions has to be bound here.
    // Without it, evaluating them fails and each count comes back as -1.
    xmlXPathRegisterNs(xpath, BAD_CAST "xs", BAD_CAST "http://www.w3.org/2001/XMLSchema");
    // Returns -1 when the expression fails or gives no number. The expected counts are 0 and 1, so
    // a broken expression cannot pass as a correct result, not even for the check that wants zero.
    // The number is copied before the result object is freed.
    const auto anzahl = [&](const char* ausdruck) {
        xmlXPathObjectPtr ergebnis = xmlXPathEvalExpression(BAD_CAST ausdruck, xpath);
        const double n = ergebnis && ergebnis->type == XPATH_NUMBER ? ergebnis->floatval : -1;
        xmlXPathFreeObject(ergebnis);
        return n;
    };
    // Uniqueness and key constraints can compare one pupil with another. A part of the file would
    // not show such a conflict, so there must be none anywhere in the schema.
    EXPECT_EQ(anzahl("count(//xs:unique | //xs:key | //xs:keyref)"), 0);
    EXPECT_EQ(anzahl("count(/xs:schema/xs:element)"), 1) << "the root is the only global element";
    // Together with the next two checks this proves the shape step by step: apart from attributes
    // the root type has one child, the sequence in it has one member, and that member is
    // `schueler` without an upper limit. A second element beside the pupils would raise the count
    // to 2.
    EXPECT_EQ(anzahl("count(/xs:schema/xs:element[@name='verko']/xs:complexType/*[not(self::xs:attribute)])"), 1);
    EXPECT_EQ(anzahl("count(/xs:schema/xs:element[@name='verko']/xs:complexType/xs:sequence/*)"), 1);
    EXPECT_EQ(anzahl("count(/xs:schema/xs:element[@name='verko']/xs:complexType/xs:sequence/"
                     "xs:element[@name='schueler'][@maxOccurs='unbounded'])"),
              1);
    // The context refers to the document, so it goes first. The checks above are EXPECTs, so a
    // failed one still reaches this cleanup.
    xmlXPathFreeContext(xpath);
    xmlFreeDoc(doc);
}

TEST(VerkoBinding, ABoundDocumentMustHoldVerkoInOurNamespace) {
    // Name and namespace are tested apart: first the right name in a foreign namespace, then the
    // wrong name in the right namespace. The third document is made without Create and so was
    // never given a root name.
    EXPECT_THROW(GetVerko(TXmlDocument::Create(QStringLiteral("verko"), QStringLiteral("urn:fremd"))), Exception);
    EXPECT_THROW(GetVerko(TXmlDocument::Create(QStringLiteral("filter"), QLatin1String(kVerkoNamespace))), Exception);
    EXPECT_THROW(GetVerko(std::make_shared<TXmlDocument>()), Exception);
    EXPECT_NO_THROW(GetVerko(TXmlDocument::Create(QStringLiteral("verko"), QLatin1String(kVerkoNamespace))));
    // The list is compared with its order, oldest first, and its last entry is the version that
    // the round trip test expects in a new file.
    EXPECT_EQ(VerkoVersions(), QString::fromLatin1("0.9 1.0 1.1 1.2 1.3 1.4 1.5").split(QLatin1Char(' ')));
}

// Inserting at an index past the end appends instead of failing. The numbers go from 2 to 1, 2 and
// then, through Insert(9), to 1, 2, 3. Reading is strict: Get(3) with three pupils throws
// ERangeError.
TEST(VerkoBinding, CollectionsAddAndInsertInOrder) {
    const IXMLVerko verko = NewVerko();
    verko->Add()->SetIdentnummer(QStringLiteral("2"));
    verko->Insert(0)->SetIdentnummer(QStringLiteral("1"));
    verko->Insert(9)->SetIdentnummer(QStringLiteral("3"));
    ASSERT_EQ(verko->Count(), 3);
    // Identification number i + 1 at index i proves the order, not just that all three pupils are
    // there.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(verko->Get(i)->Identnummer(), QString::number(i + 1));
    EXPECT_THROW(verko->Get(3), ERangeError);
    // The chain works on a document under construction, where each getter yields a node to
    // continue with. On a loaded pupil without yearly records the first step would be null.
    const IXMLJahrgangsdaten_sonderpaedbedarfe list = verko->Get(0)->Jahrgangsdatenliste()->Add()->Sonderpaedbedarfe();
    list->Add(QStringLiteral("b"));
    // The list of plain strings follows the same rule as the compound collections: inserting at 0
    // puts the entry in front, so b moves to index 1.
    list->Insert(0, QStringLiteral("a"));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get(0), QStringLiteral("a"));
    EXPECT_EQ(list->Get(1), QStringLiteral("b"));
}

} // namespace
} // namespace verko::test
