/*
 * Turns the model's font descriptions into Qt fonts, stores images as PNG bytes and decodes them
 * again, and collects a page's texts. Picture bytes come from memory or from a shared store; Bytes
 * hides the difference, and Decode builds on it.
 */
#include "reports/PageModel.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QImage>

QFont TPageFont::ToQFont() const {
    QFont font(Family);
    // QFont takes only sizes above 0, so a size of 0 or less becomes 1 point.
    font.setPointSizeF(PointSize > 0 ? PointSize : 1);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    // The layout measures with the same metrics it paints with; hinting would make both depend on the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TPagePicture TPagePicture::FromImage(QRectF rect, const QImage& image, bool keepAspect) {
    TPagePicture picture;
    picture.Rect = rect;
    picture.KeepAspect = keepAspect;
    // A null image leaves Data empty, so that IsEmpty reports true and nothing is painted.
    if (!image.isNull()) {
        QBuffer buffer(&picture.Data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return picture;
}

QByteArray TPagePicture::Bytes() const {
    return Store ? Store->Lesen(Place) : Data;
}

QImage TPagePicture::Decode() const {
    return QImage::fromData(Bytes());
}

QStringList TPage::Texts() const {
    QStringList texts;
    for (const TPageItem& item : FItems)
        if (const auto* text = std::get_if<TPageText>(&item))
            texts << text->Text;
    return texts;
}

TPageModel::TPageModel(QSizeF pageSize, QPageLayout::Orientation orientation, double dpi)
    : FPageSize(pageSize), FOrientation(orientation), FDpi(dpi) {}

void TPageModel::SetPage(QSizeF pageSize, QPageLayout::Orientation orientation, double dpi) {
    FPageSize = pageSize;
    FOrientation = orientation;
    FDpi = dpi;
}

TPage& TPageModel::NewPage() {
    // Adding a page may move the vector's pages, so a reference from an earlier call must not be
    // used afterwards.
    FPages.emplace_back();
    return FPages.back();
}
