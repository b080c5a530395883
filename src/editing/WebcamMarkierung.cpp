/*
 * Holds the selection frame over a photo as edges plus size and changes both together. Druecken
 * asks CursorAn what was gripped and stores the pointer's distances to the edges; Bewegen uses
 * cursor and distances to move or resize until Loslassen ends the drag. ZentrierenWennNeu and
 * Reset place the frame without a drag. A change of position or size has to leave X2f = Xf +
 * Breite and Y2f = Yf + Hoehe, because hit testing reads the edges while Rect reads the size.
 */
#include "editing/WebcamMarkierung.h"

#include <cmath>
#include <cstdlib>

namespace {

// Halves to the even number, as the frame's sizes have always been rounded.
int RundeMarkierung(double wert) {
    return int(std::nearbyint(wert));
}

} // namespace

// A picture without a size gets the whole box, which also keeps the divisions below from dividing
// by zero. 1280 x 720 becomes 320 x 180, 480 x 640 becomes 180 x 240, and a square one 240 x 240.
QSize TWebcamMarkierung::Skaliert(QSize bild) {
    if (bild.width() <= 0 || bild.height() <= 0)
        return QSize(320, 240);
    if (bild.width() > bild.height())
        return QSize(320, bild.height() * 320 / bild.width());
    return QSize(bild.width() * 240 / bild.height(), 240);
}

TMarkierungsCursor TWebcamMarkierung::CursorAn(QPoint p) const {
    const int x = p.x();
    const int y = p.y();
    const bool imSenkrechtenBereich = y >= Yf - cDelta && y <= Y2f + cDelta;
    const bool imWaagerechtenBereich = x >= Xf - cDelta && x <= X2f + cDelta;
    // The side edges are tested first, so a corner, where both grips overlap, resizes by width.
    // With Xf = 100 the left grip covers x from 97 to 103.
    if (imSenkrechtenBereich && (std::abs(x - Xf) <= cDelta || std::abs(x - X2f) <= cDelta))
        return TMarkierungsCursor::Horizontal;
    if (imWaagerechtenBereich && (std::abs(y - Yf) <= cDelta || std::abs(y - Y2f) <= cDelta))
        return TMarkierungsCursor::Vertikal;
    if (x > Xf && x < X2f && y > Yf && y < Y2f)
        return TMarkierungsCursor::Verschieben;
    return TMarkierungsCursor::Pfeil;
}

void TWebcamMarkierung::ZentrierenWennNeu(QSize bild) {
    if (!Platziert()) {
        // A 640 x 480 photo puts the start frame at 261, 163.
        Xf = RundeMarkierung((bild.width() - Breite) / 2.0);
        Yf = RundeMarkierung((bild.height() - Hoehe) / 2.0);
    }
    X2f = Xf + Breite;
    Y2f = Yf + Hoehe;
}

void TWebcamMarkierung::Reset(QSize sichtbar, QPoint scroll) {
    Breite = cStartBreite;
    Hoehe = cStartHoehe;
    // The scroll offset turns the centre of the visible part into photo coordinates.
    Xf = RundeMarkierung((sichtbar.width() - Breite) / 2.0) + scroll.x();
    Yf = RundeMarkierung((sichtbar.height() - Hoehe) / 2.0) + scroll.y();
    X2f = Xf + Breite;
    Y2f = Yf + Hoehe;
}

void TWebcamMarkierung::Druecken(QPoint p) {
    Zeichnen = true;
    Cursor = CursorAn(p);
    if (Cursor == TMarkierungsCursor::Pfeil) {
        // A press outside the frame starts it anew from the pointer.
        Cursor = TMarkierungsCursor::Kreuz;
        Xf = p.x();
        Yf = p.y();
        X2f = Xf + Breite;
        Y2f = Yf + Hoehe;
        return;
    }
    // Keeping these distances stops an edge from jumping to the pointer when it was gripped a few
    // pixels beside it.
    xD1 = p.x() - Xf;
    yD1 = p.y() - Yf;
    xD2 = X2f - p.x();
    yD2 = Y2f - p.y();
}

void TWebcamMarkierung::Bewegen(QPoint p) {
    if (!Zeichnen)
        return;
    switch (Cursor) {
    case TMarkierungsCursor::Verschieben:
        Xf = p.x() - xD1;
        Yf = p.y() - yD1;
        X2f = Xf + Breite;
        Y2f = Yf + Hoehe;
        break;
    case TMarkierungsCursor::Horizontal:
        // The nearer edge is the gripped one. A press 2 pixels left of a frame 118 wide gives xD1
        // = -2 and xD2 = 120, so the left edge moves; the opposite edge stays and limits it at the
        // minimum width.
        if (xD1 <= xD2)
            Xf = qMin(p.x() - xD1, X2f - cMinBreite);
        else
            X2f = qMax(p.x() + xD2, Xf + cMinBreite);
        Breite = X2f - Xf;
        // The height follows downwards from the unchanged top edge: width 118 gives 154.
        Hoehe = RundeMarkierung(Breite * cYFaktor / cXFaktor);
        Y2f = Yf + Hoehe;
        break;
    case TMarkierungsCursor::Vertikal:
        if (yD1 <= yD2)
            Yf = qMin(p.y() - yD1, Y2f - cMinHoehe);
        else
            Y2f = qMax(p.y() + yD2, Yf + cMinHoehe);
        Hoehe = Y2f - Yf;
        Breite = RundeMarkierung(Hoehe * cXFaktor / cYFaktor);
        X2f = Xf + Breite;
        break;
    case TMarkierungsCursor::Kreuz:
        // Only smaller, and never below the smallest frame.
        if (p.x() < X2f)
            X2f = qMax(p.x(), Xf + cMinBreite);
        if (p.y() < Y2f)
            Y2f = qMax(p.y(), Yf + cMinHoehe);
        // Each side shrinks by itself here, so this drag does not hold the ratio.
        Breite = X2f - Xf;
        Hoehe = Y2f - Yf;
        break;
    case TMarkierungsCursor::Pfeil:
        break;
    }
}

QString TWebcamMarkierung::GroesseText() const {
    return QString::asprintf("%3dx%3d Pixel", Breite, Hoehe);
}

QString TWebcamMarkierung::EckenText() const {
    return QString::asprintf("[%d,%d]-[%d,%d]", Xf, Yf, X2f, Y2f);
}

QString TWebcamMarkierung::PositionText(QPoint p) {
    return QString::asprintf("[X,Y]= [%d,%d]", p.x(), p.y());
}
