/*
 * Shows a picture as it looks after JPEG compression and lets the user trade quality for size.
 * SetBitmap or SetJPEGSource puts the working picture in through SetSource, which drops any
 * earlier result; showing the form then makes the first compression. Komprimieren encodes the
 * working picture, decodes the bytes again for display and passes on to ShowPicture and
 * RenewStatus. The size in FNewFileSize decides whether OK is enabled, so it must change together
 * with the compressed bytes.
 */
#include "shell/CompressImageForm.h"

#include "model/BildHelper.h"

#include <QtCore/QBuffer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStatusBar>

namespace {

// Returns an empty array for a null image as well as for a failed open or save, so callers need
// only test for empty. Quality -1 leaves the choice to Qt's image writer.
QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality))
        return {};
    return bytes;
}

// Qt stacks override cursors, so each set needs its restore; the destructor does it on the early
// return in Komprimieren too.
class TWaitCursor {
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// All panels get stretch 1 and so share the bar's width evenly.
QLabel* StatusPanel(QStatusBar* bar, const char* name) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(name);
    bar->addWidget(panel, 1);
    return panel;
}

} // namespace

TCompressImageForm::TCompressImageForm(QWidget* owner) : TModalDialog(owner) {
    setObjectName("CompressImageForm");
    setWindowTitle(QStringLiteral("Bild komprimieren"));

    FImage = new QLabel;
    FImage->setObjectName("Image1");
    FImage->setAlignment(Qt::AlignCenter);
    FImage->setContextMenuPolicy(Qt::ActionsContextMenu);
    FAnpassen = new QAction(QStringLiteral("an Fenstergröße anpassen"), FImage);
    FAnpassen->setObjectName("mnuAnpassen");
    FAnpassen->setCheckable(true);
    FAnpassen->setChecked(true);
    FImage->addAction(FAnpassen);
    // Connected after setChecked(true), so the initial state does not call ShowPicture while the
    // form is still being built.
    connect(FAnpassen, &QAction::toggled, this, [this] { ShowPicture(); });
    FScroll = new QScrollArea(this);
    FScroll->setObjectName("ScrollBox1");
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setWidget(FImage);

    FQualitaet = new QSlider(Qt::Horizontal, this);
    FQualitaet->setObjectName("TrackBar1");
    FQualitaet->setRange(1, 100);
    FQualitaet->setTickInterval(10);
    FQualitaet->setTickPosition(QSlider::TicksBelow);
    FQualitaet->setValue(80);

    FAutomatisch = new QCheckBox(QStringLiteral("automatisch komprimieren"), this);
    FAutomatisch->setObjectName("cbAutomatisch");
    FAutomatisch->setToolTip(QStringLiteral("Bei großen Bildern automatische Komprimierung deaktivieren"));
    FAutomatisch->setChecked(true);

    FKomprimieren = new QPushButton(QStringLiteral("Komprimieren"), this);
    FKomprimieren->setObjectName("btnKomprimieren");
    FKomprimieren->setEnabled(false);
    FOk = AddResultButton(QStringLiteral("&OK"), "btnOK", mrOk);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetCancelButton(cancel);

    // With the box checked, every change of the slider compresses at once. Connected after
    // setValue(80), so setting the start value compresses nothing.
    connect(FQualitaet, &QSlider::valueChanged, this, [this] {
        if (FAutomatisch->isChecked())
            Komprimieren();
    });
    connect(FAutomatisch, &QCheckBox::toggled, FKomprimieren,
            [this](bool automatic) { FKomprimieren->setEnabled(!automatic); });
    connect(FKomprimieren, &QPushButton::clicked, this, [this] { Komprimieren(); });

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    FPanelQualitaet = StatusPanel(status, "pnlQualitaet");
    FPanelJPEG = StatusPanel(status, "pnlJPEG");
    FPanelBMP = StatusPanel(status, "pnlBMP");

    auto* controls = new QHBoxLayout;
    controls->addWidget(FQualitaet, 1);
    controls->addWidget(FAutomatisch);
    controls->addWidget(FKomprimieren);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FScroll, 1);
    layout->addLayout(controls);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(640, 540);
    RenewStatus();
}

// Clearing FCompressed makes showEvent compress the new picture, and the new size 0 keeps OK
// disabled until that has worked.
void TCompressImageForm::SetSource(const QImage& image, qint64 oldSize) {
    FJPEG = image;
    FOldFileSize = oldSize;
    FNewFileSize = 0;
    FCompressed.clear();
    FCompressedJPEG = QImage();
    RenewStatus();
}

void TCompressImageForm::SetBitmap(const QImage& bitmap) {
    // The BMP encoding serves only to measure the size; its bytes are thrown away.
    SetSource(bitmap, Encode(bitmap, "BMP").size());
}

void TCompressImageForm::SetJPEGSource(const QByteArray& jpeg) {
    QImage image;
    // When the bytes cannot be read the exception leaves before SetSource, so the previous picture
    // and sizes remain.
    TBildHelper::ReadFromStream(jpeg, image);
    SetSource(image, jpeg.size());
}

// The first compression waits until the form is shown, when the source has been set. A result that
// already exists is kept when the form is shown again.
void TCompressImageForm::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    if (FCompressed.isEmpty())
        Komprimieren();
}

void TCompressImageForm::resizeEvent(QResizeEvent* event) {
    TModalDialog::resizeEvent(event);
    if (FAnpassen->isChecked())
        ShowPicture();
}

bool TCompressImageForm::Komprimieren() {
    TWaitCursor wait;
    // Starts from FJPEG each time, never from the last result, so losses do not add up when the
    // slider is moved back and forth.
    const QByteArray bytes = Encode(FJPEG, "JPG", FQualitaet->value());
    QImage shown;
    if (bytes.isEmpty() || !shown.loadFromData(bytes, "JPG"))
        return false;
    // Assigned only after encoding and decoding have both worked, so bytes, size and shown picture
    // stay in step.
    FCompressed = bytes;
    FNewFileSize = bytes.size();
    FCompressedJPEG = shown;
    ShowPicture();
    RenewStatus();
    return true;
}

// Fits the picture into the scroll area or shows it in full size with scroll bars, depending on
// the context menu's check mark.
void TCompressImageForm::ShowPicture() {
    if (FCompressedJPEG.isNull()) {
        FImage->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(FCompressedJPEG);
    if (FAnpassen->isChecked()) {
        FScroll->setWidgetResizable(true);
        const QSize room = FScroll->viewport()->size();
        // Only shrinks, never enlarges: a 1200 x 600 picture in a 600 x 400 viewport becomes 600 x
        // 300, while a 300 x 200 one stays as it is.
        if (pixmap.width() > room.width() || pixmap.height() > room.height())
            pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        FImage->setPixmap(pixmap);
    } else {
        FScroll->setWidgetResizable(false);
        FImage->setPixmap(pixmap);
        // A scroll area that does not resize its widget leaves the label's size alone, so the
        // label must take the picture's size itself.
        FImage->adjustSize();
    }
}

// The kB figures are rounded down: 204799 bytes show as 199 kB and still allow OK, 204800 bytes
// show as 200 kB and do not.
void TCompressImageForm::RenewStatus() {
    FPanelQualitaet->setText(QStringLiteral("Qualität: %1%").arg(FQualitaet->value()));
    FPanelJPEG->setText(QStringLiteral("JPEG: %1 kB (Max:%2 kB)").arg(FNewFileSize / 1024).arg(MaxKB));
    FPanelBMP->setText(QStringLiteral("BMP: %1 kB").arg(FOldFileSize / 1024));
    FOk->setEnabled(OkErlaubt(FNewFileSize));
}
