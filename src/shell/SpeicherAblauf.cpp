#include "shell/SpeicherAblauf.h"

#include "base/UserInteraction.h"
#include "shell/DetailView.h"
#include "shell/MainView.h"

bool TSpeicherAblauf::Ausfuehren(IDetailView& view, IMainView* host, IUserInteraction& user) const {
    if (Pruefen)
        if (const std::optional<QString> fehler = Pruefen()) {
            user.Error(QString(), *fehler);
            return false;
        }
    if (Bestaetigen && !Bestaetigen())
        return false;
    const bool neu = view.IstNeu();
    if (Vorbereiten)
        Vorbereiten();
    const TSpeicherErgebnis ergebnis = Schreiben ? Schreiben() : TSpeicherErgebnis();
    if (ergebnis.GespeicherteSchritte().isEmpty() && !ergebnis.Ok()) {
        // A step before the first write failed: nothing is stored, what is shown stays changed.
        user.Error(QString(), ergebnis.Meldung());
        return false;
    }
    // Something is stored even when a later step failed: the copy, the owner and the host follow what is stored,
    // and the office learns what is still to be written.
    if (KopieErneuern)
        KopieErneuern(ergebnis);
    if (Nachbereiten)
        Nachbereiten();
    if (host) {
        if (neu)
            host->NewContentStored(&view);
        else
            host->ContentStored(&view);
    }
    if (!ergebnis.Ok()) {
        user.Error(QString(), ergebnis.Meldung());
        return false;
    }
    return true;
}
