/*
 * Turns attribute texts into values and back, builds the name of a pupil's photo and computes
 * where attribute controls go, all from plain arguments. The functions keep no state between
 * calls. The readers fall back to false or 0 instead of reporting an unreadable text. The layout
 * walks the list once, yes/no values first, and returns positions under the same indexes for the
 * caller to apply.
 */
#include "editing/SchuelerFrameRegeln.h"

#include "base/Format.h"
#include "base/Helper.h"
#include "base/StringList.h"
#include "model/FotoDateiname.h"

QString SchuelerFotoDateiname(const QString& akadTitel, const QString& namenszusatz, const QString& nachname,
                              const QString& rufname, TDateTime geburtsdatum, TGeschlecht geschlecht) {
    return FotoDateiname(akadTitel, namenszusatz, nachname, rufname,
                         geburtsdatum.ToDate().toString(QStringLiteral("dd-MM-yy")), geschlecht);
}

QString AttributOhneRaute(const QString& bezeichnung) {
    return QString(bezeichnung).remove(QLatin1Char('#'));
}

int AttributRautePosition(const QString& bezeichnung) {
    // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 makes "Sport#" give 6
    // and a text without the mark 0.
    return int(bezeichnung.indexOf(QLatin1Char('#'))) + 1;
}

bool AttributWertWahr(const QString& wert) {
    double zahl = 0;
    if (TryStrToFloatGerman(wert, zahl))
        return zahl != 0;
    return wert.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

int AttributWertGanzzahl(const QString& wert) {
    bool ok = false;
    // toInt takes whole numbers only: " 7 " gives 7, while "12,5" fails and gives 0, not 12.
    const int zahl = wert.trimmed().toInt(&ok);
    return ok ? zahl : 0;
}

double AttributWertDezimal(const QString& wert) {
    double zahl = 0;
    return TryStrToFloatGerman(wert, zahl) ? zahl : 0;
}

QString AttributBoolText(bool wert) {
    return wert ? QStringLiteral("True") : QStringLiteral("False");
}

QString AttributDezimalText(double wert) {
    return FloatToStrGerman(wert);
}

QList<TAttributPosition> AttributeAnordnen(const QList<TAttributPlatz>& plaetze, int clientBreite,
                                           const QList<int>& labelHoehen) {
    constexpr int rand = 10;
    constexpr int abstand = 18;
    // Positions start at (0, 0); a value without a control keeps that.
    QList<TAttributPosition> positionen(plaetze.size());
    int x = rand;
    int y = rand;
    bool vorherRaute = false;
    int i = 0;
    // The yes/no controls.
    int letzteJaNeinHoehe = -1;
    for (; i < plaetze.size() && plaetze[i].JaNein; ++i) {
        const TAttributPlatz& p = plaetze[i];
        if (p.Vorhanden) {
            if (x + p.Breite > clientBreite || vorherRaute) {
                y += p.Hoehe + abstand;
                x = rand;
            }
            positionen[i].Control = QPoint(x, y);
            x += p.Breite + abstand;
            letzteJaNeinHoehe = p.Hoehe;
        } else {
            letzteJaNeinHoehe = -1;
        }
        vorherRaute = p.Vorhanden && p.Raute;
    }
    // The others start on a line of their own.
    x = rand;
    y = letzteJaNeinHoehe >= 0 ? y + letzteJaNeinHoehe + abstand : rand;
    vorherRaute = false;
    for (; i < plaetze.size(); ++i) {
        const TAttributPlatz& p = plaetze[i];
        if (p.Vorhanden) {
            const int labelHoehe = labelHoehen.value(i);
            positionen[i].Label = QPoint(x, y + (p.Hoehe - labelHoehe) / 2);
            // With clientBreite 300, LabelBreite 60 and Breite 100, the first control starts at 10
            // + 60 + 10 = 80 and leaves x at 198. The second would end at 198 + 70 + 100 = 368, so
            // it moves down and its label, already placed, is set again at x = 10.
            x += p.LabelBreite + rand;
            if (x + p.Breite > clientBreite || vorherRaute) {
                y += p.Hoehe + abstand;
                x = rand;
                positionen[i].Label = QPoint(x, y + (p.Hoehe - labelHoehe) / 2);
                x += p.LabelBreite + rand;
            }
            positionen[i].Control = QPoint(x, y);
            x += p.Breite + abstand;
        }
        vorherRaute = p.Vorhanden && p.Raute;
    }
    return positionen;
}
