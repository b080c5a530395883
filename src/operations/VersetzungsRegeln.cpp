/*
 * Holds the window-free decisions behind a pupil's change of group or departure; apart from one
 * settings object kept for the process, results depend on the arguments alone. The relation that
 * ZielBeziehung computes belongs in the TVersetzungsZiel handed to VersetzungsOptionen, which
 * gathers option bits from the kind, then the ticked boxes, then the target. The other functions
 * derive the origin code, preset name and levels, or check dates and new groups, and return values
 * or finished texts for the caller to show. Kinds travel as int status codes, which small
 * predicates sort into groups.
 */
#include "operations/VersetzungsRegeln.h"

#include "model/ModelHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool EinerVon(int art, std::initializer_list<int> arten) {
    return std::find(arten.begin(), arten.end(), art) != arten.end();
}

// Each option's enum value serves as its bit position, so it must stay below 32. Bits are only
// ever added, so the order of the calls does not affect the set.
void Hinzu(quint32& bits, std::initializer_list<TVersetzungsOption> optionen) {
    for (TVersetzungsOption option : optionen)
        bits |= quint32(1u) << option;
}

TVersetzungsOptionen AlsOptionen(quint32 bits) {
    return TVersetzungsOptionen::FromInteger(bits);
}

} // namespace

bool IstAbgangsArt(int art) {
    return IstAbgangsStatus(art);
}

// Includes jgdsUeberspringen, which HerkunftKennzahlNachWechsel and `versetztOhneSprung` leave
// out, so this test cannot stand in for theirs.
bool IstVersetztArt(int art) {
    return EinerVon(art, {jgdsVersetzung, jgdsUeberspringen, jgdsAufruecken});
}

bool IstNichtVersetztArt(int art) {
    return EinerVon(art, {jgdsNichtVersetzung, jgdsWiederholung, jgdsZuruecktreten});
}

// The first rule that holds wins, so a target in the source's own branch is settled before the
// years are looked at. For another branch and source year 2023, a target year of 2023 gives
// zbGleichesSchuljahr, 2024 and also 2026 give zbNaechstesSchuljahr, and 2022 gives zbProblem.
TZielBeziehung ZielBeziehung(qint64 quellGruppeId, qint64 quellGliederungId, int quellJahr4, qint64 zielGruppeId,
                             qint64 zielGliederungId, int zielJahr4) {
    // The test for 0 keeps a new group from matching a source whose identifier is 0 as well.
    if (zielGruppeId != 0 && zielGruppeId == quellGruppeId)
        return zbGleicheGruppe;
    if (zielGliederungId == quellGliederungId)
        return zbGleicheSchulgliederung;
    if (zielJahr4 == quellJahr4)
        return zbGleichesSchuljahr;
    if (zielJahr4 > quellJahr4)
        return zbNaechstesSchuljahr;
    return zbProblem;
}

// Example: jgdsVersetzung with only Lehrkraft ticked, into a new group of a later year from a
// source that is no combined class, yields voSonderPaedUebernehmen, voVersetzt,
// voLehrkraftUebernehmen and voZielNaechstesSchuljahr.
TVersetzungsOptionen VersetzungsOptionen(int art, const TUebernahmeHaken& haken, const TVersetzungsZiel& ziel) {
    quint32 bits = 0;
    Hinzu(bits, {voSonderPaedUebernehmen});
    const bool abgang = IstAbgangsArt(art);
    if (abgang)
        Hinzu(bits, {voSchuleVerlassen, voEndDatumBeiGremienSetzen});
    if (IstVersetztArt(art))
        Hinzu(bits, {voVersetzt});
    if (IstNichtVersetztArt(art))
        Hinzu(bits, {voNichtVersetzt});
    if (EinerVon(art, {jgdsUebergang, jgdsUeberweisung}))
        Hinzu(bits, {voSetzeAbgangdatumGleichEndDatum});
    if (EinerVon(art, {jgdsUeberganginnerhalbSchule, jgdsUeberweisungInnerhalbSchule}))
        Hinzu(bits, {voKeinAbgangsdatum});
    // Leaving kinds end here, so `haken` and `ziel` have no effect on them; the default relation
    // zbProblem in an unfilled `ziel` cannot add voZielProblem.
    if (abgang)
        return AlsOptionen(bits);

    // jgdsNichtVersetzung and jgdsWiederholung are not in this list, so the two Gremien options
    // below stay off for them even with both function boxes ticked.
    const bool gremien =
        EinerVon(art, {jgdsVersetzung, jgdsUeberspringen, jgdsAufruecken, jgdsZuruecktreten, jgdsGruppenwechsel});
    // Without jgdsUeberspringen: that kind still gets the Gremien options and
    // voSchuelervertreterSchulgliederung, but not voSchuelervertreterGruppe,
    // voElternschaftenUebernehmen or the two Klassenkonferenz options.
    const bool versetztOhneSprung = EinerVon(art, {jgdsVersetzung, jgdsAufruecken});
    if (haken.Faechervorgaben)
        Hinzu(bits, {voFaechervorgabenInNeueGruppeUebernehmen});
    if (haken.Verantwortliche) {
        Hinzu(bits, {voVerantwortlichenfunktionenUebernehmen});
        if (gremien)
            Hinzu(bits, {voVerantwortlichenGremien});
        if (versetztOhneSprung)
            Hinzu(bits, {voElternschaftenUebernehmen, voKlassenkonferenzteilnahmenVerantwortlicheUebernehmen});
    }
    if (haken.Lehrkraft)
        Hinzu(bits, {voLehrkraftUebernehmen});
    if (haken.Kurse)
        Hinzu(bits, {voBelegungenKursUebernehmen});
    if (haken.Fachbelegungen)
        Hinzu(bits, {voBelegungenOhneKursUebernehmen});
    if (haken.Schuelerfunktionen) {
        Hinzu(bits, {voSchuelerfunktionenUebernehmen, voSchuelerfunktionAusserhalb});
        if (gremien)
            Hinzu(bits, {voSchuelerGremien});
        if (IstVersetztArt(art))
            Hinzu(bits, {voSchuelervertreterSchulgliederung});
        if (versetztOhneSprung)
            Hinzu(bits, {voSchuelervertreterGruppe, voKlassenkonferenzteilnahmenSchuelerUebernehmen});
    }

    // A new group takes the combined-class level from the source group before the relation, an existing one
    // after it; the set is the same either way.
    if (ziel.NeueGruppe && ziel.JahrgangsstufeBeiKombi)
        Hinzu(bits, {voJahrgangsstufeBeiKombiSetzen});
    // Among target kinds, voEndDatumBeiGremienSetzen comes only with a target in the same branch
    // or the same year; the same group and a later year do not set it.
    switch (ziel.Beziehung) {
    case zbGleicheGruppe:
        // Only an existing group can be the source group.
        if (!ziel.NeueGruppe)
            Hinzu(bits, {voZielGleicheGruppe});
        break;
    case zbGleicheSchulgliederung:
        Hinzu(bits, {voZielGleicheSchulgliederung, voEndDatumBeiGremienSetzen});
        break;
    case zbGleichesSchuljahr:
        Hinzu(bits, {voZielGleichesSchuljahr, voEndDatumBeiGremienSetzen});
        break;
    case zbNaechstesSchuljahr:
        Hinzu(bits, {voZielNaechstesSchuljahr});
        break;
    case zbProblem:
        Hinzu(bits, {voZielProblem});
        break;
    }
    if (!ziel.NeueGruppe && ziel.JahrgangsstufeBeiKombi)
        Hinzu(bits, {voJahrgangsstufeBeiKombiSetzen});
    return AlsOptionen(bits);
}

// Example: school form 41 lies in the row with value 2, so jgdsVersetzung gives "02" and
// jgdsWiederholung gives "12". The field width of 2 filled with '0' keeps the code at two
// characters.
QString HerkunftKennzahlNachWechsel(int art, int schulformKennzahl) {
    const bool versetzt = EinerVon(art, {jgdsVersetzung, jgdsAufruecken});
    const bool nichtVersetzt = EinerVon(art, {jgdsNichtVersetzung, jgdsWiederholung});
    if (!versetzt && !nichtVersetzt)
        return QString();
    static const struct {
        std::initializer_list<int> kennzahlen;
        int versetzt; // the code not promoted is 10 more
    } kTabelle[] = {
        {{1}, 1},
        {{40, 41, 42, 43}, 2},
        {{11, 16}, 3},
        {{12}, 4},
        {{13, 23}, 5},
        {{3, 4, 14, 24}, 6},
        {{60, 61, 63, 64, 65, 66, 67, 68, 69}, 7},
        {{62}, 8},
    };
    // The first matching row decides. No number stands in two rows, so their order is free as long
    // as that stays true.
    for (const auto& zeile : kTabelle)
        if (EinerVon(schulformKennzahl, zeile.kennzahlen))
            return QStringLiteral("%1").arg(zeile.versetzt + (versetzt ? 0 : 10), 2, 10, QLatin1Char('0'));
    return QString();
}

// Example: "5a" with old grade 5 and new grade "6" becomes "6a"; "5-5" becomes "6-5", as only the
// first match is replaced.
QString NeuerGruppenname(const QString& alterName, int alteStufe, const QString& neueStufe) {
    const QString alt = QString::number(alteStufe);
    const qsizetype pos = alterName.indexOf(alt, 0, Qt::CaseSensitive);
    if (pos < 0)
        return alterName;
    return QString(alterName).replace(pos, alt.size(), neueStufe);
}

// Clamping to 1..12 keeps all three levels within 0..13: grade 0 gives 0, 1, 2 and grade 13 gives
// 11, 12, 13. At these two ends the given grade is therefore not the middle value.
std::array<int, 3> KombiStufen(int jahrgangsstufe) {
    const int g = std::clamp(jahrgangsstufe, 1, 12);
    return {g - 1, g, g + 1};
}

QStringList SchullaufbahnKonflikte(const QList<TEnddatumEintrag>& eintraege, int art, TDateTime wechselDatum,
                                   TDateTime abgangsDatum) {
    const bool abgang = IstAbgangsArt(art);
    // Dropping the time of day is what lets equal days pass: a change on 31 July against an end
    // date of 31 July is no conflict, against 1 August it is.
    const QDate grenze = (abgang ? abgangsDatum : wechselDatum).ToDate();
    QStringList zeilen;
    for (const TEnddatumEintrag& eintrag : eintraege)
        if (grenze < eintrag.LetztesEndDatum.ToDate())
            zeilen << QStringLiteral("%1 (Enddatum: %2)").arg(eintrag.Name, eintrag.LetztesEndDatum.ToGermanDate());
    if (zeilen.isEmpty())
        return zeilen;
    // The introduction is one list element with line breaks inside it, so the number of elements
    // is not the number of pupils.
    QStringList text;
    if (!abgang) {
        text << QStringLiteral("Das gewählte Datum \"%1\" für den Wechsel liegt bei folgenden \r\nSchüler(innen) vor "
                               "einem bereits vorhandenen Eintrag.\r\nBitte überprüfen Sie die Schullaufbahn:")
                    .arg(wechselDatum.ToGermanDate());
        text << zeilen;
        text << QString();
    } else {
        text << QStringLiteral("Das gewählte Abgangsdatum \"%1\" liegt bei folgenden \r\nSchüler(innen) vor einem "
                               "bereits vorhandenen Eintrag.\r\nBitte überprüfen Sie die Schullaufbahn:")
                    .arg(abgangsDatum.ToGermanDate());
        text << zeilen;
    }
    return text;
}

// The order decides which message appears when several checks fail: a name already in use with
// grade 14 reports ngNameVorhanden, and a blank unused name with grade 14 reports ngStufeFalsch.
TNeueGruppePruefung PruefeNeueGruppe(const QStringList& vorhandeneNamen, const QString& name, int stufe, int minStufe) {
    if (vorhandeneNamen.contains(name, Qt::CaseSensitive))
        return ngNameVorhanden;
    if (stufe < minStufe || stufe > 13)
        return ngStufeFalsch;
    if (name.trimmed().isEmpty())
        return ngNameLeer;
    return ngOk;
}

QString NeueGruppeMeldung(TNeueGruppePruefung pruefung, const QString& name, int minStufe) {
    switch (pruefung) {
    case ngNameVorhanden:
        return QStringLiteral("Eine Gruppe mit der Bezeichnung \"") + name + QStringLiteral("\" existiert bereits.");
    case ngStufeFalsch:
        return QStringLiteral("Die Jahrgangsstufe muss zwischen %1 und %2 liegen.").arg(minStufe).arg(13);
    case ngNameLeer:
        return QStringLiteral("Für die neu anzulegende Gruppe wurde kein Name angegeben.");
    case ngOk:
        break;
    }
    return QString();
}

// In column 2, "9" sorts before "10", which a text comparison would reverse. An empty text does
// not convert to a number and so goes behind the numbers.
int VergleicheEintraege(int spalte, const QString& a, const QString& b) {
    if (spalte != 2)
        return QString::compare(a, b, Qt::CaseInsensitive);
    bool okA = false;
    bool okB = false;
    const qlonglong zahlA = a.toLongLong(&okA);
    const qlonglong zahlB = b.toLongLong(&okB);
    if (okA && okB)
        return zahlA < zahlB ? -1 : (zahlA > zahlB ? 1 : 0);
    // Numbers first; two texts that are no number are equal, so a stable sort keeps their order.
    return int(okB) - int(okA);
}

// Built on the first call, so the default WechselDatum is the moment of that call. Callers get a
// reference to the shared object, and what they write stays for the next wizard.
TVersetzungsEinstellungen& VersetzungsEinstellungen() {
    static TVersetzungsEinstellungen einstellungen;
    return einstellungen;
}
