#include "model/ExportSchuelerListe.h"

#include "model/AdressenListe.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BelegungenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/KontakteListe.h"
#include "model/ListenPersonen.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"
#include "opf/OPFManager.h"

TExportSchuelerListe::TExportSchuelerListe(const std::vector<TOID>& ids) {
    FIdsAlsJson = QStringLiteral("[");
    for (const TOID& id : ids) {
        auto schueler = std::make_unique<TSchueler>(TZumLesen{});
        schueler->OID() = id;
        if (FIdsAlsJson.size() > 1)
            FIdsAlsJson += QLatin1Char(',');
        FIdsAlsJson += QString::number(id.AsInteger());
        Add(std::move(schueler));
    }
    FIdsAlsJson += QLatin1Char(']');
    SetObjectState(posClean);
}

TExportSchuelerListe::~TExportSchuelerListe() = default;

void TExportSchuelerListe::Lesen() {
    if (IsEmpty())
        return;
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    // The first run reads the pupils and what they own; the second their year records, which the pupil's reader
    // empties, with the records' enrolments and special needs.
    if (manager.IsGroupRegistered(cListenTaskRead)) {
        manager.Execute(cListenTaskRead, *this);
        manager.Execute(cListenTaskRead, *this);
    }
    // What the set-based run left unread (a reader it lacks), read one by one as each pupil's own read would.
    std::vector<TtiObject*> uebrig;
    const auto merke = [&uebrig](TtiObject* objekt) {
        if (objekt && objekt->ObjectState() == posEmpty)
            uebrig.push_back(objekt);
    };
    const auto person = [&merke](TPerson& p) {
        merke(&p);
        merke(p.Adressen());
        merke(p.Kontakte());
    };
    for (TSchueler* schueler : *this) {
        if (schueler->ObjectState() == posEmpty) {
            uebrig.push_back(schueler); // its own read reads everything below it but the records' lists
            continue;
        }
        person(*schueler);
        merke(schueler->Attribute());
        merke(schueler->BefristeteVorgaenge());
        merke(schueler->Verantwortliche());
        merke(schueler->Jahrgangsdaten());
        for (const TSchuelerVerantwortlicher* link : *schueler->Verantwortliche())
            if (link->Verantwortlicher())
                person(*link->Verantwortlicher());
    }
    if (!uebrig.empty())
        manager.Execute(cStandardTaskRead, uebrig);
    uebrig.clear();
    for (TSchueler* schueler : *this)
        for (TSchuelerJahrgangsdaten* jgd : *schueler->Jahrgangsdaten()) {
            merke(jgd->Belegungen());
            merke(jgd->JGDSonderpaedListe());
        }
    if (!uebrig.empty())
        manager.Execute(cStandardTaskRead, uebrig);
}

std::unique_ptr<TSchueler> TExportSchuelerListe::ErstenAbgeben() {
    if (IsEmpty())
        return nullptr;
    std::unique_ptr<TtiObject> erster = Extract(First());
    return std::unique_ptr<TSchueler>(static_cast<TSchueler*>(erster.release()));
}
