#pragma once
// TVersetzungsOption: what a promotion or group change takes along; a set of them is TVersetzungsOptionen, a
// 32-bit set in memory (bit n for value n), never stored.
#include <QtCore/QtGlobal>

#include <initializer_list>

enum TVersetzungsOption : int {
    voBelegungenKursUebernehmen,
    voBelegungenOhneKursUebernehmen,
    voFaechervorgabenInNeueGruppeUebernehmen,
    voVerantwortlichenfunktionenUebernehmen,
    voLehrkraftUebernehmen,
    voSchuelerfunktionenUebernehmen,
    voVersetzt,
    voNichtVersetzt,
    voKeinAbgangsdatum,
    voSetzeAbgangdatumGleichEndDatum,
    voSchuleVerlassen,
    voElternschaftenUebernehmen,
    voKlassenkonferenzteilnahmenVerantwortlicheUebernehmen,
    voKlassenkonferenzteilnahmenSchuelerUebernehmen,
    voSchuelervertreterGruppe,
    voSchuelervertreterSchulgliederung,
    voSchuelerfunktionAusserhalb,
    voSchuelerGremien,
    voVerantwortlichenGremien,
    voZielGleicheGruppe,
    voZielGleicheSchulgliederung,
    voZielGleichesSchuljahr,
    voZielNaechstesSchuljahr,
    voZielProblem,
    voEndDatumBeiGremienSetzen,
    voVonDatumBeiGremienSetzen,
    voSonderPaedUebernehmen,
    voJahrgangsstufeBeiKombiSetzen
};

class TVersetzungsOptionen {
public:
    constexpr TVersetzungsOptionen() = default;
    constexpr TVersetzungsOptionen(std::initializer_list<TVersetzungsOption> optionen) {
        for (TVersetzungsOption option : optionen)
            FBits |= quint32(1u) << option;
    }
    // The set whose bit n stands for value n.
    static constexpr TVersetzungsOptionen FromInteger(quint32 bits) {
        TVersetzungsOptionen optionen;
        optionen.FBits = bits;
        return optionen;
    }
    constexpr bool Enthaelt(TVersetzungsOption option) const { return FBits & (quint32(1u) << option); }
    constexpr quint32 AsInteger() const { return FBits; }

private:
    quint32 FBits = 0;
};
