#pragma once
// TSpeicherAblauf: the steps of a detail view's save, in the one order every frame follows: validate, the frame's
// questions, prepare, write, renew the comparison copy, follow up, notify the host. The object frames
// (TDetailFrame) and the catalogue frames fill the steps with their own; a step left empty does nothing.
#include "model/SpeicherErgebnis.h"

#include <QtCore/QString>
#include <functional>
#include <optional>

class IDetailView;
class IMainView;
class IUserInteraction;

struct TSpeicherAblauf {
    // The validation's messages when it fails; nothing when what is shown is valid.
    std::function<std::optional<QString>()> Pruefen;
    // The frame's questions after the validation; false ends the save with nothing written.
    std::function<bool()> Bestaetigen;
    std::function<void()> Vorbereiten;
    // Writes. A failure of the first write raises (nothing is stored); a failed later step comes back in the outcome.
    std::function<TSpeicherErgebnis()> Schreiben;
    // The comparison copy takes what is stored now; the outcome tells what was.
    std::function<void(const TSpeicherErgebnis&)> KopieErneuern;
    // Runs once something is stored, also when a later step failed.
    std::function<void()> Nachbereiten;

    // Runs the steps for `view`: a failed validation or a failed outcome that names nothing stored shows its message
    // and ends the save as if nothing was written; otherwise the copy is renewed, the follow-up runs and the host
    // (when set) learns that the content is stored, and a failed later step is shown then. True when all is stored.
    bool Ausfuehren(IDetailView& view, IMainView* host, IUserInteraction& user) const;
};
