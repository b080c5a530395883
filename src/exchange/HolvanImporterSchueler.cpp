// The pupil tables of the import from the other program: one record per pupil and school year.
#include "exchange/HolvanImporter.h"

#include "base/Currency.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "exchange/HolvanTabelle.h"
#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AlleSchuelerListe.h"
#include "model/ApplicationData.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/Bild.h"
#include "model/Fach.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/Foerderung.h"
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/IdentFactory.h"
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Krankenkasse.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ListFinder.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <cmath>

namespace {

// A stand-in of a stored (or to be stored) person for a membership or a year record: its identity and names,
// clean, so that saving what holds it never writes the person.
template <class T> std::unique_ptr<T> PersonKopie(const TPerson& person) {
    // The copy takes over the OID, so lookups by OID find the same person whichever object they
    // meet. AlsUnveraendertFuehren has to stay behind the setters: the copy must end up clean, and
    // a setter added after that call could mark it as changed again.
    auto kopie = std::make_unique<T>();
    kopie->OID() = person.OID();
    kopie->SetNachname(person.Nachname());
    kopie->SetRufname(person.Rufname());
    kopie->SetNamenszusatz(person.Namenszusatz());
    kopie->SetGeschlecht(person.Geschlecht());
    kopie->SetGeburtsdatum(person.Geburtsdatum());
    kopie->SetIdentNummer(person.IdentNummer());
    AlsUnveraendertFuehren(*kopie);
    return kopie;
}

// Walks the whole list without stopping, so with two links of the same kind the later one wins.
// Deleted links and links without a person are passed over. The result is null when nothing
// matches and still belongs to its link, so the caller must not free it.
TVerantwortlicher* LetzterVerantwortlicher(const TSchueler& s, TVerantwortlichenArt art) {
    TVerantwortlicher* letzter = nullptr;
    for (const TSchuelerVerantwortlicher* link : *s.Verantwortliche())
        if (!link->Deleted() && link->Verantwortlicher() && link->Verantwortlicher()->Art() == art)
            letzter = link->Verantwortlicher();
    return letzter;
}

// Turns a label that cannot be translated into -1 instead of letting the exception through.
// Callers can then compare start years as plain numbers, and a single odd label does not end the
// run.
int StartJahr(const QString& bezeichnung) {
    try {
        return TSchuljahr::TranslateBezeichnung(bezeichnung);
    } catch (const Exception&) {
        return -1;
    }
}

// Gives -1 when the record has no Schulgliederung or that one has no school year. The new record
// of an import is therefore put into its class before its year is asked for.
int StartJahr(const TAktiveJahrgangsdaten& jgd) {
    const TSchulgliederung* sg = jgd.GetSchulgliederung();
    const TSchuljahr* sj = sg ? sg->GetSchuljahr() : nullptr;
    return sj ? sj->GetSchuljahr() : -1;
}

// Closing date of a school year. Callers pass the start year plus one: a year that began in 2016
// is closed with EndeJuli(2017), which is 31 July 2017.
TDateTime EndeJuli(int jahr) {
    return TDateTime::EncodeDate(jahr, 7, 31);
}

template <class L> bool HatPerson(const L& liste, const TOID& oid) {
    for (const auto* eintrag : liste)
        if (!eintrag->Deleted() && eintrag->Person() && eintrag->Person()->OID() == oid)
            return true;
    return false;
}

// The same test as HatPerson for the lists whose entries carry a Verantwortlicher in place of a
// Person.
template <class L> bool HatVerantwortlichen(const L& liste, const TOID& oid) {
    for (const auto* eintrag : liste)
        if (!eintrag->Deleted() && eintrag->Verantwortlicher() && eintrag->Verantwortlicher()->OID() == oid)
            return true;
    return false;
}

} // namespace

// Each file gets a band of the progress range. With bandStart 20 and bandBreite 30 the display
// starts at 20, LeseSchueler moves it on record by record, and the last call puts it at 50 even
// for a table without records.
void THolvanImporter::ImportiereDatei(const QString& datei, int bandStart, int bandBreite) {
    ZeigeFortschritt(bandStart, datei);
    LeseSchueler(datei, bandStart, bandBreite);
    ZeigeFortschritt(bandStart + bandBreite, datei);
}

// Reads the table record by record and keeps FDatensatz filled just while a record is being worked
// on, so that messages raised in that time can name it.
void THolvanImporter::LeseSchueler(const QString& datei, int bandStart, int bandBreite) {
    // Resets the reading state on every way out, including cancellation and errors. Because the
    // destructor runs while an exception unwinds, a handler outside this method finds FDatensatz
    // already empty; whatever wants to name the record has to do so before the exception leaves.
    struct Ende {
        THolvanImporter& I;
        QString Datei;
        ~Ende() {
            I.FSchuelerAnzahl = 0;
            I.FGelesen = 0;
            I.FDatensatz.clear();
            I.ZeigeFortschritt(-1, Datei);
        }
    } ende{*this, datei};
    auto t = OeffneTabelle(datei);
    t->Last();
    t->First();
    FSchuelerAnzahl = t->RecordCount();
    for (; !t->Eof();) {
        // Cancellation is looked at between records, so a record is either not begun or worked
        // through. Without a progress window there is nothing to cancel with and the loop runs to
        // the end.
        if (FFenster && FFenster->Abbruch())
            throw EHolvanImportAbbruch(QStringLiteral(
                "Das Übernehmen von Holvan-Daten wurde während des Lesens von Schülerdaten abgebrochen."));
        ZeigeFortschritt(-1, datei);
        FDatensatz =
            QStringLiteral("Datensatz %1 der Tabelle %2 (%3, %4)")
                .arg(t->RecNo())
                .arg(QFileInfo(datei).fileName(), t->Text(QStringLiteral("NAME")), t->Text(QStringLiteral("VORNAME")));
        LeseSchuelerDatensatz(*t);
        FDatensatz.clear();
        FGelesen = t->RecNo();
        t->Next();
        // Runs after Next(), so RecNo() - 1 is the number of records done. With a band from 20 of
        // width 30 and 200 records, arriving at record 101 gives 20 + round(30 * 100 / 200) = 35.
        // The factor is a double so that the division keeps its fraction until the rounding.
        ZeigeFortschritt(bandStart + int(std::lround(double(bandBreite) * (t->RecNo() - 1) / FSchuelerAnzahl)), datei);
    }
}

// Looks first among the pupils taken up in this run, then, if the option is set, in the database.
// The first lookup ignores letter case through upper-cased keys, the second compares the ident
// number exactly. Null means unknown, and LeseSchuelerDatensatz decides whether a new pupil is
// created.
TSchueler* THolvanImporter::FindeSchueler(const QString& ident) {
    if (TSchueler* s = FImportierteSchuelerIndex.value(ident.toUpper()))
        return s;
    if (!FOptions.Enthaelt(hioSchuelerSuchen) || ident.isEmpty())
        return nullptr;
    // The list of stored pupils is loaded at the first need and kept for the rest of the run.
    // Pupils created during the run do not appear in it; they are found through
    // FImportierteSchuelerIndex.
    if (!FAlleSchueler) {
        FAlleSchueler = std::make_unique<TAlleSchuelerListe>();
        FAlleSchueler->ReadPK();
    }
    for (const TSchueler* gespeichert : *FAlleSchueler)
        if (gespeichert->IdentNummer() == ident) {
            // The list entry serves just for the comparison; the pupil itself is read into an
            // object of its own with its children. FGefundeneSchueler owns it, and since that
            // vector holds unique_ptrs, the returned pointer stays valid when the vector grows.
            auto s = std::make_unique<TSchueler>();
            s->OID() = gespeichert->OID();
            s->Read();
            s->EnsureChildrenLoaded();
            FGefundeneSchueler.push_back(std::move(s));
            return FGefundeneSchueler.back().get();
        }
    return nullptr;
}

// Fills a pupil that already sits in the application's list. The order matters in two places: the
// main address must exist before the parents, who get a copy of it, and name, birth date and sex
// must be set before ImportiereBild, which builds the photo's file name from them.
void THolvanImporter::NeuerSchueler(TSchueler& s, const THolvanTabelle& t) {
    TApplicationData& app = AppData();
    const QString nachname = t.Text(QStringLiteral("NAME"));
    const QString vorname = t.Text(QStringLiteral("VORNAME"));
    const QString ident = t.Text(QStringLiteral("IDENT"));
    s.SetRufname(vorname);
    s.SetNachname(nachname);
    s.SetGeburtsdatum(t.Datum(QStringLiteral("GEBOREN")));
    // A number that fails the check is not stored, and the warning quotes it as it stood in the
    // table. Later lookups go by the stored IdentNummer(), so they do not see the rejected text.
    if (TIdentFactory::IsValidIdentNummer(ident))
        s.SetIdentNummer(ident);
    else
        Warnung(QStringLiteral("Schüler(in) \"%1, %2\" hat keine Gültige Identnummer: (\"%3\"). Es wird eine Verko "
                               "Identnummer vergeben.")
                    .arg(nachname, vorname, ident));
    s.SetErstEinschulJahr(t.Ganzzahl(QStringLiteral("EINSCH_GS")));
    s.SetAufnahmedatum(t.Datum(QStringLiteral("AUFN_DATUM")));
    s.SetVonSchule(t.Text(QStringLiteral("VON_SCHULE")));
    if (!t.IstNull(QStringLiteral("ABGANG_DAT")))
        s.SetAbgangsdatum(t.Datum(QStringLiteral("ABGANG_DAT")));
    s.SetNachSchule(t.Text(QStringLiteral("NACH_SCHUL")));
    s.SetGeburtsort(t.Text(QStringLiteral("GEB_ORT")));
    s.SetStaatsangehoerigkeit(FindeLandIso(t.Text(QStringLiteral("STAAT"))));
    s.SetKonfession(FindeKonfession(t.Text(QStringLiteral("KONFESSION")), s));
    const QString kasse = t.Text(QStringLiteral("KR_KASSE"));
    // KR_KASSE has two uses, chosen by FKrankenkasseIstKK: here its text is looked up as a health
    // insurer, otherwise it becomes a further telephone contact below. An insurer that is not
    // found leaves a log note and a null reference, and the import goes on.
    if (FKrankenkasseIstKK && !kasse.isEmpty()) {
        auto* k = static_cast<TKrankenkasse*>(
            TListFinder::Find(QString(), kasse, nfoIgnore, true, *app.Krankenkassen(), FUI));
        if (!k)
            LogNotiz(QStringLiteral("Krankenkasse nicht zugeordnet: ") + kasse);
        s.SetKrankenkasse(k);
    }
    const QString empfehlung = t.Text(QStringLiteral("EMPFEHLUNG"));
    const int e = Empfehlung(empfehlung);
    if (e < 0)
        LogNotiz(QStringLiteral("Empfehlung konnte nicht zugeordnet werden: ") + empfehlung);
    // An unknown code comes back as -1, which is not a value of the enumeration, so it is replaced
    // by empfKeine before it is stored.
    s.SetEmpfehlung(e < 0 ? empfKeine : e);
    QString abschluss = t.Text(QStringLiteral("ABSCHLUSS"));
    // Non-breaking spaces become plain ones before the comparison. This matters for one inside the
    // text, which trimming would leave in place and which would keep an otherwise equal Kennzahl
    // from matching. Letter case is ignored, and the first entry that is not deleted wins.
    abschluss.replace(QChar(0x00A0), QLatin1Char(' '));
    abschluss = abschluss.trimmed();
    if (!abschluss.isEmpty()) {
        TAbschlussArt* gefunden = nullptr;
        for (TAbschlussArt* a : *app.Abschlussarten())
            if (!a->Deleted() && AnsiSameText(a->Kennzahl(), abschluss)) {
                gefunden = a;
                break;
            }
        if (!gefunden)
            Warnung(
                QStringLiteral("Die folgende Abschlussart wurde nicht gefunden: Bezeichung: \"%1\"").arg(abschluss));
        s.SetAbschluss(gefunden);
    }
    // Just the lower-case letters "w" and "m" are recognised. With other content the sex is not
    // set and a log note names the pupil.
    const QString geschlecht = t.Text(QStringLiteral("GESCHLECHT"));
    if (geschlecht == QLatin1String("w"))
        s.SetGeschlecht(gWeiblich);
    else if (geschlecht == QLatin1String("m"))
        s.SetGeschlecht(gMaennlich);
    else
        LogNotiz(QStringLiteral("Ungültiges Geschlecht: '") + geschlecht + QStringLiteral("'") +
                 QStringLiteral(" bei ") + nachname + QStringLiteral(", ") + vorname);

    const QString strasse = t.Text(QStringLiteral("STRASSE"));
    std::unique_ptr<TAdresse> haupt =
        NeueAdresse(strasse, t.Text(QStringLiteral("PLZ")), t.Text(QStringLiteral("ORT")),
                    t.Text(QStringLiteral("ORTSTEIL")), t.Text(QStringLiteral("LANDKREIS")),
                    t.Text(QStringLiteral("LINIE")), t.Text(QStringLiteral("HALTESTELL")), true);
    // The pointer is taken before the object moves into the pupil's list, because the parents'
    // addresses are built from it further down. It is null when NeueAdresse returned nothing, and
    // then the parents get no address either.
    TAdresse* hauptAdresse = haupt.get();
    if (haupt)
        s.Adressen()->Add(std::move(haupt));
    const QString strasse2 = t.Text(QStringLiteral("STRASSE2"));
    const QString ort2 = t.Text(QStringLiteral("ORT2"));
    // A second address needs a street that differs from the first and a town. A record that
    // repeats its main street in STRASSE2 therefore yields one address, not two.
    if (!strasse2.isEmpty() && strasse2 != strasse && !ort2.isEmpty())
        if (auto zweite = NeueAdresse(strasse2, t.Text(QStringLiteral("PLZ2")), ort2, QString(), QString(), QString(),
                                      QString(), false))
            s.Adressen()->Add(std::move(zweite));
    const QString telefon = t.Text(QStringLiteral("TELEFON"));
    if (!t.IstNull(QStringLiteral("TELEFON")))
        s.Kontakte()->Add(NeuerKontakt(telefon, kaTelefon));
    const QString telefon2 = t.Text(QStringLiteral("TELEFON2"));
    // A second number equal to the first would give the same contact twice, so it is left out.
    if (!telefon2.isEmpty() && telefon2 != telefon)
        s.Kontakte()->Add(NeuerKontakt(telefon2, kaTelefon));
    if (!FKrankenkasseIstKK && !kasse.isEmpty())
        s.Kontakte()->Add(NeuerKontakt(kasse, kaTelefon));

    struct Elternteil {
        QString Suffix;
        TGeschlecht Geschlecht;
        TVerantwortlichenArt Art;
    };
    // The same steps run for both parents, with the column names put together from a stem and a
    // suffix: NAME + "_W" gives NAME_W for the mother, NAME + "_M" gives NAME_M for the father. An
    // empty surname means that the parent is not created, even if first name or title are filled.
    for (const Elternteil& e : {Elternteil{QStringLiteral("_W"), gWeiblich, vaMutter},
                                Elternteil{QStringLiteral("_M"), gMaennlich, vaVater}}) {
        const QString name = t.Text(QStringLiteral("NAME") + e.Suffix);
        if (name.isEmpty())
            continue;
        auto v = TtiObject::CreateNew<TVerantwortlicher>();
        v->SetNachname(name);
        v->SetRufname(t.Text(QStringLiteral("VORNAME") + e.Suffix));
        v->SetAkadTitel(t.Text(QStringLiteral("TITEL") + e.Suffix));
        v->SetGeschlecht(e.Geschlecht);
        v->SetErziehungsberechtigt(true);
        v->SetArt(e.Art);
        // Each parent gets an address object of its own, since an address belongs to the list it
        // is moved into and cannot be shared with the pupil. It is rebuilt from the parts of the
        // main address; line and stop are passed empty and the OPNV value is taken over
        // afterwards.
        if (hauptAdresse) {
            const TOrt* ort = hauptAdresse->Ort();
            if (auto kopie = NeueAdresse(hauptAdresse->Strasse(), ort ? ort->PLZ() : QString(),
                                         ort ? ort->Name() : QString(), ort ? ort->Ortsteil() : QString(),
                                         ort ? ort->Landkreis() : QString(), QString(), QString(), true)) {
                kopie->SetOPNV(hauptAdresse->OPNV());
                v->Adressen()->Add(std::move(kopie));
            }
        }
        auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>(s.Verantwortliche());
        link->SetVerantwortlicher(std::move(v));
        s.Verantwortliche()->Add(std::move(link));
    }
    ImportiereBild(s);
    PruefeGueltigkeit(s, QStringLiteral("Schueler(in)"), nachname + QStringLiteral(", ") + vorname);
}

// The prefix selects the parent: with "SIE_" the columns are SIE_FACH1 to SIE_FACH4, SIE_KL_VOR
// and so on. Faecher gets four entries in each case, empty ones included; TrageElternvertretungEin
// skips the empty ones.
THolvanElternRollen THolvanImporter::ElternRollen(const THolvanTabelle& t, const QString& p) const {
    THolvanElternRollen r;
    for (int i = 1; i <= 4; ++i)
        r.Faecher << t.Text(p + QStringLiteral("FACH%1").arg(i));
    r.KlasseVorsitz = t.Logisch(p + QStringLiteral("KL_VOR"));
    r.KlasseStellv = t.Logisch(p + QStringLiteral("KL_STE"));
    r.Klassenkonferenz = t.Logisch(p + QStringLiteral("KL_KON"));
    r.SchuleMitglied = t.Logisch(p + QStringLiteral("SE_MIT"));
    r.SchuleVorsitz = t.Logisch(p + QStringLiteral("SE_VOR"));
    r.SchuleStellv = t.Logisch(p + QStringLiteral("SE_STE"));
    r.Gesamtkonferenz = t.Logisch(p + QStringLiteral("SE_KON"));
    return r;
}

// Takes one record through these stages: find or create the pupil, repair if asked, build the year
// record, find or create Schulgliederung and class, put the year record into the class, close
// older years and enter the parents' offices. An exception thrown here leaves LeseSchueler and
// ends the reading of the table.
void THolvanImporter::LeseSchuelerDatensatz(const THolvanTabelle& t) {
    TApplicationData& app = AppData();
    const bool importieren = FOptions.Enthaelt(hioSchuelerImportieren);
    const QString ident = t.Text(QStringLiteral("IDENT"));
    const QString nachname = t.Text(QStringLiteral("NAME"));
    const QString vorname = t.Text(QStringLiteral("VORNAME"));
    TSchueler* s = FindeSchueler(ident);

    if (s && importieren && s->ObjectState() == posCreate) {
        const QString text = QStringLiteral("Zu importierende(r) Schüler(in) %1, %2 hat die gleiche Identnr. wie zu "
                                            "importierende Schüler(in) %3,%4.")
                                 .arg(nachname, vorname, s->Nachname(), s->Rufname());
        // "Übergehen" is the Ignore button.
        const TUserAnswer antwort =
            FUI.Ask(QString(),
                    text + QStringLiteral("\r\n") +
                        QStringLiteral("Wollen Sie den Schüler/die Schülerin übergehen oder den Import abbrechen?"),
                    TUserAnswer::Ignore | TUserAnswer::Abort, TUserAnswer::Abort, TUserMessageKind::Error);
        FMsgAnswer = int(antwort);
        if (antwort == TUserAnswer::Abort)
            throw Exception(text);
        if (antwort == TUserAnswer::Ignore) {
            Warnung(text + QStringLiteral("\rDatensatz übergangen."));
            return;
        }
    }
    if (!s) {
        // Without the import option no pupils are created, so a record whose pupil is unknown has
        // nothing to repair and is passed over.
        if (!importieren)
            return;
        auto neu = TtiObject::CreateNew<TSchueler>(app.SchuelerListe());
        // The raw pointer is kept because the list takes over ownership in the next statement. The
        // pupil is added before it is filled and stays in the list from then on.
        s = neu.get();
        app.SchuelerListe()->Add(std::move(neu));
        NeuerSchueler(*s, t);
    }
    // Looked up after NeuerSchueler has run, so that for a new pupil the parents just created are
    // found. Either pointer may be null, and the offices of that parent are then left out at the
    // end.
    TVerantwortlicher* mutter = LetzterVerantwortlicher(*s, vaMutter);
    TVerantwortlicher* vater = LetzterVerantwortlicher(*s, vaVater);

    if (FOptions.Enthaelt(hioReparaturModus))
        RepariereSchueler(*s, t);
    // A run that repairs without importing ends here; what follows builds a new year record.
    if (!importieren)
        return;

    // The year record belongs to this method until it is moved into the class. On a return before
    // that point it is destroyed together with the enrolments it has collected.
    auto y = TtiObject::CreateNew<TAktiveJahrgangsdaten>();
    const QString foerderung = FoerderungText(t.Text(QStringLiteral("AUSL_FOERD")));
    if (!foerderung.isEmpty()) {
        auto* f = static_cast<TFoerderung*>(
            TListFinder::Find(QString(), foerderung, nfoIgnore, true, *app.FoerderungenListe(), FUI));
        if (!f)
            Warnung(QStringLiteral("Förderung '%1' nicht gefunden.").arg(foerderung));
        y->SetFoerderung(f);
    }
    y->SetFoerderbedarfDeutschAb(t.Datum(QStringLiteral("DATAUSSIED")));
    // The columns are used for something other than their names suggest: INVNR1 holds the name of
    // the kind of lending, INVNR2 the amount paid and T1 the mark that it is paid. The kind is
    // compared exactly, and an unknown one leaves a warning and a null reference.
    const QString ausleihe = t.Text(QStringLiteral("INVNR1"));
    if (!ausleihe.isEmpty()) {
        TLehrmittelausleihe* art = nullptr;
        for (TLehrmittelausleihe* a : *app.Lehrmittelausleihen())
            if (!a->Deleted() && a->Bezeichnung() == ausleihe) {
                art = a;
                break;
            }
        if (!art)
            Warnung(QStringLiteral("Lehrmittelausleihe-Art '%1' konnte nicht zugeordnet werden.").arg(ausleihe));
        y->SetLehrmittelausleihe(art);
    }
    y->SetLehrmittelGezahlterBetrag(Currency::FromDouble(FeldAlsZahl(t, QStringLiteral("INVNR2"))));
    y->SetLehrmittelBezahlt(t.Logisch(QStringLiteral("T1")));
    y->SetKlassensprecher(t.Logisch(QStringLiteral("KLASSENSPR")) ? jgkKlassensprecher : jgkKeineFunktion);
    y->SetSchuelersprecher(t.Logisch(QStringLiteral("SCHULSPR")) ? jssSchuelersprecher : jssKeineFunktion);
    y->SetStadtschuelerrat(t.Logisch(QStringLiteral("SCH_STADT")) ? jssrStadtschuelerrat : jssrKeineFunktion);
    y->SetKreisschuelerrat(t.Logisch(QStringLiteral("SCH_KREIS")) ? jskrKreisschuelerrat : jskrKeineFunktion);
    if (t.Logisch(QStringLiteral("BEURLAUBT"))) {
        // The stored entries are loaded before the new one goes in. Once the list holds an entry,
        // a load that depends on its being empty would no longer fetch them.
        ReadIfEmpty(*s->BefristeteVorgaenge());
        auto vorgang = TtiObject::CreateNew<TBefristeterVorgang>(s->BefristeteVorgaenge());
        vorgang->SetVorgang(QStringLiteral("Beurlaubt"));
        vorgang->SetVon(t.Datum(QStringLiteral("ABGANG_DAT")));
        s->BefristeteVorgaenge()->Add(std::move(vorgang));
    }
    if (!t.IstNull(QStringLiteral("ABGANG_DAT"))) {
        y->SetEndDatum(t.Datum(QStringLiteral("ABGANG_DAT")));
        y->SetStatus(jgdsAbgang);
    }
    LeseFremdsprachenBelegungen(t.Text(QStringLiteral("FREMDSPR")), *y, *s);
    // Up to four electives, WPK1_FACH to WPK4_FACH. A gap is allowed: an empty column is skipped
    // and the next one is still read. A key without a matching subject costs just this enrolment,
    // and the warning quotes the subject's text from the key file together with the key.
    for (int n = 1; n <= 4; ++n) {
        const QString code = t.Text(QStringLiteral("WPK%1_FACH").arg(n));
        t.Text(QStringLiteral("WPK%1_LEHR").arg(n));
        if (code.isEmpty())
            continue;
        if (TFach* fach = FindeFach(code)) {
            auto belegung = TtiObject::CreateNew<TAktiveBelegung>(y->Belegungen());
            belegung->SetFach(fach);
            belegung->SetArt(baWahlpflicht);
            y->Belegungen()->Add(std::move(belegung));
        } else {
            Warnung(QStringLiteral("Konnte Belegung für Schüler(in) %1, %2 %3 nicht erstellen, da für das Holvan-Fach "
                                   "%4 (%5) in Verko kein entsprechendes Fach eingetragen wurde.")
                        .arg(s->Nachname(), s->Rufname(), s->Namenszusatz(),
                             SchluesselZuText(FSchluessel ? &*FSchluessel : nullptr, code, QStringLiteral("FAC")),
                             code));
        }
    }
    TSchulform* schulform = FindeSchulform(t.Text(QStringLiteral("SGL")), QString());
    // An unknown school form and a missing Schulgliederung both end in a null sg, so one test
    // covers the two. FindeSchulgliederung creates the Schulgliederung if necessary and throws if
    // the school does not have the form.
    TSchulgliederung* sg = schulform ? FindeSchulgliederung(t.Text(QStringLiteral("SCHULJAHR")), schulform) : nullptr;
    if (!sg)
        return;
    // Comes after the departure date, so for a record with both NICHT_VERS and ABGANG_DAT the
    // status ends as jgdsNichtVersetzung while the end date stays. Both values are later kept from
    // being replaced by jgdsVersetzung, since that happens to jgdsNormal alone.
    if (t.Logisch(QStringLiteral("NICHT_VERS")))
        y->SetStatus(jgdsNichtVersetzung);
    TGruppe* gruppe = FindeGruppe(t.Text(QStringLiteral("KLASSE")), *sg, true, t.Ganzzahl(QStringLiteral("KOMBI")),
                                  t.Text(QStringLiteral("KL_LEHRER")));
    if (!gruppe)
        return;
    TAktiveJahrgangsdatenListe& jahrgangsdaten = *gruppe->Jahrgangsdaten();
    ReadIfIncomplete(jahrgangsdaten);
    for (const TAktiveJahrgangsdaten* vorhanden : jahrgangsdaten)
        if (!vorhanden->Deleted() && vorhanden->GetSchueler() && vorhanden->GetSchueler()->OID() == s->OID()) {
            const QString text = QStringLiteral("Schüler(in) %1, %2 %3 (Ident-Nr. %4) ist für das Schulgliederung %5 "
                                                "bereits der %6 zugeordnet.")
                                     .arg(s->Nachname(), s->Rufname(), s->Namenszusatz(), s->IdentNummer(),
                                          sg->GetBezeichnung(), gruppe->Bezeichnung());
            const TUserAnswer antwort = FUI.Ask(
                QString(),
                text + QStringLiteral("\r") + QStringLiteral("Möglicherweise wurden die Daten bereits importiert.\r") +
                    QStringLiteral("Wollen Sie den Schüler/die Schülerin übergehen oder den Import abbrechen?"),
                TUserAnswer::Abort | TUserAnswer::Ignore, TUserAnswer::Abort, TUserMessageKind::Error);
            if (antwort == TUserAnswer::Abort)
                throw Exception(text);
            // Ignoring leaves the class as it is: the new year record is dropped with y, and the
            // pupil is neither counted nor entered in the index for this record.
            Warnung(text + QStringLiteral("\rDatensatz übergangen."));
            return;
        }
    // The record stands for the pupil through a clean stand-in: the pupil itself is saved through its own list.
    TAktiveJahrgangsdaten* jgd = y.get();
    {
        TSchueler& kopie = *jgd->EigenerSchueler();
        kopie.OID() = s->OID();
        kopie.SetNachname(s->Nachname());
        kopie.SetRufname(s->Rufname());
        kopie.SetNamenszusatz(s->Namenszusatz());
        kopie.SetGeschlecht(s->Geschlecht());
        kopie.SetGeburtsdatum(s->Geburtsdatum());
        kopie.SetIdentNummer(s->IdentNummer());
        AlsUnveraendertFuehren(kopie);
    }
    // From here the class owns the record and y is empty, so the rest of the method works through
    // jgd. The call must come before SchliesseAlteJahrgaenge, which takes the start year from the
    // record's Schulgliederung.
    jahrgangsdaten.Add(std::move(y));
    if (t.Logisch(QStringLiteral("SCH_GESAMT"))) {
        TGesamtkonferenzTeilnahmenListe& liste = *sg->GetGesamtkonferenzteilnahmen();
        ReadIfIncomplete(liste);
        auto teilnahme = TtiObject::CreateNew<TGesamtkonferenzTeilnahme>(&liste);
        teilnahme->SetPerson(PersonKopie<TSchueler>(*s));
        liste.Add(std::move(teilnahme));
    }
    if (t.Logisch(QStringLiteral("SCH_KLASSK"))) {
        TKlassenkonferenzTeilnahmenListe& liste = *gruppe->Klassenkonferenzteilnahmen();
        ReadIfIncomplete(liste);
        auto teilnahme = TtiObject::CreateNew<TKlassenkonferenzTeilnahme>(&liste);
        teilnahme->SetPerson(PersonKopie<TSchueler>(*s));
        liste.Add(std::move(teilnahme));
    }
    // The year argument is 0 because it is not used when jgd is given. Nothing is collected for
    // saving here; the closed records are saved with their pupil.
    SchliesseAlteJahrgaenge(*s, jgd, 0, VersetzungsStatus(t.Text(QStringLiteral("VERS_BEM"))), false);
    if (mutter)
        TrageElternvertretungEin(*mutter, *gruppe, ElternRollen(t, QStringLiteral("SIE_")), *sg);
    if (vater)
        TrageElternvertretungEin(*vater, *gruppe, ElternRollen(t, QStringLiteral("ER_")), *sg);
    // Placed after the steps that can return early, so that a record without school form or class,
    // or one skipped by the user, does not count as imported.
    MerkeImportiertenSchueler(*s);
    Info(QStringLiteral("Schüler(in) %1, %2 wurde im Schulgliederung %3 der Klasse %4 zugeordnet.")
             .arg(s->Nachname(), s->Rufname(), jgd->GetSchulgliederungbezeichnung(), gruppe->Bezeichnung()));
}

// Creates one enrolment for each language that LeseFremdsprachen finds in the column. The type and
// kind come as plain numbers and are cast unchecked, so they must be values of the two
// enumerations. A language without a subject is warned about and skipped, and the others are still
// entered.
void THolvanImporter::LeseFremdsprachenBelegungen(const QString& fremdspr, TJahrgangsdaten& jgd, const TSchueler& s) {
    for (const THolvanFremdsprache& f : LeseFremdsprachen(fremdspr)) {
        TFach* fach = FindeFach(f.FachKennzahl);
        if (!fach) {
            Warnung(
                QStringLiteral("Konnte Belegung für Schüler(in) %1, %2 %3 nicht erstellen, da für das Holvan-Fach "
                               "%4 (%5) in Verko kein entsprechendes Fach eingetragen wurde.")
                    .arg(s.Nachname(), s.Rufname(), s.Namenszusatz(),
                         SchluesselZuText(FSchluessel ? &*FSchluessel : nullptr, f.FachKennzahl, QStringLiteral("FAC")),
                         f.FachKennzahl));
            continue;
        }
        auto belegung = TtiObject::CreateNew<TAktiveBelegung>(jgd.Belegungen());
        belegung->SetFach(fach);
        belegung->SetFremdsprachenTyp(TFremdsprachenTyp(f.Typ));
        belegung->SetArt(TBelegungsArt(f.Art));
        jgd.Belegungen()->Add(std::move(belegung));
    }
}

// Finds the school year by its exact label and in it the entry of the school form, creating
// whichever is missing. The form is compared by pointer, so callers must pass the shared object
// from FindeSchulform and not a copy. Callers that merely want to look something up, such as the
// repair, must expect that an entry may be created.
TSchulgliederung* THolvanImporter::FindeSchulgliederung(const QString& schuljahr, TSchulform* schulform) {
    TSchuljahrListe& jahre = *AppData().SchuljahrListe();
    ReadIfEmpty(jahre);
    TSchuljahr* jahr = nullptr;
    for (TSchuljahr* j : jahre)
        if (!j->Deleted() && j->Bezeichnung() == schuljahr) {
            jahr = j;
            break;
        }
    if (jahr) {
        ReadIfEmpty(*jahr->Schulgliederungen());
        for (TSchulgliederung* sg : *jahr->Schulgliederungen())
            if (!sg->Deleted() && sg->GetSchulform() == schulform)
                return sg;
    }
    // This test stands before the first creation, so that a form the school does not have ends the
    // run without leaving a new school year behind in the list.
    if (!AppData().Schule()->SchulformVorgaben()->FindFromSchulform(schulform)) {
        const QString text = QStringLiteral("Die Schulform %1 (%2) für die im Schulgliederung %3 Jahrgangsdaten "
                                            "importiert werden sollen, ist an dieser Schule nicht vorhanden.")
                                 .arg(schulform->Kennzahl())
                                 .arg(schulform->Bezeichnung(), schuljahr);
        FUI.Error(QString(),
                  text + QStringLiteral("\rDer Import wird deshalb abgebrochen.") +
                      QStringLiteral("\rBitte wählen Sie die für den Import notwendigen Schulformen im Dialog "
                                     "\"Schulformen bearbeiten\" aus."));
        throw Exception(text);
    }
    // An existing year that merely lacks this school form is reused and just gets a further
    // Schulgliederung. A second year with the same label would split its data, as the search above
    // stops at the first match.
    if (!jahr) {
        auto neu = TtiObject::CreateNew<TSchuljahr>(&jahre);
        neu->SetBezeichnung(schuljahr);
        jahr = neu.get();
        jahre.Add(std::move(neu));
    }
    auto neu = TtiObject::CreateNew<TSchulgliederung>(jahr->Schulgliederungen());
    neu->SetSchulform(schulform);
    TSchulgliederung* sg = neu.get();
    jahr->Schulgliederungen()->Add(std::move(neu));
    ++FImportierteSchulgliederungen;
    Info(QStringLiteral("Schulgliederung %1 für die Schulform %2 (%3) angelegt.")
             .arg(schuljahr)
             .arg(schulform->Kennzahl())
             .arg(schulform->Bezeichnung()));
    return sg;
}

// Returns the class with exactly this label or, if anlegen is set, a new one. stufe and
// klassenlehrer count for a new class alone: an existing one keeps its grade and teacher. With
// anlegen false a missing class gives a warning and null, which the repair uses to avoid creating
// classes.
TGruppe* THolvanImporter::FindeGruppe(const QString& bezeichnung, TSchulgliederung& gliederung, bool anlegen, int stufe,
                                      const QString& klassenlehrer) {
    TGruppenListe& gruppen = *gliederung.Gruppen();
    ReadIfIncomplete(gruppen);
    for (TGruppe* g : gruppen)
        if (!g->Deleted() && g->Bezeichnung() == bezeichnung)
            return g;
    if (!anlegen) {
        Warnung(QStringLiteral("Klasse %1 in Schulgliederung %2 nicht gefunden.")
                    .arg(bezeichnung, gliederung.GetBezeichnung()));
        return nullptr;
    }
    auto neu = TtiObject::CreateNew<TGruppe>(&gruppen);
    TGruppe* g = neu.get();
    // The class joins the list before it is filled. FindeKlassenlehrer reads the label and the
    // Schulgliederung of the class for its warnings, so both should be in place by then.
    gruppen.Add(std::move(neu));
    g->InitialisiereKlassenverbandart();
    g->SetBezeichnung(bezeichnung);
    // Numbers outside 0 to 13 are not taken as a grade: 7 is set, 14 leaves the value the new
    // class started with.
    if (stufe >= 0 && stufe <= 13)
        g->SetJahrgangsstufe(stufe);
    g->SetLehrer1(FindeKlassenlehrer(klassenlehrer, *g));
    ++FImportierteKlassen;
    Info(QStringLiteral("Klasse %1 in Schulgliederung %2 angelegt").arg(bezeichnung, gliederung.GetBezeichnung()));
    return g;
}

// The text may be a surname or a Kuerzel and must match exactly. With several matches the last one
// in the list is returned and a single warning is given: of three matches the second triggers the
// warning, the third replaces it silently and is the result. Empty text means that no teacher is
// set, without a warning.
TLehrer* THolvanImporter::FindeKlassenlehrer(const QString& text, TGruppe& gruppe) {
    if (text.isEmpty())
        return nullptr;
    const QString sg = gruppe.GetSchulgliederung() ? gruppe.GetSchulgliederung()->GetBezeichnung() : QString();
    TLehrer* gefunden = nullptr;
    bool gewarnt = false;
    for (TLehrer* l : *AppData().LehrerListe()) {
        if (l->Deleted() || (l->Nachname() != text && l->Kuerzel() != text))
            continue;
        if (gefunden && !gewarnt) {
            Warnung(QStringLiteral("Klassenlehrer(in) von Klasse %1 in Schulgliederung %2 ist nicht eindeutig: %3. "
                                   "Bitte überprüfen Sie die Zuordnung")
                        .arg(gruppe.Bezeichnung(), sg, text));
            gewarnt = true;
        }
        gefunden = l;
    }
    if (!gefunden)
        Warnung(QStringLiteral("Klassenlehrer(in) von Klasse %1 in Schulgliederung %2 konnte nicht gefunden werden: "
                               "%3. Bitte setzen Sie die Zuordnung manuell.")
                    .arg(gruppe.Bezeichnung(), sg, text));
    return gefunden;
}

// Ends the year records that a later one has overtaken. With records for 2015 and 2016 and a new
// one for 2017, the latest year is 2017: 2015 is ended on 31 July 2016 and 2016 on 31 July 2017.
// The given status is forced on 2016, which comes directly before the year read, while 2015 gets
// it just if it still has jgdsNormal.
void THolvanImporter::SchliesseAlteJahrgaenge(TSchueler& schueler, TAktiveJahrgangsdaten* jgd, int jahr, int status,
                                              bool speichern) {
    if (jgd)
        jahr = StartJahr(*jgd);
    TSchuelerJahrgangsdatenListe& liste = *schueler.Jahrgangsdaten();
    ReadIfEmpty(liste);
    // b becomes the latest start year among the pupil's records. The new record is counted
    // separately because it was put into the class's list, not into this one. Without jgd the
    // passed year does not raise b, so a year for which the pupil has no record closes nothing.
    int b = jgd ? jahr : 0;
    for (const TSchuelerJahrgangsdaten* j : liste)
        if (!j->Deleted())
            b = std::max(b, StartJahr(j->GetSchulgliederungbezeichnung()));
    for (TSchuelerJahrgangsdaten* j : liste) {
        if (j->Deleted())
            continue;
        const int c = StartJahr(j->GetSchulgliederungbezeichnung());
        // A record without a readable school year has no year to close it in.
        if (c <= 0 || c >= b)
            continue;
        j->SetEndDatum(EndeJuli(c + 1));
        // The status comes from the record being read and describes the step into its year, so it
        // replaces even an existing status in the year directly before. Older years may have had
        // another outcome and keep it unless they are still jgdsNormal.
        if (j->Status() == jgdsNormal || jahr == c + 1) {
            j->SetStatus(TJahrgangsdatenStatus(status));
            Info(QStringLiteral("Jahrgangsdaten von %1, %2 %3 im Schuljahr %4 mit Status %5 abgeschlossen.")
                     .arg(schueler.Nachname(), schueler.Rufname(), schueler.Namenszusatz(),
                          j->GetSchulgliederungbezeichnung(), StatusName(status)));
        }
        // Nothing is written at this point: Vormerken collects the record for the saving pass.
        // This covers records whose status stayed the same too, because their end date was set.
        if (speichern)
            Vormerken(*j);
    }
    // Covers files read out of order. If the record read is for 2015 and the pupil already has one
    // for 2017, the new record is itself an old one: it ends on 31 July 2016 and jgdsNormal
    // becomes jgdsVersetzung. A departure or a non-promotion entered before keeps its status.
    if (jgd && jahr > 0 && jahr < b) {
        jgd->SetEndDatum(EndeJuli(jahr + 1));
        if (jgd->Status() == jgdsNormal)
            jgd->SetStatus(jgdsVersetzung);
    }
}

void THolvanImporter::TrageElternvertretungEin(TVerantwortlicher& v, TGruppe& gruppe, const THolvanElternRollen& r,
                                               TSchulgliederung& sg) {
    const QString sgName = sg.GetBezeichnung();
    if (r.KlasseVorsitz || r.KlasseStellv) {
        TGruppenelternschaftenListe& liste = *gruppe.Elternschaften();
        ReadIfIncomplete(liste);
        if (!HatVerantwortlichen(liste, v.OID())) {
            auto e = TtiObject::CreateNew<TGruppenelternschaft>(&liste);
            e->SetVerantwortlicher(PersonKopie<TVerantwortlicher>(v));
            // A parent marked as both chair and deputy is entered once, as chair.
            e->SetFunktion(r.KlasseVorsitz ? efVorsitzender : efStellV);
            liste.Add(std::move(e));
            Info(QStringLiteral("%1, %2 in Elterschaft der Gruppe %3 eingetragen (Schulgliederung: %4).")
                     .arg(v.Nachname(), v.Rufname(), gruppe.Bezeichnung(), sgName));
        }
    }
    if (r.Klassenkonferenz) {
        TKlassenkonferenzTeilnahmenListe& liste = *gruppe.Klassenkonferenzteilnahmen();
        ReadIfIncomplete(liste);
        if (!HatPerson(liste, v.OID())) {
            auto e = TtiObject::CreateNew<TKlassenkonferenzTeilnahme>(&liste);
            e->SetPerson(PersonKopie<TVerantwortlicher>(v));
            liste.Add(std::move(e));
            Info(QStringLiteral("%1, %2 in Klassenkonferenz der Klasse %3 eingetragen (Schulgliederung: %4).")
                     .arg(v.Nachname(), v.Rufname(), gruppe.Bezeichnung(), sgName));
        }
    }
    if (r.SchuleVorsitz || r.SchuleStellv || r.SchuleMitglied) {
        TSchulelternschaftenListe& liste = *sg.Elternschaften();
        ReadIfIncomplete(liste);
        if (!HatVerantwortlichen(liste, v.OID())) {
            auto e = TtiObject::CreateNew<TSchulelternschaft>(&liste);
            e->SetVerantwortlicher(PersonKopie<TVerantwortlicher>(v));
            // The highest office wins: chair before deputy before plain member. A parent with just
            // SE_MIT set becomes efTeilnehmer.
            e->SetFunktion(r.SchuleVorsitz ? efVorsitzender : r.SchuleStellv ? efStellV : efTeilnehmer);
            liste.Add(std::move(e));
            Info(QStringLiteral("%1, %2 in Schulelternschaft des Schulgliederungens %3 eingetragen.")
                     .arg(v.Nachname(), v.Rufname(), sgName));
        }
    }
    if (r.Gesamtkonferenz) {
        TGesamtkonferenzTeilnahmenListe& liste = *sg.GetGesamtkonferenzteilnahmen();
        ReadIfIncomplete(liste);
        if (!HatPerson(liste, v.OID())) {
            auto e = TtiObject::CreateNew<TGesamtkonferenzTeilnahme>(&liste);
            e->SetPerson(PersonKopie<TVerantwortlicher>(v));
            liste.Add(std::move(e));
            Info(QStringLiteral("%1, %2 in Gesamtkonferenz des Schulgliederungens %3 eingetragen.")
                     .arg(v.Nachname(), v.Rufname(), sgName));
        }
    }
    TFachkonferenzteilnahmenListe& fachkonferenzen = *sg.GetFachkonferenzteilnahmen();
    for (const QString& code : r.Faecher) {
        if (code.isEmpty())
            continue;
        TFach* fach = FindeFach(code);
        if (!fach) {
            Warnung(QStringLiteral("Konnte %1, %2 %3 nicht zur Fachkonferenz %4 hinzufügen, da für das Holvan-Fach %5 "
                                   "(%6) in Verko kein entsprechendes Fach eingetragen wurde.")
                        .arg(v.Nachname(), v.Rufname(), v.Namenszusatz(), code,
                             SchluesselZuText(FSchluessel ? &*FSchluessel : nullptr, code, QStringLiteral("FAC")),
                             code));
            continue;
        }
        // Loaded when the first usable subject turns up, so parents without subject conferences
        // cause no reading.
        ReadIfIncomplete(fachkonferenzen);
        bool vorhanden = false;
        // Person and subject must both match, because a parent may sit in the conferences of
        // several subjects. If SIE_FACH1 and SIE_FACH3 name the same subject, the second finds the
        // entry made by the first and is skipped.
        for (const TFachkonferenzteilnahme* f : fachkonferenzen)
            if (!f->Deleted() && f->Person() && f->Person()->OID() == v.OID() && f->FachId() == fach->OID())
                vorhanden = true;
        if (vorhanden)
            continue;
        auto e = TtiObject::CreateNew<TFachkonferenzteilnahme>(&fachkonferenzen);
        e->SetPerson(PersonKopie<TVerantwortlicher>(v));
        e->SetFach(fach);
        fachkonferenzen.Add(std::move(e));
    }
}

// Finds the photo by a name made from surname, first name, birth date and sex, so these must be
// set before the call. An empty birth date is passed on as an invalid QDate. Without a picture
// folder or a matching file the method returns silently, since a missing photo is nothing unusual.
void THolvanImporter::ImportiereBild(TPerson& person) {
    if (FBilderVerzeichnis.isEmpty())
        return;
    const QString datei = FindeDatei(
        FBilderVerzeichnis, FotoSchluessel(person.Nachname(), person.Rufname(),
                                           person.Geburtsdatum().IsEmpty() ? QDate() : person.Geburtsdatum().ToDate(),
                                           person.Geschlecht()) +
                                QStringLiteral(".bmp"));
    if (datei.isEmpty())
        return;
    // Errors with a single picture end in a warning that names the person. They must not leave
    // this method, or one damaged file would stop the import of the whole table.
    try {
        QFile file(datei);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(datei));
        const QByteArray bytes = file.readAll();
        // The decoding serves both branches: it supplies the image for the JPEG and, when the file
        // is stored unchanged, it is the test that the bytes really are a bitmap.
        const QImage bild = QImage::fromData(bytes, "BMP");
        if (bild.isNull())
            throw Exception(QStringLiteral("Die Datei %1 ist keine gültige Bitmap.").arg(datei));
        auto foto = std::make_unique<TBild>();
        if (FOptions.Enthaelt(hioBilderKomprimieren)) {
            QByteArray jpeg;
            QBuffer puffer(&jpeg);
            puffer.open(QIODevice::WriteOnly);
            if (!bild.save(&puffer, "JPG", 80))
                throw Exception(QStringLiteral("Das Bild %1 kann nicht komprimiert werden.").arg(datei));
            foto->SetBild(jpeg, btJPG);
            person.SetBild(std::move(foto));
            if (!FOptions.Enthaelt(hioSchuelerImportieren)) {
                Vormerken(person);
                Info(QStringLiteral("Bild für Schüler(in) %1, %2 %3 importiert")
                         .arg(person.Nachname(), person.Rufname(), person.Namenszusatz()));
            }
        } else {
            foto->SetBild(bytes, btBMP);
            person.SetBild(std::move(foto));
        }
    } catch (const Exception& e) {
        Warnung(QStringLiteral("Fehler beim Einlesen des Bildes für %1, %2 %3: %4")
                    .arg(person.Nachname(), person.Rufname(), person.Namenszusatz(), e.Message()));
    }
}

// Makes the pupil findable for later records of the run. Without an ident number the key is built
// from the counter before it is raised, so the pupil taken up after twelve others gets NO_IDENT-12
// and two such pupils do not overwrite each other.
void THolvanImporter::MerkeImportiertenSchueler(TSchueler& s) {
    if (!s.IdentNummer().isEmpty()) {
        FImportierteSchuelerIndex.insert(s.IdentNummer().toUpper(), &s);
    } else {
        Warnung(QStringLiteral("Schüler(in) %1, %2 %3 hat keine Ident-Nummer!")
                    .arg(s.Nachname(), s.Rufname(), s.Namenszusatz()));
        FImportierteSchuelerIndex.insert(QStringLiteral("NO_IDENT-%1").arg(FImportierteSchueler), &s);
    }
    FImportierteListe.push_back(&s);
    ++FImportierteSchueler;
    Info(QStringLiteral("Schüler(in) importiert: %1, %2").arg(s.Nachname(), s.Rufname()));
}

// Corrects a pupil from its record: confession, missing picture, then the one year record that
// belongs to the record's school year and form, and finally the closing of older years. Changed
// objects go to Vormerken and are written in the saving pass.
void THolvanImporter::RepariereSchueler(TSchueler& s, const THolvanTabelle& t) {
    TSchulform* schulform = FindeSchulform(t.Text(QStringLiteral("SGL")), QString());
    const QString schuljahr = t.Text(QStringLiteral("SCHULJAHR"));
    TSchulgliederung* sg = schulform ? FindeSchulgliederung(schuljahr, schulform) : nullptr;
    // A confession that cannot be found gives null and leaves the stored one alone. The comparison
    // with the current value keeps an unchanged pupil out of the saving pass.
    if (TKonfession* k = FindeKonfession(t.Text(QStringLiteral("KONFESSION")), s); k && k != s.Konfession()) {
        s.SetKonfession(k);
        Vormerken(s);
        Info(QStringLiteral("Konfession von %1, %2 %3 zu \"%4\" korrigiert.")
                 .arg(s.Nachname(), s.Rufname(), s.Namenszusatz(), k->Bezeichnung()));
    }
    if (!s.Bild() || !s.Bild()->HasData())
        ImportiereBild(s);
    TSchuelerJahrgangsdatenListe& liste = *s.Jahrgangsdaten();
    ReadIfEmpty(liste);
    for (TSchuelerJahrgangsdaten* j : liste) {
        // Label and school form must both match, as a pupil can have records of other years. If no
        // Schulgliederung was found, no record qualifies, but the closing of older years after the
        // loop still runs.
        if (j->Deleted() || !sg || j->GetSchulgliederungbezeichnung() != sg->GetBezeichnung() ||
            j->GetSchulform() != schulform)
            continue;
        ReadIfIncomplete(*j->Belegungen());
        if (KorrigiereFremdsprachenBelegungen(*j, t.Text(QStringLiteral("FREMDSPR")),
                                              [this](const QString& k) { return FindeFach(k); })) {
            Vormerken(*j);
            Info(QStringLiteral("Fremdsprachenbelegungen in Jahrgang %1 angepasst für Schüler(in) %2, %3 %4,")
                     .arg(j->GetSchulgliederungbezeichnung(), s.Nachname(), s.Rufname(), s.Namenszusatz()));
        }
        TVerantwortlicher* mutter = LetzterVerantwortlicher(s, vaMutter);
        TVerantwortlicher* vater = LetzterVerantwortlicher(s, vaVater);
        // The class is looked up without permission to create it, so the grade and teacher
        // arguments have no effect. If it is missing, FindeGruppe warns and the parents' offices
        // are not entered.
        if (TSchulgliederung* gliederung = FindeSchulgliederung(j->GetSchulgliederungbezeichnung(), schulform))
            if (TGruppe* gruppe = FindeGruppe(j->GetGruppenbezeichnung(), *gliederung, false, 0, QString())) {
                if (mutter)
                    TrageElternvertretungEin(*mutter, *gruppe, ElternRollen(t, QStringLiteral("SIE_")), *gliederung);
                if (vater)
                    TrageElternvertretungEin(*vater, *gruppe, ElternRollen(t, QStringLiteral("ER_")), *gliederung);
            }
        // An end date that is already there has priority; the departure date from the table fills
        // a gap and does not replace anything.
        if (j->EndDatum().IsEmpty() && !t.IstNull(QStringLiteral("ABGANG_DAT"))) {
            j->SetEndDatum(t.Datum(QStringLiteral("ABGANG_DAT")));
            j->SetStatus(jgdsAbgang);
            Vormerken(*j);
            Info(QStringLiteral("Abgangsdatum für %1, %2 %3 in Jahrgang %4 gesetzt.")
                     .arg(s.Nachname(), s.Rufname(), s.Namenszusatz(), j->Caption()));
        }
        if (j->FoerderbedarfDeutschAb().IsEmpty())
            j->SetFoerderbedarfDeutschAb(t.Datum(QStringLiteral("DATAUSSIED")));
        break;
    }
    // Without a year record the start year is taken from the label. An unreadable label gives -1,
    // which cannot directly follow a real year, so then just records with jgdsNormal receive the
    // status.
    SchliesseAlteJahrgaenge(s, nullptr, StartJahr(schuljahr), VersetzungsStatus(t.Text(QStringLiteral("VERS_BEM"))),
                            true);
}

// Works on the given record alone and saves nothing; the caller passes it to Vormerken when the
// result is true. Enrolments whose subject was already changed from the standard one keep it.
bool THolvanImporter::KorrigiereFremdsprachenBelegungen(TJahrgangsdaten& jgd, const QString& fremdspr,
                                                        const std::function<TFach*(const QString&)>& findeFach) {
    // Cuts the text into groups of three, of which the third character is a separator whatever it
    // was: "11 28" becomes ";11;28;". With a semicolon in front of each pair, a search for ";2"
    // hits the leading digit of an entry and not the language digit of another.
    QString code = QStringLiteral(";");
    for (int i = 0; i < fremdspr.size(); ++i)
        code += (i % 3 == 2) ? QChar(QLatin1Char(';')) : fremdspr.at(i);
    code += QLatin1Char(';');
    bool geaendert = false;
    TBelegungenListe& belegungen = *jgd.Belegungen();
    // Goes from the last enrolment to the first. Since a matched entry is used up below, the later
    // of two enrolments looking for the same digit gets the first entry.
    for (int i = belegungen.Count() - 1; i >= 0; --i) {
        TBelegung* b = belegungen.Items(i);
        if (b->Deleted() || b->FremdsprachenTyp() == fstNichtZutreffend)
            continue;
        QChar ziffer;
        QString standard;
        switch (b->FremdsprachenTyp()) {
        case fstErste:
            ziffer = QLatin1Char('1');
            standard = QStringLiteral("EN");
            break;
        case fstZweite:
            ziffer = QLatin1Char('2');
            standard = QStringLiteral("FR");
            break;
        case fstDritte:
            ziffer = QLatin1Char('3');
            standard = QStringLiteral("LA");
            break;
        // Other languages are told apart by their kind: 4 for Wahlpflicht, 5 for Wahlfrei. With a
        // different kind standard stays empty, and the subject is then not touched.
        case fstSonstige:
            if (b->Art() == baWahlpflicht) {
                ziffer = QLatin1Char('4');
                standard = QStringLiteral("RS");
            } else if (b->Art() == baWahlfrei) {
                ziffer = QLatin1Char('5');
                standard = QStringLiteral("SN");
            }
            break;
        default:
            break;
        }
        const TFach* fach = b->GetFach();
        // For a second language still set to FR and the text ";11;28;", the search finds ";2" at
        // position 3 and the language digit 8 at position 5. SprachKennzahl turns this into IT,
        // and the subject is replaced if findeFach knows it.
        if (!standard.isEmpty() && fach && fach->Kennzahl() == standard) {
            const qsizetype at = code.indexOf(QLatin1Char(';') + QString(ziffer));
            if (at >= 0 && at + 2 < code.size()) {
                const QChar sprache = code.at(at + 2);
                if (TFach* neu = findeFach(SprachKennzahl(sprache)); neu && neu != fach) {
                    b->SetFach(neu);
                    geaendert = true;
                }
                // The entry is removed even if the subject did not change, so that another
                // enrolment of the same type does not use it again. In the example ";11;;" is
                // left.
                code.remove(at + 1, 2);
            }
        }
        // Must follow the correction of the subject, which reads the kind: shifted first, a
        // Wahlpflicht enrolment would look like Wahlfrei and search for digit 5 instead of 4. The
        // else keeps an enrolment from moving two steps in one call, so Wahlpflicht ends as
        // Wahlfrei and not as AG.
        if (b->Art() == baWahlpflicht) {
            b->SetArt(baWahlfrei);
            geaendert = true;
        } else if (b->Art() == baWahlfrei) {
            b->SetArt(baAG);
            geaendert = true;
        }
    }
    return geaendert;
}
