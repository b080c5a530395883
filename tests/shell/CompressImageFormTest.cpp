/*
 * Drives the JPEG compression dialog through its widgets, found by object name, and checks how the
 * sizes, panel texts and OK button follow the slider and the automatic checkbox. One generated
 * noise picture feeds the tests, as a QImage or encoded by Jpeg. The last two tests tie the
 * dialog's limit to the model's cBildGrenze and run the dialog modally through
 * TBildKomprimierungDialog. There the OnModal handler has to be registered before the call that
 * opens the dialog.
 */
#include "shell/CompressImageForm.h"
#include "DialogTestSupport.h"
#include "shell/BildKomprimierungDialog.h"
#include "model/BildHelper.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;

// Noise compresses badly: at quality 100 it is far above the limit, at quality 5 well below it.
QImage Noise() {
    QImage image(500, 400, QImage::Format_RGB32);
    // The fixed seed yields the same pixels on every run, so the sizes compared with the limit do
    // not vary from run to run.
    QRandomGenerator random(42);
    // Or-ing 0xFF000000 into the random value fixes the top byte that Format_RGB32 expects to be
    // 0xFF; the three colour bytes stay random.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QByteArray Jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

QString Panel(QWidget* form, const char* name) {
    return Child<QLabel>(form, name)->text();
}

TEST(CompressImageForm, CompressesOnShowingAndOnEveryMove) {
    TCompressImageForm form;
    EXPECT_EQ(form.windowTitle(), "Bild komprimieren");
    form.SetBitmap(Noise());
    // 500 * 400 * 3 = 600000 bytes is the bare pixel data at three bytes a pixel; the uncompressed
    // size has to lie above that.
    EXPECT_GT(form.OldFileSize(), 500 * 400 * 3);
    // Setting the bitmap compresses nothing yet; the new size stays 0 until the form is shown.
    EXPECT_EQ(form.NewFileSize(), 0);

    auto* slider = Child<QSlider>(&form, "TrackBar1");
    auto* ok = Child<QPushButton>(&form, "btnOK");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->tickInterval(), 10);
    EXPECT_EQ(slider->value(), 80);
    EXPECT_EQ(ok->text(), "&OK");

    form.show();
    ASSERT_GT(form.NewFileSize(), 0);
    QImage decoded;
    EXPECT_EQ(TBildHelper::ReadFromStream(form.JPEGImage(), decoded), btJPG);
    EXPECT_EQ(decoded.size(), QSize(500, 400));
    EXPECT_EQ(form.NewFileSize(), form.JPEGImage().size());
    EXPECT_EQ(Panel(&form, "pnlQualitaet"), "Qualität: 80%");
    // Both sizes are whole kB by integer division, so a remainder below 1024 bytes is dropped.
    EXPECT_EQ(Panel(&form, "pnlJPEG"), QStringLiteral("JPEG: %1 kB (Max:200 kB)").arg(form.NewFileSize() / 1024));
    EXPECT_EQ(Panel(&form, "pnlBMP"), QStringLiteral("BMP: %1 kB").arg(form.OldFileSize() / 1024));

    slider->setValue(100);
    // The limit itself already counts as too large, hence "greater or equal" here and "less" for
    // the size that enables OK.
    EXPECT_GE(form.NewFileSize(), TCompressImageForm::MaxFileSize);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(Panel(&form, "pnlQualitaet"), "Qualität: 100%");

    slider->setValue(5);
    EXPECT_LT(form.NewFileSize(), TCompressImageForm::MaxFileSize);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(form.result(), mrOk);
}

TEST(CompressImageForm, WithoutAutomaticOnlyTheButtonCompresses) {
    TCompressImageForm form;
    form.SetBitmap(Noise());
    form.show();
    auto* automatic = Child<QCheckBox>(&form, "cbAutomatisch");
    auto* button = Child<QPushButton>(&form, "btnKomprimieren");
    EXPECT_EQ(automatic->text(), "automatisch komprimieren");
    EXPECT_EQ(automatic->toolTip(), "Bei großen Bildern automatische Komprimierung deaktivieren");
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_FALSE(button->isEnabled());

    automatic->setChecked(false);
    EXPECT_TRUE(button->isEnabled());
    // Showing the form has already compressed at the start quality, so this is a real size and not
    // 0.
    const qint64 before = form.NewFileSize();
    Child<QSlider>(&form, "TrackBar1")->setValue(5);
    EXPECT_EQ(form.NewFileSize(), before);
    button->click();
    EXPECT_LT(form.NewFileSize(), before);
    EXPECT_EQ(Panel(&form, "pnlQualitaet"), "Qualität: 5%");
}

TEST(CompressImageForm, JpegSourceAndTheLimit) {
    const QByteArray jpeg = Jpeg(Noise(), 90);
    TCompressImageForm form;
    form.SetJPEGSource(jpeg);
    EXPECT_EQ(form.OldFileSize(), jpeg.size());
    EXPECT_EQ(form.NewFileSize(), 0);
    // The eight bytes are the PNG signature: a picture format, but not the JPEG this setter
    // accepts.
    EXPECT_THROW(form.SetJPEGSource(QByteArray("\x89PNG\r\n\x1A\n", 8)), EInvalidGraphic);

}

TEST(CompressImageForm, FitToWindowIsACheckedContextMenuItem) {
    TCompressImageForm form;
    auto* image = Child<QLabel>(&form, "Image1");
    ASSERT_EQ(image->actions().size(), 1);
    QAction* fit = image->actions().first();
    EXPECT_EQ(fit->text(), "an Fenstergröße anpassen");
    EXPECT_TRUE(fit->isCheckable());
    EXPECT_TRUE(fit->isChecked());

    form.SetBitmap(Noise());
    form.resize(300, 300);
    form.show();
    EXPECT_LE(image->pixmap().width(), 300);
    fit->setChecked(false);
    // Unchecking takes effect at once: the label holds the picture in its own size again without a
    // resize.
    EXPECT_EQ(image->pixmap().size(), QSize(500, 400));
}

} // namespace

// The dialog and the model keep one limit: what the dialog lets the user take over, the model stores.
TEST(CompressImageForm, OkTakesOverExactlyWhatTheModelStores) {
    struct Case {
        qint64 size;
        bool ok;
    };
    // The accepted range is open at both ends: 0 bytes means there is no result to take over,
    // 204799 passes and 204800 is refused.
    const Case cases[] = {{0, false}, {200000, true}, {cBildGrenze - 1, true}, {cBildGrenze, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TCompressImageForm::OkErlaubt(c.size), c.ok) << c.size;
    EXPECT_EQ(cBildGrenze, 204800);
}

TEST(CompressImageForm, TheModelsCompressionRunsTheDialog) {
    const QByteArray gross = Jpeg(Noise(), 100);
    ASSERT_GE(gross.size(), cBildGrenze);
    TBildKomprimierungDialog komprimierung(nullptr);

    QByteArray jpeg;
    // Komprimieren blocks while its dialog is open, so the steps are registered beforehand. The
    // slider moves first because OK is disabled while the result is at or above the limit.
    OnModal([](QDialog* dialog) {
        Child<QSlider>(dialog, "TrackBar1")->setValue(5);
        Click(dialog, "btnOK");
    });
    ASSERT_TRUE(komprimierung.Komprimieren(gross, jpeg));
    EXPECT_GT(jpeg.size(), 0);
    EXPECT_LT(jpeg.size(), cBildGrenze);
    QImage decoded;
    EXPECT_EQ(TBildHelper::ReadFromStream(jpeg, decoded), btJPG);

    // The preset content shows that a cancelled dialog leaves the output argument untouched.
    QByteArray unveraendert("vorher");
    OnModal([](QDialog* dialog) { Click(dialog, "btnAbbrechen"); });
    EXPECT_FALSE(komprimierung.Komprimieren(gross, unveraendert));
    EXPECT_EQ(unveraendert, QByteArray("vorher"));

    EXPECT_FALSE(komprimierung.Komprimieren(QByteArray("kein Bild"), unveraendert)) << "no dialog for no picture";
}
