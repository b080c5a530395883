#pragma once
// TSchuelerSpeichern: the save of a pupil with the records its frame shows beside it, in this order: the pupil (its
// guardians, attributes and year records go with it; a new pupil gets its first year record, with the frame's
// special needs), then each further record with its own save once its errors are checked (the enrolments, the year
// record of the lending or of the pupil without group). The first step that fails, whatever ends it, ends the run
// and comes back in the outcome (a refused statement with the server's reason); the objects of it and of the later
// steps stay changed, so that the next save writes them.
#include "model/SpeicherErgebnis.h"

#include <functional>
#include <vector>

class TSchueler;
class TSchuelerJahrgangsdaten;
class TtiObject;

class TSchuelerSpeichern {
public:
    // `schueler` and the objects of the steps must outlive the run.
    explicit TSchuelerSpeichern(TSchueler& schueler);

    // The pupil's own step. For a new pupil `ersteFuellen` fills its first year record (just created by the save)
    // before that record's special needs are stored.
    void SchuelerSchritt(std::function<void(TSchuelerJahrgangsdaten&)> ersteFuellen);
    // A record stored after the pupil; `was` names it for the office ("Belegungen").
    void Folgeschritt(const QString& was, TtiObject& objekt);

    TSpeicherErgebnis Ausfuehren();
    // The pupil's step ran and stored.
    bool SchuelerGespeichert() const { return FSchuelerGespeichert; }
    // The step of `objekt` ran and stored.
    bool Gespeichert(const TtiObject* objekt) const;

private:
    struct TFolgeschritt {
        QString Was;
        TtiObject* Objekt;
        bool Gespeichert = false;
    };
    QString SchuelerBezeichnung() const;

    TSchueler& FSchueler;
    bool FMitSchueler = false;
    bool FSchuelerGespeichert = false;
    std::function<void(TSchuelerJahrgangsdaten&)> FErsteFuellen;
    std::vector<TFolgeschritt> FFolgeschritte;
};
