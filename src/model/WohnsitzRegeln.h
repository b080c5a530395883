#pragma once
// TWohnsitzRegeln: the residence marks of a person's addresses as the address grids of the pupil frame and the
// person frames keep them: at most one main and one second residence among the addresses not marked deleted, the
// exchange of the two marks, a main residence after a removal, a new address's mark and place, and which popup
// commands apply to the focused address. No widgets: the grids call these and show what comes out.
#include <QtCore/QString>

class TAdresse;
class TAdressenListe;
class TOptions;
class TOrt;
class TOrteListe;

class TWohnsitzRegeln {
public:
    // The enabled and checked states of the residence commands and the removal for the focused address (nullptr
    // for none), before the rights rule.
    struct TPopupZustand {
        bool HauptwohnsitzEnabled = false;
        bool HauptwohnsitzChecked = false;
        bool ZweitwohnsitzEnabled = false;
        bool ZweitwohnsitzChecked = false;
        bool EntfernenEnabled = false;
    };

    static int AnzahlNichtGeloescht(const TAdressenListe& adressen);
    static bool HatHauptwohnsitz(const TAdressenListe& adressen);

    // A new address (posCreate, new identifier) added to the list: the main residence unless the list has one;
    // its place is the one the option LetzterWohnort names in `orte`, none when that fails. The list owns it.
    static TAdresse& Hinzufuegen(TAdressenListe& adressen, const QString& letzterWohnort, TOrteListe* orte);
    // Marks the address deleted; a removed main residence hands its mark on (HauptwohnsitzSicherstellen).
    static void Entfernen(TAdressenListe& adressen, TAdresse& adresse);
    // Toggles the main-residence mark; a new main residence takes the mark from the others, and a second residence
    // that became the main one hands its own mark to the former main residence.
    static void HauptwohnsitzUmschalten(TAdressenListe& adressen, TAdresse& adresse);
    // Toggles the second-residence mark, only when the list has more than one address not marked deleted; the
    // exchange works as with the main residence, and a main residence that became the second one leaves the
    // main mark to another address (HauptwohnsitzSicherstellen) when none took it.
    static void ZweitwohnsitzUmschalten(TAdressenListe& adressen, TAdresse& adresse);
    // With addresses not marked deleted and none of them the main residence: the first one without mark becomes
    // the main residence, else the first second residence.
    static void HauptwohnsitzSicherstellen(TAdressenListe& adressen);
    static TPopupZustand PopupZustand(const TAdressenListe& adressen, const TAdresse* fokussiert);

    // A place chosen in the grid: the address takes it, and when its identifier as text differs from the option
    // LetzterWohnort the option takes it and the options are written at once. True when the option was written.
    static bool OrtGewaehlt(TAdresse& adresse, TOrt& ort, TOptions& optionen);
};
