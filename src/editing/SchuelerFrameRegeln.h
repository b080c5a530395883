#pragma once
// The rules of the pupil frame that need no window: the export name of a pupil's photo, the texts of the
// attribute values and the flowing layout of the attribute controls.
#include "base/DateTime.h"
#include "model/ModelTypes.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>

// The pupil photo's export name without extension: academic title and name suffix when given, surname, call name,
// the birth date as "dd-mm-yy" and "u", "m" or "w" joined with "-", cleaned as a file name ("Dr.-Meier-Eva-03-02-09-w").
QString SchuelerFotoDateiname(const QString& akadTitel, const QString& namenszusatz, const QString& nachname,
                              const QString& rufname, TDateTime geburtsdatum, TGeschlecht geschlecht);

// The attribute designation without its "#" marks, and the 1-based position of the first "#" (0 without).
QString AttributOhneRaute(const QString& bezeichnung);
int AttributRautePosition(const QString& bezeichnung);
// Stored values read as the Windows world reads them: a number is true unless 0, else "true" in any case; a whole
// number or a decimal (German "," or "."), 0 when unreadable.
bool AttributWertWahr(const QString& wert);
int AttributWertGanzzahl(const QString& wert);
double AttributWertDezimal(const QString& wert);
// The texts written back: "True"/"False", and decimals in the German number format.
QString AttributBoolText(bool wert);
QString AttributDezimalText(double wert);

// One attribute value in layout order: the size of its control, the width of its label (other than yes/no), and
// whether the control carries a "#" position as help context (the next control then starts a new line). A value
// without control (Vorhanden false) is skipped and breaks no line.
struct TAttributPlatz {
    bool JaNein = false;
    bool Vorhanden = true;
    int Breite = 0;
    int Hoehe = 0;
    int LabelBreite = 0;
    bool Raute = false;
};
struct TAttributPosition {
    QPoint Control;
    QPoint Label; // other than yes/no: the label's top left, centred on the control's row
};
// Yes/no controls first, then the others, in the order given (yes/no ones must come first). Margins 10, gaps 18,
// 10 between a label and its control; a line breaks when the control would pass `clientBreite` or the previous
// value's control of the same group had a "#". `labelHoehen` (per value) centre the labels on their rows.
QList<TAttributPosition> AttributeAnordnen(const QList<TAttributPlatz>& plaetze, int clientBreite,
                                           const QList<int>& labelHoehen);
