#pragma once
// The page model that every printed report is laid out into: the list report and the report templates. A model
// holds pages of one size and orientation; its coordinates are device pixels at the model's resolution, so that
// a layout measured on a device (QFontMetricsF of that device) is painted there without any scaling. Items are
// painted in the order they were added. TPagePainter is the only code that draws report pages.
#include "reports/BildAblage.h"

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPageLayout>
#include <memory>
#include <variant>
#include <vector>

class QFont;
class QImage;
class QPaintDevice;

// The Part's Arial: Liberation Sans has the same metrics.
inline constexpr const char* kReportFontFamily = "Liberation Sans";

struct TPageFont {
    QString Family = QString::fromLatin1(kReportFontFamily);
    double PointSize = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // The font as it is measured and painted on a device of the model's resolution.
    QFont ToQFont() const;
};

// A text in a box. A box of width 0 anchors the text: it starts at the box's left (left alignment) or ends there
// (right alignment), on one line. A box with a width holds the text with the alignment, wrapped when WordWrap is set;
// a single line is cut at the box's edges, so that it never runs over a neighbouring cell.
struct TPageText {
    QRectF Box;
    QString Text;
    TPageFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool WordWrap = false;
    QColor Color = Qt::black;
    bool Frame = false; // a frame around the box
    QColor Fill;        // an invalid colour leaves the box transparent
};

// A line; Width 0 is the thinnest line of the device.
struct TPageLine {
    QPointF From;
    QPointF To;
    double Width = 0;
    QColor Color = Qt::black;
};

struct TPageRect {
    QRectF Rect;
    bool Frame = true;
    double FrameWidth = 0;
    QColor FrameColor = Qt::black;
    QColor Fill; // invalid: not filled
};

// A picture scaled into its box, keeping its proportions when KeepAspect is set (centred then). The model keeps
// the picture as its file bytes (JPEG, PNG ...) and decodes it only while a page is painted: in memory (Data), or
// at their place in a picture store that the pages share (Store), read back for each painting: a report of two
// thousand photos keeps them on the disk.
struct TPagePicture {
    QRectF Rect;
    QByteArray Data;
    std::shared_ptr<const TBildAblage> Store; // when set, the bytes are at Place in it and Data is empty
    TBildAblage::TStelle Place;
    bool KeepAspect = true;

    // A picture from an image, kept as PNG.
    static TPagePicture FromImage(QRectF rect, const QImage& image, bool keepAspect = true);
    bool IsEmpty() const { return Store ? Place.Laenge == 0 : Data.isEmpty(); }
    // The picture's file bytes, from the store when they are there.
    QByteArray Bytes() const;
    // The decoded picture; a null image when the bytes hold none.
    QImage Decode() const;
};

struct TPageCheckBox {
    QRectF Rect;
    bool Checked = false;
    QColor Color = Qt::black;
};

using TPageItem = std::variant<TPageText, TPageLine, TPageRect, TPagePicture, TPageCheckBox>;

class TPage {
public:
    void Add(TPageItem item) { FItems.push_back(std::move(item)); }
    // Room for this many items, so that filling the page moves none of them.
    void Reserve(std::size_t count) { FItems.reserve(count); }
    const std::vector<TPageItem>& Items() const { return FItems; }
    void Clear() { FItems.clear(); }
    // The texts of the page in painting order (what a reader of the page sees, for exports and tests).
    QStringList Texts() const;

private:
    std::vector<TPageItem> FItems;
};

class TPageModel {
public:
    // pageSize in pixels at dpi; the orientation is what the size was taken for.
    TPageModel(QSizeF pageSize = {}, QPageLayout::Orientation orientation = QPageLayout::Portrait, double dpi = 600);

    QSizeF PageSize() const { return FPageSize; }
    QPageLayout::Orientation Orientation() const { return FOrientation; }
    double Dpi() const { return FDpi; }
    void SetPage(QSizeF pageSize, QPageLayout::Orientation orientation, double dpi);

    int Count() const { return int(FPages.size()); }
    TPage& Page(int index) { return FPages.at(std::size_t(index)); }
    const TPage& Page(int index) const { return FPages.at(std::size_t(index)); }
    TPage& NewPage();
    void Clear() { FPages.clear(); }

private:
    QSizeF FPageSize;
    QPageLayout::Orientation FOrientation;
    double FDpi;
    std::vector<TPage> FPages;
};
