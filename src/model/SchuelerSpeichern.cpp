#include "model/SchuelerSpeichern.h"

#include "model/AttributWerteListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QStringList>
#include <exception>

namespace {

const QString kSonderpaedSchritt = QStringLiteral("Sonderpädagogische Förderung des ersten Jahrgangs");

} // namespace

TSchuelerSpeichern::TSchuelerSpeichern(TSchueler& schueler) : FSchueler(schueler) {}

void TSchuelerSpeichern::SchuelerSchritt(std::function<void(TSchuelerJahrgangsdaten&)> ersteFuellen) {
    FMitSchueler = true;
    FErsteFuellen = std::move(ersteFuellen);
}

void TSchuelerSpeichern::Folgeschritt(const QString& was, TtiObject& objekt) {
    FFolgeschritte.push_back({was, &objekt});
}

bool TSchuelerSpeichern::Gespeichert(const TtiObject* objekt) const {
    for (const TFolgeschritt& schritt : FFolgeschritte)
        if (schritt.Objekt == objekt)
            return schritt.Gespeichert;
    return false;
}

QString TSchuelerSpeichern::SchuelerBezeichnung() const {
    return QStringLiteral("Schüler \"%1\"").arg(FSchueler.Caption());
}

TSpeicherErgebnis TSchuelerSpeichern::Ausfuehren() {
    TSpeicherErgebnis ergebnis;
    FSchuelerGespeichert = false;
    for (TFolgeschritt& schritt : FFolgeschritte)
        schritt.Gespeichert = false;
    const auto restOffen = [&](std::size_t ab) {
        for (std::size_t i = ab; i < FFolgeschritte.size(); ++i)
            ergebnis.NichtGespeichert(FFolgeschritte[i].Was);
    };

    if (FMitSchueler) {
        const bool neu = FSchueler.ObjectState() == posCreate;
        try {
            FSchueler.Save(true);
        } catch (const std::exception& fehler) {
            ergebnis.Fehlgeschlagen(SchuelerBezeichnung(), fehler);
            if (neu)
                ergebnis.NichtGespeichert(kSonderpaedSchritt);
            restOffen(0);
            return ergebnis;
        }
        FSchuelerGespeichert = true;
        ergebnis.Gespeichert(SchuelerBezeichnung());
        // The values were stored with the pupil; the list itself has no row to write.
        if (TAttributWerteListe* attribute = FSchueler.Attribute())
            attribute->SetDirty(false);
        // The save made a new pupil's first year record; what the frame ticked for it follows. When that fails, the
        // record stays changed and its own save writes the rest.
        if (TSchuelerJahrgangsdaten* erste = neu ? FSchueler.Jahrgangsdaten()->GetLast() : nullptr) {
            try {
                if (FErsteFuellen)
                    FErsteFuellen(*erste);
                erste->JGDSonderpaedListe()->Save();
            } catch (const std::exception& fehler) {
                ergebnis.Fehlgeschlagen(kSonderpaedSchritt, fehler);
                restOffen(0);
                return ergebnis;
            }
            ergebnis.Gespeichert(kSonderpaedSchritt);
        }
    }

    for (std::size_t i = 0; i < FFolgeschritte.size(); ++i) {
        TFolgeschritt& schritt = FFolgeschritte[i];
        // Whatever ends a step comes back in the outcome: what the steps before stored is shown as stored, and this
        // step and the later ones stay changed for the next save.
        try {
            TtiObjectErrors errors;
            if (!schritt.Objekt->IsValid(errors)) {
                ergebnis.Fehlgeschlagen(schritt.Was, errors.Text());
                restOffen(i + 1);
                return ergebnis;
            }
            schritt.Objekt->Save();
        } catch (const std::exception& fehler) {
            ergebnis.Fehlgeschlagen(schritt.Was, fehler);
            restOffen(i + 1);
            return ergebnis;
        }
        schritt.Gespeichert = true;
        ergebnis.Gespeichert(schritt.Was);
    }
    return ergebnis;
}
