#pragma once
// TDatumFelder: the write-back of a frame's plain date edits. A typed date reaches the object only when the edit
// ends (focus out, Enter, or the save's own Uebernehmen), never from a half-typed text, so "14.05.21" on the way
// to "14.05.2013" writes nothing. A field whose text is no valid date in its range stays red when it is left and
// makes every save refuse with a message naming the field; a discard (Verwerfen) always clears what was typed.
#include "base/DateTime.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class IUserInteraction;
class TDateEdit;

class TDatumFelder {
public:
    using TSchreiber = std::function<void(TDateTime)>;

    // `feld` names the field in the message; `schreiber` sets the object's date. The edit (not owned) must
    // outlive this helper; the frame owns both.
    void Hinzufuegen(TDateEdit& edit, const QString& feld, TSchreiber schreiber);
    // The frame has just shown its object: nothing typed is pending.
    void Verwerfen();
    // A field holds typed text not yet written (valid or not).
    bool Offen() const;
    // Writes every pending date; while a field holds an invalid text, the error "<field>: Ungültiges Datum:
    // "<text>"" for the first such field, its page shown with the focus in it, and false, with none of the dates
    // written.
    bool Uebernehmen(IUserInteraction& user);

private:
    struct TFeld {
        TDateEdit* Edit;
        QString Name;
        TSchreiber Schreiber;
        bool Offen = false;
    };
    void Schreiben(TFeld& feld);

    // Stable addresses: the edits' connections refer to their entries.
    std::vector<std::unique_ptr<TFeld>> FFelder;
};
