/*
 * Draws a white header band with a bold heading, a description, a picture on the right and a
 * colour strip along the bottom. There is no Qt layout: AdjustSize places the children by hand,
 * and the setters and each resize call it. The setters keep the given values and pass the texts on
 * to the labels.
 */
#include "exchange/ui/ZarvHeader.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

namespace {

constexpr int cShaderHoehe = 8;

// The strip along the bottom: the highlight colour fading to white from left to right.
class TShader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Spans the current width, so the fade always reaches white exactly at the right edge.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, palette().color(QPalette::Highlight));
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};

// A label whose text is the lines of a string list, rendered as rich text.
QLabel* HtmlLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setAutoFillBackground(false);
    return label;
}

} // namespace

TZarvHeader::TZarvHeader(QWidget* aOwner) : QFrame(aOwner) {
    setAutoFillBackground(true);
    // The child labels inherit this palette and do not fill their own background, so the text is
    // black on white whatever the desktop theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);

    Shader1 = new TShader(this);
    Shader1->setObjectName(QStringLiteral("Shader1"));
    fImage = new QLabel(this);
    fImage->setObjectName(QStringLiteral("image"));
    fImage->setAlignment(Qt::AlignCenter);
    lbHeader = HtmlLabel(this, "lbHeader");
    QFont fett = lbHeader->font();
    fett.setBold(true);
    lbHeader->setFont(fett);
    lbCaption = HtmlLabel(this, "lbCaption");
    // Must follow the creation of all four children, since the setters call AdjustSize, which
    // touches each of them.
    SetHeaderText({QStringLiteral("Headertext")});
    SetCaptionText({QStringLiteral("Beschreibung")});
}

void TZarvHeader::SetHeaderText(const QStringList& value) {
    FHeaderText = value;
    lbHeader->setText(value.join(QStringLiteral("<br>")));
    AdjustSize();
}

void TZarvHeader::SetCaptionText(const QStringList& value) {
    FCaptionText = value;
    lbCaption->setText(value.join(QStringLiteral("<br>")));
    AdjustSize();
}

void TZarvHeader::SetPicture(const QPixmap& value) {
    // Kept at its original size; AdjustSize scales from it afresh, so repeated resizing does not
    // degrade the picture.
    FPicture = value;
    AdjustSize();
}

// Moves only the children and never resizes the frame, so calling it from resizeEvent cannot
// recurse.
void TZarvHeader::AdjustSize() {
    // The labels size themselves in both directions.
    lbHeader->adjustSize();
    lbHeader->move(16, 11);
    lbCaption->adjustSize();
    lbCaption->move(40, lbHeader->y() + lbHeader->height() + 10);
    Shader1->setGeometry(0, height() - cShaderHoehe, width(), cShaderHoehe);
    // The picture square leaves 10 pixels above it and 10 above the strip: a height of 81 gives 81
    // - 8 - 20 = 53. In a very low frame it is 0 and the picture is cleared.
    const int seite = qMax(0, height() - cShaderHoehe - 20);
    fImage->setGeometry(width() - seite - 10, 10, seite, seite);
    if (FPicture.isNull() || seite == 0)
        fImage->clear();
    else
        fImage->setPixmap(FPicture.scaled(seite, seite, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QSize TZarvHeader::sizeHint() const {
    const int hoehe = 30 + lbHeader->sizeHint().height() + lbCaption->sizeHint().height() + cShaderHoehe + 12;
    // The term hoehe + 20 reserves room for the picture. Two labels of height 13 give 30 + 26 + 8
    // + 12 = 76, which is raised to the minimum of 81.
    return {lbCaption->sizeHint().width() + 40 + hoehe + 20, qMax(81, hoehe)};
}

void TZarvHeader::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    AdjustSize();
}
