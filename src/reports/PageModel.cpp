#include "reports/PageModel.h"

#include <QtGui/QFont>

QFont TPageFont::ToQFont() const {
    QFont font(Family);
    font.setPointSizeF(PointSize > 0 ? PointSize : 1);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    // The layout measures with the same metrics it paints with; hinting would make both depend on the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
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
    FPages.emplace_back();
    return FPages.back();
}
