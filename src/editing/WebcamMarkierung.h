#pragma once
// TWebcamMarkierung: the frame the user places over the webcam photo, in photo pixels: its edges, its size, the
// pointer's grip zones and the drag rules (move, resize at the ratio of a passport photo, start anew from a
// corner). No widget: the webcam dialog feeds it pointer positions and draws what it holds.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

// What the pointer does over the photo (and during a drag).
enum class TMarkierungsCursor { Pfeil, Verschieben, Horizontal, Vertikal, Kreuz };

class TWebcamMarkierung {
public:
    // The grip width of the edges and the start size; the height follows the width at 154 to 118.
    static constexpr int cDelta = 3;
    static constexpr int cStartBreite = 118;
    static constexpr int cStartHoehe = 154;
    static constexpr int cMinBreite = 20;
    static constexpr int cMinHoehe = 25;
    static constexpr double cXFaktor = 10;
    static constexpr double cYFaktor = 13.05084745762712;

    // Left and top -1 until the frame is placed.
    int Xf = -1;
    int Yf = -1;
    int X2f = cStartBreite;
    int Y2f = cStartHoehe;
    int Breite = cStartBreite;
    int Hoehe = cStartHoehe;
    // A drag is running, and with which cursor.
    bool Zeichnen = false;
    TMarkierungsCursor Cursor = TMarkierungsCursor::Pfeil;

    bool Platziert() const { return Xf != -1 && Yf != -1; }
    QRect Rect() const { return QRect(Xf, Yf, Breite, Hoehe); }

    // The live picture's size in the 320 x 240 box: a picture wider than high gets the width 320, otherwise the
    // height 240; the other side follows in whole numbers.
    static QSize Skaliert(QSize bild);

    // The cursor over the photo while no drag runs: a resize cursor within the grip width of an edge, the move
    // cursor inside the frame, else the arrow.
    TMarkierungsCursor CursorAn(QPoint p) const;

    // A frame not yet placed is centred on a photo of that size.
    void ZentrierenWennNeu(QSize bild);
    // The start size, centred in the visible part (`sichtbar`, scrolled by `scroll`) of the scroll box.
    void Reset(QSize sichtbar, QPoint scroll);

    void Druecken(QPoint p);
    void Bewegen(QPoint p);
    void Loslassen() { Zeichnen = false; }

    // The status texts: the frame's size, its edges, the pointer.
    QString GroesseText() const;
    QString EckenText() const;
    static QString PositionText(QPoint p);

private:
    int xD1 = 0;
    int yD1 = 0;
    int xD2 = 0;
    int yD2 = 0;
};
