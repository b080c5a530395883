/*
 * Builds the two icon lists on first request and hands out references to them until the
 * application object goes. Both accessors pass their holder and their build function to Liste,
 * which fills an empty holder and registers the clean-up once for both. The build functions take a
 * theme icon or paint a 16-pixel picture and put it at the index the header's enums fix. The first
 * request needs a living QGuiApplication and the GUI thread, since pixmaps are painted.
 */
#include "shell/ResDataModule.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>

#include <functional>
#include <memory>

namespace {

// The painters below use fixed coordinates on a grid of 16, so another size would need new
// drawings and not just a new number. Their halves put a one-pixel pen on the middle of a pixel,
// which keeps straight edges sharp.
constexpr int kSize = 16;

// A theme icon by its freedesktop name; an icon theme without it gives a painted stand-in.
QIcon ThemeIcon(const char* name, const std::function<void(QPainter&)>& paint) {
    QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull())
        return icon;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

// A person: head and shoulders in the colour of the gender; a teacher carries a book in front.
QIcon Person(const QColor& colour, bool lehrer) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4.5, 0.5, 7, 7));
    QPainterPath body;
    body.moveTo(1.5, 15.5);
    // Both control points lie at y 9.5, but the curve only rises to 0.25 * 15.5 + 0.75 * 9.5 = 11
    // at its middle, which leaves a gap below the head that ends at 7.5.
    body.cubicTo(1.5, 9.5, 14.5, 9.5, 14.5, 15.5);
    body.closeSubpath();
    painter.drawPath(body);
    // The book is drawn last so that it covers the right shoulder; its spine at x 12 halves the
    // width from 8.5 to 15.5.
    if (lehrer) {
        painter.setPen(QPen(QColor(40, 40, 40), 1));
        painter.setBrush(QColor(250, 215, 60));
        painter.drawRect(QRectF(8.5, 9.5, 7, 6));
        painter.drawLine(QPointF(12, 9.5), QPointF(12, 15.5));
    }
    return QIcon(pixmap);
}

void House(QPainter& p) {
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(200, 60, 40));
    p.drawPolygon(QPolygonF({QPointF(0.5, 7.5), QPointF(8, 1), QPointF(15.5, 7.5)}));
    p.setBrush(QColor(240, 225, 190));
    p.drawRect(QRectF(2.5, 7.5, 11, 8));
    p.setBrush(QColor(90, 50, 20));
    p.drawRect(QRectF(6.5, 10.5, 3, 5));
}

void Calendar(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 13));
    p.setBrush(QColor(200, 50, 50));
    p.drawRect(QRectF(1.5, 2.5, 13, 4));
    // The day squares start at x 3.5, 7 and 10.5 and at y 8.5 and 12, so the last one ends at 12.5
    // and 14, inside the sheet.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(3.5 + col * 3.5, 8.5 + row * 3.5, 2, 2), QColor(80, 80, 80));
}

void Folder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(0.5, 4.5, 15, 10));
    p.drawRect(QRectF(0.5, 2.5, 6, 2));
}

void Liste(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(235, 240, 250));
    p.drawRect(QRectF(1.5, 0.5, 13, 15));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(4, 4 + i * 3), QPointF(12, 4 + i * 3));
}

void Group(QPainter& p) {
    p.setPen(QPen(QColor(40, 90, 40), 1));
    p.setBrush(QColor(120, 190, 110));
    // The three figures start at x 0.5, 5.5 and 10.5 and are 5 wide, so the last one ends at 15.5.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 0.5 + i * 5;
        p.drawEllipse(QRectF(x + 0.5, 3.5, 4, 4));
        p.drawRect(QRectF(x, 8.5, 5, 6));
    }
}

void Mark(QPainter& p, const QColor& colour, const QString& text) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = p.font();
    // A pixel size keeps the letter fitting the circle whatever the screen's resolution, which a
    // point size would not.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Paints without asking the theme, so these pictures look the same under every icon theme.
QIcon Painted(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

void UseInstalledTheme() {
    // Without a desktop session Qt knows no theme; the program's install step brings Adwaita.
    const QString theme = QIcon::themeName();
    // Only a missing theme or the bare fallback is replaced; a theme the desktop has set stays.
    // This must run before the first lookup in BuildCommon, because fromTheme searches the theme
    // current at that time.
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QList<QIcon> BuildCommon() {
    UseInstalledTheme();
    // The list gets its full size of 37 at once (last index 36 plus one), so each picture can be
    // assigned by its index and the gaps hold null icons.
    QList<QIcon> list(TResDataModule::cCommonCount);
    const QColor blau(70, 130, 220), rot(225, 80, 110), grau(150, 150, 150);
    list[TResDataModule::cImgHauptwohnsitz] = ThemeIcon("user-home", House);
    list[TResDataModule::cImgTelefon] = ThemeIcon("phone", [](QPainter& p) { Mark(p, QColor(60, 60, 60), "T"); });
    list[TResDataModule::cImgEMail] = ThemeIcon("mail-unread", [](QPainter& p) { Mark(p, QColor(60, 110, 180), "@"); });
    list[TResDataModule::cImgSchule] = Painted(House);
    list[TResDataModule::cImgLehrerin] = Person(rot, true);
    list[TResDataModule::cImgSchuelerin] = Person(rot, false);
    list[TResDataModule::cImgSchueler] = Person(blau, false);
    list[TResDataModule::cImgBank] = Painted([](QPainter& p) { Mark(p, QColor(40, 140, 80), QStringLiteral("€")); });
    list[TResDataModule::cImgBeurlaubt] =
        ThemeIcon("media-playback-pause", [](QPainter& p) { Mark(p, QColor(230, 150, 30), "‖"); });
    list[TResDataModule::cImgStatusWechsel] = Painted([](QPainter& p) { Mark(p, QColor(60, 140, 200), "W"); });
    list[TResDataModule::cImgStatusAbschluss] = Painted([](QPainter& p) { Mark(p, QColor(120, 80, 170), "A"); });
    list[TResDataModule::cImgAbgegangen] = Painted([](QPainter& p) { Mark(p, QColor(200, 40, 40), "×"); });
    list[TResDataModule::cImgPersonOhneGeschlecht] = Person(grau, false);
    list[TResDataModule::cImgLehrer] = Person(blau, true);
    list[TResDataModule::cImgOhneSorgerecht] =
        Painted([](QPainter& p) { Mark(p, QColor(200, 120, 30), QStringLiteral("!")); });
    list[TResDataModule::cImgFax] = Painted([](QPainter& p) { Mark(p, QColor(90, 90, 90), "F"); });
    list[TResDataModule::cImgZweitwohnsitz] = Painted([](QPainter& p) {
        House(p);
        // House leaves its own pen set; without this the blue dot would get a brown outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(QRectF(9, 9, 7, 7));
    });
    list[TResDataModule::cImgGruppe] = Painted(Group);
    list[TResDataModule::cImgSchulgliederung] = ThemeIcon("folder", Folder);
    list[TResDataModule::cImgSchuljahr] = ThemeIcon("x-office-calendar", Calendar);
    list[TResDataModule::cImgListe] = ThemeIcon("x-office-address-book", Liste);
    return list;
}

QList<QIcon> BuildGridColumnsChecking() {
    QList<QIcon> list(TResDataModule::cGridColumnsCheckingCount);
    list[TResDataModule::cImgNichtGesetzt] = Painted([](QPainter& p) {
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    });
    list[TResDataModule::cImgGesetzt] = Painted([](QPainter& p) {
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(QPen(QColor(20, 120, 20), 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
    });
    // Copies the picture assigned above, so it must come after that assignment, or it would copy a
    // null icon.
    list[TResDataModule::cImgKeinerGesetzt] = list[TResDataModule::cImgNichtGesetzt];
    list[TResDataModule::cImgEinigeGesetzt] = Painted([](QPainter& p) {
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.fillRect(QRectF(5, 5, 6, 6), QColor(20, 120, 20));
    });
    list[TResDataModule::cImgWarten] = ThemeIcon("appointment-soon", [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    });
    return list;
}

} // namespace

namespace {

// Icons must go before the application object: theme icons hold loaders of the platform.
std::unique_ptr<QList<QIcon>>& CommonList() {
    // A null pointer means not built yet. The pointer lets FreeLists destroy the icons earlier
    // than the static itself would go.
    static std::unique_ptr<QList<QIcon>> list;
    return list;
}

std::unique_ptr<QList<QIcon>>& CheckingList() {
    static std::unique_ptr<QList<QIcon>> list;
    return list;
}

// References handed out earlier by ilCommon and ilGridColumnsChecking end here.
void FreeLists() {
    CommonList().reset();
    CheckingList().reset();
}

// Shares its name with the painter Liste above and must stay below BuildCommon: there the bare
// name is turned into a std::function, which a second visible overload would make ambiguous.
const QList<QIcon>& Liste(std::unique_ptr<QList<QIcon>>& list, QList<QIcon> (*build)()) {
    if (!list) {
        // Has to be worked out before the assignment, which makes one holder non-null. If the
        // common list is built first, this is true and registers FreeLists; the checking list then
        // finds it false, so the routine that frees both is added once.
        const bool first = !CommonList() && !CheckingList();
        list = std::make_unique<QList<QIcon>>(build());
        if (first)
            qAddPostRoutine(FreeLists);
    }
    return *list;
}

} // namespace

const QList<QIcon>& TResDataModule::ilCommon() {
    return Liste(CommonList(), BuildCommon);
}

const QList<QIcon>& TResDataModule::ilGridColumnsChecking() {
    return Liste(CheckingList(), BuildGridColumnsChecking);
}

QIcon TResDataModule::Common(int index) {
    const QList<QIcon>& list = ilCommon();
    // An index of -1 or 37 gives an empty icon instead of an access outside the list, and so does
    // an unused index such as 0.
    return index >= 0 && index < list.size() ? list.at(index) : QIcon();
}
