/*
 * Keeps the shared catalogues and the school in one holder each, a list together with its index,
 * and fills a holder when it is first asked for. The list accessors go through Get, which creates,
 * reads and, for three catalogues, repairs the list; the Find functions go through Get as well and
 * then look the identifier up in the index. Whichever call comes first therefore does the reading,
 * and later ones share its result. Leeren and Uebernehmen work on the same holders through
 * ForEach, one emptying them all and the other filling the one whose class matches.
 */
#include "model/KatalogDaten.h"

#include "base/Exception.h"
#include "model/AbschlussArt.h"
#include "model/Dienstbezeichnung.h"
#include "model/Foerderung.h"
#include "model/Herkunft.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/NachbarschulenListe.h"
#include "model/OIDIndex.h"
#include "model/OrteListe.h"
#include "model/Profil.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"
#include "model/StandortListe.h"

#include <type_traits>

namespace {

// One lazily read list (or the school) with the index of its items.
template <class T> struct TKatalog {
    using TListe = T;
    std::unique_ptr<T> Liste;
    TOIDIndex Index;

    // Swaps the list and empties the index in one step, so that no lookup is answered from an
    // index built over the list just freed. Without an argument the holder returns to its unread
    // state.
    void Reset(std::unique_ptr<T> liste = nullptr) {
        Liste = std::move(liste);
        Index.Clear();
    }
};

// The repairs of old codes, run once after a catalogue's first read.

// An old denomination code; the saves of single entries may fail without harm.
void KonfessionenReparieren(TKonfessionenListe& liste) {
    for (TKonfession* konfession : liste) {
        if (konfession->Kennzahl() != QStringLiteral("A"))
            continue;
        // Each entry is saved on its own, so one refused save does not keep the next entry from
        // being mended. The new code stays in memory even when its save fails.
        konfession->SetKennzahl(QStringLiteral("5"));
        try {
            konfession->Save();
        } catch (const std::exception&) {
        }
    }
}

// Renames "GB" to "GE" and "SP" to "SR", then saves the list once, and only if something was
// renamed. Unlike the two other repairs it lets a failed save pass to whoever asked for the list
// first. The list is already in its holder by then, so later calls return it with the new names
// and do not repeat the repair.
void SonderpaedReparieren(TSonderpaedListe& liste) {
    bool geaendert = false;
    for (TSonderpaed* sonderpaed : liste) {
        if (sonderpaed->Bezeichnung() == QStringLiteral("GB")) {
            sonderpaed->SetBezeichnung(QStringLiteral("GE"));
            geaendert = true;
        } else if (sonderpaed->Bezeichnung() == QStringLiteral("SP")) {
            sonderpaed->SetBezeichnung(QStringLiteral("SR"));
            geaendert = true;
        }
    }
    if (geaendert)
        liste.Save();
}

// Saved as any school form is, so only a user with the write right mends the row; otherwise the save fails and the
// form keeps the mended short name in memory only.
void SchulformenReparieren(TSchulformenListe& liste) {
    for (TSchulform* form : liste) {
        if (form->Kuerzel() != QStringLiteral("FÖS GB"))
            continue;
        // From the next read on, a row whose save succeeded no longer matches the test above; one
        // whose save failed is tried again after the next read.
        form->SetKuerzel(QStringLiteral("FÖS GE"));
        try {
            form->Save();
        } catch (const std::exception&) {
        }
    }
}

} // namespace

struct TKatalogDaten::TListen {
    TKatalog<TSprachenListe> Sprachen;
    TKatalog<TLaenderListe> Laender;
    TKatalog<TLaenderIsoListe> LaenderIso;
    TKatalog<TKonfessionenListe> Konfessionen;
    TKatalog<TKrankenkassenListe> Krankenkassen;
    TKatalog<TOrteListe> Orte;
    TKatalog<TFoerderungenListe> FoerderungenListe;
    TKatalog<TProfilListe> ProfilListe;
    TKatalog<TSonderpaedListe> SonderpaedListe;
    TKatalog<TDienstbezeichnungenListe> Dienstbezeichnungen;
    TKatalog<TAbschlussArtenListe> Abschlussarten;
    TKatalog<TSchulformenListe> Schulformen;
    TKatalog<TSchulformVorgabensListe> SchulformVorgabensListe;
    TKatalog<THerkuenfteListe> Herkuenfte;
    TKatalog<TLehraemterListe> Lehraemter;
    TKatalog<TNachbarschulenListe> NachbarschulenListe;
    TKatalog<TLehrmittelausleihenListe> Lehrmittelausleihen;
    TKatalog<TStandortListe> StandortListe;
    TKatalog<TSchule> Schule;

    // Calls f with each holder in turn. A catalogue added as a field above must be added here too,
    // otherwise Leeren would keep it and Uebernehmen would reject its class.
    template <class F> void ForEach(F&& f) {
        f(Sprachen);
        f(Laender);
        f(LaenderIso);
        f(Konfessionen);
        f(Krankenkassen);
        f(Orte);
        f(FoerderungenListe);
        f(ProfilListe);
        f(SonderpaedListe);
        f(Dienstbezeichnungen);
        f(Abschlussarten);
        f(Schulformen);
        f(SchulformVorgabensListe);
        f(Herkuenfte);
        f(Lehraemter);
        f(NachbarschulenListe);
        f(Lehrmittelausleihen);
        f(StandortListe);
        f(Schule);
    }

    // The field is set before the read, so that a read that fails leaves the created list for later calls, and a
    // lookup made while the read runs (a new ISO country asks for Germany) finds the list being read.
    template <class T> T* Get(TKatalog<T>& katalog, void (*reparieren)(T&) = nullptr) {
        if (!katalog.Liste) {
            katalog.Reset(std::make_unique<T>());
            katalog.Liste->Read();
            // Reached only in the call that created the list, and only when the read succeeded.
            // After a failed read the list counts as present, so the repair is not made up for
            // until Leeren has emptied the holder.
            if (reparieren)
                reparieren(*katalog.Liste);
        }
        return katalog.Liste.get();
    }

    // TEintrag must be the class of the items in T, as the result is cast without a check. The
    // repair is passed here as well because a lookup may be the first access; leaving it out would
    // keep the old codes in memory for every later user of the list.
    template <class TEintrag, class T>
    TEintrag* Find(TKatalog<T>& katalog, const TOID& oid, void (*reparieren)(T&) = nullptr) {
        // Tested before Get, so an unset reference does not cause a catalogue to be read.
        if (oid.IsNull())
            return nullptr;
        T* liste = Get(katalog, reparieren);
        return static_cast<TEintrag*>(katalog.Index.Find(*liste, oid));
    }
};

TKatalogDaten::TKatalogDaten() : FListen(std::make_unique<TListen>()) {}

// Defaulted here, where TListen is complete; the header only declares it, and a unique_ptr cannot
// delete an incomplete type.
TKatalogDaten::~TKatalogDaten() = default;

TSprachenListe* TKatalogDaten::Sprachen() {
    return FListen->Get(FListen->Sprachen);
}

TLaenderListe* TKatalogDaten::Laender() {
    return FListen->Get(FListen->Laender);
}

TLaenderIsoListe* TKatalogDaten::LaenderIso() {
    return FListen->Get(FListen->LaenderIso);
}

// FindKonfession must name the same repair, since either of the two may trigger the first read.
// The same holds for SonderpaedListe and Schulformen with their Find functions.
TKonfessionenListe* TKatalogDaten::Konfessionen() {
    return FListen->Get(FListen->Konfessionen, &KonfessionenReparieren);
}

TKrankenkassenListe* TKatalogDaten::Krankenkassen() {
    return FListen->Get(FListen->Krankenkassen);
}

TOrteListe* TKatalogDaten::Orte() {
    return FListen->Get(FListen->Orte);
}

TFoerderungenListe* TKatalogDaten::FoerderungenListe() {
    return FListen->Get(FListen->FoerderungenListe);
}

TProfilListe* TKatalogDaten::ProfilListe() {
    return FListen->Get(FListen->ProfilListe);
}

TSonderpaedListe* TKatalogDaten::SonderpaedListe() {
    return FListen->Get(FListen->SonderpaedListe, &SonderpaedReparieren);
}

TDienstbezeichnungenListe* TKatalogDaten::Dienstbezeichnungen() {
    return FListen->Get(FListen->Dienstbezeichnungen);
}

TAbschlussArtenListe* TKatalogDaten::Abschlussarten() {
    return FListen->Get(FListen->Abschlussarten);
}

TSchulformenListe* TKatalogDaten::Schulformen() {
    return FListen->Get(FListen->Schulformen, &SchulformenReparieren);
}

TSchulformVorgabensListe* TKatalogDaten::SchulformVorgabensListe() {
    return FListen->Get(FListen->SchulformVorgabensListe);
}

THerkuenfteListe* TKatalogDaten::Herkuenfte() {
    return FListen->Get(FListen->Herkuenfte);
}

TLehraemterListe* TKatalogDaten::Lehraemter() {
    return FListen->Get(FListen->Lehraemter);
}

TNachbarschulenListe* TKatalogDaten::NachbarschulenListe() {
    return FListen->Get(FListen->NachbarschulenListe);
}

TLehrmittelausleihenListe* TKatalogDaten::Lehrmittelausleihen() {
    return FListen->Get(FListen->Lehrmittelausleihen);
}

TStandortListe* TKatalogDaten::StandortListe() {
    return FListen->Get(FListen->StandortListe);
}

// The school is a single object and not a list, but it goes through the same holder, so it too is
// read once and freed by Leeren. Its index stays unused, as no Find function goes through it.
TSchule* TKatalogDaten::Schule() {
    return FListen->Get(FListen->Schule);
}

TSprache* TKatalogDaten::FindSprache(const TOID& oid) {
    return FListen->Find<TSprache>(FListen->Sprachen, oid);
}

TLand* TKatalogDaten::FindLand(const TOID& oid) {
    return FListen->Find<TLand>(FListen->Laender, oid);
}

TLandIso* TKatalogDaten::FindLandIso(const TOID& oid) {
    return FListen->Find<TLandIso>(FListen->LaenderIso, oid);
}

TKonfession* TKatalogDaten::FindKonfession(const TOID& oid) {
    return FListen->Find<TKonfession>(FListen->Konfessionen, oid, &KonfessionenReparieren);
}

TKrankenkasse* TKatalogDaten::FindKrankenkasse(const TOID& oid) {
    return FListen->Find<TKrankenkasse>(FListen->Krankenkassen, oid);
}

TOrt* TKatalogDaten::FindOrt(const TOID& oid) {
    return FListen->Find<TOrt>(FListen->Orte, oid);
}

TFoerderung* TKatalogDaten::FindFoerderung(const TOID& oid) {
    return FListen->Find<TFoerderung>(FListen->FoerderungenListe, oid);
}

TProfil* TKatalogDaten::FindProfil(const TOID& oid) {
    return FListen->Find<TProfil>(FListen->ProfilListe, oid);
}

TSonderpaed* TKatalogDaten::FindSonderpaed(const TOID& oid) {
    return FListen->Find<TSonderpaed>(FListen->SonderpaedListe, oid, &SonderpaedReparieren);
}

TDienstbezeichnung* TKatalogDaten::FindDienstbezeichnung(const TOID& oid) {
    return FListen->Find<TDienstbezeichnung>(FListen->Dienstbezeichnungen, oid);
}

TAbschlussArt* TKatalogDaten::FindAbschlussArt(const TOID& oid) {
    return FListen->Find<TAbschlussArt>(FListen->Abschlussarten, oid);
}

TSchulform* TKatalogDaten::FindSchulform(const TOID& oid) {
    return FListen->Find<TSchulform>(FListen->Schulformen, oid, &SchulformenReparieren);
}

TSchulformVorgaben* TKatalogDaten::FindSchulformVorgaben(const TOID& oid) {
    return FListen->Find<TSchulformVorgaben>(FListen->SchulformVorgabensListe, oid);
}

THerkunft* TKatalogDaten::FindHerkunft(const TOID& oid) {
    return FListen->Find<THerkunft>(FListen->Herkuenfte, oid);
}

TLehramt* TKatalogDaten::FindLehramt(const TOID& oid) {
    return FListen->Find<TLehramt>(FListen->Lehraemter, oid);
}

tNachbarschule* TKatalogDaten::FindNachbarschule(const TOID& oid) {
    return FListen->Find<tNachbarschule>(FListen->NachbarschulenListe, oid);
}

TLehrmittelausleihe* TKatalogDaten::FindLehrmittelausleihe(const TOID& oid) {
    return FListen->Find<TLehrmittelausleihe>(FListen->Lehrmittelausleihen, oid);
}

// The holders own their lists, so pointers obtained earlier from the accessors or the Find
// functions must not be used after this call.
void TKatalogDaten::Leeren() {
    FListen->ForEach([](auto& katalog) { katalog.Reset(); });
}

// A null object is ignored. The list given replaces and frees one already held, and it is not
// repaired, because Get finds the holder filled and returns it as it is.
void TKatalogDaten::Uebernehmen(std::unique_ptr<TtiObject> objekt) {
    if (!objekt)
        return;
    bool uebernommen = false;
    FListen->ForEach([&](auto& katalog) {
        using T = typename std::decay_t<decltype(katalog)>::TListe;
        // The class must match exactly, a derived one is not accepted, and this is what makes the
        // static_cast below valid. The flag has to be tested first: once a holder has taken the
        // object, objekt is null, yet ForEach still visits the remaining holders.
        if (!uebernommen && objekt->metaObject() == &T::staticMetaObject) {
            katalog.Reset(std::unique_ptr<T>(static_cast<T*>(objekt.release())));
            uebernommen = true;
        }
    });
    // The object was not released in this case, so its class name can still be read for the
    // message, and it is freed when the exception leaves.
    if (!uebernommen)
        throw Exception(QStringLiteral("Die Anwendungsdaten führen keine Liste der Klasse %1.")
                            .arg(QString::fromLatin1(objekt->metaObject()->className())));
}
