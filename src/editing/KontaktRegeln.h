#pragma once
// TKontaktRegeln: what the contact lists of the pupil frame and of the person frames decide without widgets: the
// two orders of their rows, the one main contact per kind with its message, and the conversion of an old bank
// account text into an IBAN with its error routes (the two frames word them differently). An empty conversion
// result (a bank code recognised, no account number) leaves the contact's text as it was.
#include "model/ModelTypes.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

class IUserInteraction;
class TKontakt;
class TKontakteListe;

class TKontaktRegeln {
public:
    // The pupil grid's order: report levels compared as texts ignoring case (so 10 before 2), then the pupil's own
    // contact before a guardian's, then the texts ignoring case. <0, 0, >0.
    static int VergleichSchuelerGrid(const TKontakt& a, bool aEigen, const TKontakt& b, bool bEigen);
    // The person frames' order: main contacts first, then the report level as a number.
    static int VergleichPersonBaum(const TKontakt& a, const TKontakt& b);

    // The contact is a main contact: the others of its kind in the list lose the mark, and when one did the user
    // is told "Bisheriger Hauptkontakt der gleichen Art ist kein Hauptkontakt mehr". True when one lost it.
    static bool EinzigerHauptkontakt(TKontakteListe& kontakte, const TKontakt& kontakt, IUserInteraction& user);

    // A new contact of the kind, and the kind's image of the program's image list (-1 for none).
    static std::unique_ptr<TKontakt> Neu(TKontaktArt art);
    static int Bild(TKontaktArt art);

    enum class TFormular { Schueler, Person };
    // The bank-details dialog: the old text in, the IBAN on OK, nothing on cancel.
    using TIBANDialog = std::function<std::optional<QString>(const QString& bankverbindungAlt)>;
    // Converts a bank contact's text. An IBAN error is shown with the frame's request to enter it by hand, then
    // the dialog runs; a text that already is an IBAN shows the model's message only; a missing bank-code file is
    // told as an incomplete installation, then the dialog runs too (the IBAN can be built there by hand); other
    // errors pass on. True when the text changed.
    static bool BankZuIBAN(TKontakt& kontakt, TFormular formular, IUserInteraction& user, const TIBANDialog& dialog);
};
