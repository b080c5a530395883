/*
 * Draws a page's items through one visitor with an overload for each item type, in the order the
 * page holds them. Paint scales the painter from model pixels to device pixels, so the overloads
 * work in model coordinates throughout; PaintAll derives that scale from the device and starts the
 * device pages. Pen, font and render hints stay on the painter from item to item, so an overload
 * that switches smoothing off switches it on again.
 */
#include "reports/PagePainter.h"

#include <QtGui/QImage>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

// A width of 0 or less gives a cosmetic pen, which stays one device pixel wide at any scale; other
// widths are model pixels and scale with the page.
QPen PenOf(const QColor& color, double width) {
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCosmetic(width <= 0);
    return pen;
}

struct TItemPainter {
    QPainter& P;
    double ModelDpi;

    void operator()(const TPageText& text) const {
        if (text.Fill.isValid())
            P.fillRect(text.Box, text.Fill);
        if (text.Frame) {
            P.setPen(PenOf(Qt::black, 0));
            P.setBrush(Qt::NoBrush);
            P.drawRect(text.Box);
        }
        QFont font = text.Font.ToQFont();
        // Point sizes are read at the device's resolution; the model's pixels are at ModelDpi.
        const int deviceDpi = P.device() ? P.device()->logicalDpiY() : 96;
        // With a model of 600 dpi and a device of 96, a 10 point font becomes 62.5 points. At 96
        // dpi that is 83.3 pixels, just what 10 points are at 600 dpi, and the painter's scale
        // then shrinks the text together with its box.
        font.setPointSizeF(font.pointSizeF() * ModelDpi / (deviceDpi > 0 ? deviceDpi : 96));
        P.setFont(font);
        P.setPen(text.Color);
        int flags = int(text.Alignment);
        // A box without width only anchors its text: wrapping is off there, and TextDontClip lets
        // the text run beyond the box.
        flags |= text.WordWrap && text.Box.width() > 0 ? Qt::TextWordWrap : Qt::TextSingleLine | Qt::TextDontClip;
        // A single line in a box of its own never runs over its neighbour: it is cut at the box's edges.
        const bool schneiden = !text.WordWrap && text.Box.width() > 0 && text.Box.height() > 0;
        if (schneiden) {
            P.save();
            P.setClipRect(text.Box, Qt::IntersectClip);
        }
        P.drawText(text.Box, flags, text.Text);
        if (schneiden)
            P.restore();
    }

    void operator()(const TPageLine& line) const {
        // Rules and frames stay sharp on the screen: no smoothing across two pixel rows.
        P.setRenderHint(QPainter::Antialiasing, line.From.x() != line.To.x() && line.From.y() != line.To.y());
        P.setPen(PenOf(line.Color, line.Width));
        P.drawLine(line.From, line.To);
        P.setRenderHint(QPainter::Antialiasing);
    }

    void operator()(const TPageRect& rect) const {
        if (rect.Fill.isValid())
            P.fillRect(rect.Rect, rect.Fill);
        if (rect.Frame) {
            P.setRenderHint(QPainter::Antialiasing, false);
            P.setPen(PenOf(rect.FrameColor, rect.FrameWidth));
            P.setBrush(Qt::NoBrush);
            P.drawRect(rect.Rect);
            P.setRenderHint(QPainter::Antialiasing);
        }
    }

    void operator()(const TPagePicture& picture) const {
        if (picture.IsEmpty() || picture.Rect.isEmpty())
            return;
        // Decoded for this painting only: the model keeps the compressed bytes, in memory or in its store.
        const QImage image = picture.Decode();
        if (image.isNull())
            return;
        QRectF target = picture.Rect;
        if (picture.KeepAspect) {
            // A picture of 400 x 200 in a box of 100 x 100 becomes 100 x 50, with 25 left free
            // above and below.
            QSizeF size = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
        }
        P.drawImage(target, image);
    }

    void operator()(const TPageCheckBox& box) const {
        P.setPen(PenOf(box.Color, 0));
        P.setBrush(Qt::NoBrush);
        P.drawRect(box.Rect);
        if (!box.Checked)
            return;
        // The tick keeps a fifth of the box free on each side: in a box of 100 x 100 at the origin
        // it runs from (20, 53) down to (44, 80) and up to (80, 20).
        const QRectF r = box.Rect.adjusted(box.Rect.width() * 0.2, box.Rect.height() * 0.2, -box.Rect.width() * 0.2,
                                           -box.Rect.height() * 0.2);
        QPainterPath tick;
        tick.moveTo(r.left(), r.top() + r.height() * 0.55);
        tick.lineTo(r.left() + r.width() * 0.4, r.bottom());
        tick.lineTo(r.right(), r.top());
        P.setPen(PenOf(box.Color, box.Rect.width() / 10));
        P.drawPath(tick);
    }
};

} // namespace

void TPagePainter::Paint(QPainter& painter, const TPage& page, double modelDpi, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    const TItemPainter itemPainter{painter, modelDpi};
    for (const TPageItem& item : page.Items())
        std::visit(itemPainter, item);
    painter.restore();
}

void TPagePainter::PaintAll(QPainter& painter, QPagedPaintDevice& device, const TPageModel& model) {
    // A model of 600 dpi on a device of 300 is painted at scale 0.5; a device without a resolution
    // gets scale 1.
    const double deviceDpi = device.logicalDpiX() > 0 ? device.logicalDpiX() : model.Dpi();
    for (int i = 0; i < model.Count(); ++i) {
        if (i > 0)
            device.newPage();
        Paint(painter, model.Page(i), model.Dpi(), deviceDpi / model.Dpi());
    }
}
