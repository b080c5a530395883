#pragma once
// The rules by which the tree's popups enable their entries on opening, apart from the widgets: r3 and r7 are the
// user's rights 3 (writing) and 7 (pupil export and import), "aktuell" says that the school year concerned is the
// running one, and a count of -1 stands for one the database could not give (which never allows a removal).
#include <QtCore/QString>

namespace PopupRegeln {

// "Als laufendes Schuljahr kennzeichnen".
inline bool LaufendesSchuljahr(bool r3, bool aktuell) {
    return r3 && !aktuell;
}
// "Entfernen" of a school year (count: its branches) or a branch (count: its groups).
inline bool Entfernen(bool r3, bool aktuell, int anzahl) {
    return r3 && aktuell && anzahl == 0;
}
// "Entfernen" of a group (count: its year records); a group named "0" goes with its records.
inline bool GruppeEntfernen(bool r3, bool aktuell, int anzahl, const QString& bezeichnung) {
    return r3 && aktuell && (anzahl == 0 || bezeichnung == QLatin1String("0"));
}
// "EPhase als SEK2-Klassenverband festlegen": enabled and shown.
inline bool Sek2Frei(bool r3, bool sek2, bool aktuell) {
    return r3 && sek2 && aktuell;
}
inline bool Sek2Sichtbar(bool r7, bool sek2) {
    return r7 && sek2;
}
// "Gruppenwechsel..." of a year record.
inline bool GruppenwechselJahrgangsdaten(bool r3, bool statusNormal) {
    return r3 && statusNormal;
}

} // namespace PopupRegeln
