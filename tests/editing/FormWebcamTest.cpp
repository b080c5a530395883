// The webcam dialog without a camera: the passport frame's geometry and drag rules as tables, and the dialog fed
// by a frame source of fixed pictures: the device list and the stored index, freezing, the cut-out JPEG that
// reaches the frame's handler, loading a picture instead, the border close, and the shared dialog that forgets a
// destroyed frame and frees itself on cancel.
#include "editing/FormWebcam.h"
#include "editing/FormWebcamKopplung.h"
#include "editing/WebcamMarkierung.h"
#include "editing/WebcamQuelle.h"
#include "model/BildHelper.h"
#include "model/Options.h"
#include "support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A camera of fixed pictures: it records what the dialog asks of it.
class TFesteWebcamQuelle : public TWebcamQuelle {
public:
    QStringList Geraete() override { return FGeraete; }
    void Starten(int index) override { Gestartet = index; }
    void Pausieren() override { Pausiert = true; }
    void Fortsetzen() override { Pausiert = false; }
    void Stoppen() override { Gestoppt = true; }
    QImage LetztesBild() const override { return FBild; }
    // The picture is stored before the signal goes out, so a slot that asks for LetztesBild()
    // already gets the new one.
    void Senden(const QImage& bild) {
        FBild = bild;
        Q_EMIT NeuesBild(bild);
    }
    QStringList FGeraete;
    QImage FBild;
    // It stays at -1 until the dialog starts a device, which lets the cases tell "not started"
    // from device 0.
    int Gestartet = -1;
    // Pausing sets this and resuming clears it, so it shows the present state. Gestoppt below is
    // not cleared again and records that a stop was asked for at some time.
    bool Pausiert = false;
    bool Gestoppt = false;
};

// The whole area has one colour with a blue value of 200, so a cut-out can be recognised wherever
// it was taken.
QImage Testbild(int breite, int hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(QColor(40, 120, 200));
    return bild;
}

TEST(WebcamMarkierung, TheLiveBoxKeepsTheProportions) {
    struct TFall {
        QSize bild;
        // The box is 320 by 240, and the tighter side decides the scale. 480x640 is limited by its
        // height: 240 / 640 = 0.375 gives a width of 180. 1280x720 is limited by its width: a
        // quarter gives 180 in height.
        QSize erwartet;
    } faelle[] = {
        {{640, 480}, {320, 240}}, {{480, 640}, {180, 240}}, {{1280, 720}, {320, 180}}, {{300, 300}, {240, 240}}};
    for (const TFall& f : faelle)
        EXPECT_EQ(TWebcamMarkierung::Skaliert(f.bild), f.erwartet) << f.bild.width() << "x" << f.bild.height();
}

TEST(WebcamMarkierung, ThePointerGripsEdgesWithinThreePixels) {
    TWebcamMarkierung m;
    // The corners describe a frame of 118 by 154 pixels: 218 - 100 and 204 - 50.
    m.Xf = 100;
    m.Yf = 50;
    m.X2f = 218;
    m.Y2f = 204;
    // The points lie on both sides of the limit: 97 is three pixels from the left edge and still
    // grips it, 96 is four away and does not. 220 is two beyond the right edge at 218, and 52 is
    // two below the top edge at 50.
    struct TFall {
        const char* name;
        QPoint p;
        TMarkierungsCursor erwartet;
    } faelle[] = {
        {"inside", {150, 120}, TMarkierungsCursor::Verschieben},
        {"on the left edge", {100, 120}, TMarkierungsCursor::Horizontal},
        {"three pixels left of it", {97, 120}, TMarkierungsCursor::Horizontal},
        {"four pixels left of it", {96, 120}, TMarkierungsCursor::Pfeil},
        {"near the right edge", {220, 60}, TMarkierungsCursor::Horizontal},
        {"near the top edge", {150, 52}, TMarkierungsCursor::Vertikal},
        {"on the bottom edge", {150, 204}, TMarkierungsCursor::Vertikal},
        {"far outside", {10, 10}, TMarkierungsCursor::Pfeil},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(m.CursorAn(f.p), f.erwartet) << f.name;
}

// An edge drag keeps the opposite edge in place. From the left, the right edge stays at 218 and
// the smallest width of 20 puts the left one at 198; the height is 20 * 154 / 118, about 26. From
// the right, 277 - 100 = 177 gives exactly 231. From the top, the bottom stays at 204 and the
// smallest height of 25 gives 179, with a width of about 19.
TEST(WebcamMarkierung, DragRules) {
    struct TFall {
        const char* name;
        // The mouse is pressed at the first point and moved to the second. Where the press falls
        // decides which rule applies to the whole drag.
        QPoint druck;
        QPoint bis;
        QRect erwartet; // left, top, width, height
    } faelle[] = {
        {"moving keeps the size", {150, 100}, {160, 90}, QRect(110, 40, 118, 154)},
        {"the left edge to the right stops at 20 pixels, the height follows at 154 to 118", {100, 100}, {300, 100},
         QRect(198, 50, 20, 26)},
        {"the right edge widens, the height follows", {218, 100}, {277, 100}, QRect(100, 50, 177, 231)},
        {"the top edge down stops at 25 pixels, the width follows", {150, 50}, {150, 400}, QRect(100, 179, 19, 25)},
        {"outside: the frame starts at the pointer and only shrinks", {10, 10}, {60, 300}, QRect(10, 10, 50, 154)},
    };
    // In the last case the new frame begins at the press. The width becomes 60 - 10 = 50, but the
    // height would be 290 and so stays at 154; the proportions are not kept here.
    for (const TFall& f : faelle) {
        TWebcamMarkierung m;
        m.Xf = 100;
        m.Yf = 50;
        m.X2f = 218;
        m.Y2f = 204;
        m.Druecken(f.druck);
        m.Bewegen(f.bis);
        m.Loslassen();
        EXPECT_EQ(m.Rect(), f.erwartet) << f.name;
        // The far corner is stored next to the size, so after a drag both must still describe the
        // same frame.
        EXPECT_EQ(m.X2f, m.Xf + m.Breite) << f.name;
        EXPECT_EQ(m.Y2f, m.Yf + m.Hoehe) << f.name;
        m.Bewegen(f.druck);
        EXPECT_EQ(m.Rect(), f.erwartet) << f.name << ": no drag after the release";
    }
}

TEST(WebcamMarkierung, CentringRoundsHalvesToEven) {
    TWebcamMarkierung m;
    // The frame is centred in the given size and then shifted by the offset: (321 - 118) / 2 =
    // 101.5 becomes 102, and (245 - 154) / 2 = 45.5 becomes 46, plus 10 makes 56.
    m.Reset(QSize(321, 245), QPoint(0, 10));
    EXPECT_EQ(m.Rect(), QRect(102, 56, 118, 154)) << "101.5 and 45.5 round to 102 and 46";
    // Here the halves go down to the even number: 102.5 becomes 102, plus 5 makes 107, and 44.5
    // becomes 44.
    m.Reset(QSize(323, 243), QPoint(5, 0));
    EXPECT_EQ(m.Rect(), QRect(107, 44, 118, 154)) << "102.5 and 44.5 round to 102 and 44";
    TWebcamMarkierung neu;
    neu.ZentrierenWennNeu(QSize(320, 240));
    EXPECT_EQ(neu.Rect(), QRect(101, 43, 118, 154));
    neu.ZentrierenWennNeu(QSize(640, 480));
    EXPECT_EQ(neu.Rect(), QRect(101, 43, 118, 154)) << "a placed frame stays";
    EXPECT_EQ(neu.GroesseText(), QStringLiteral("118x154 Pixel"));
    // The second corner is start plus size, 101 + 118 and 43 + 154. It lies one pixel beyond what
    // QRect's own right() and bottom() return.
    EXPECT_EQ(neu.EckenText(), QStringLiteral("[101,43]-[219,197]"));
    EXPECT_EQ(TWebcamMarkierung::PositionText(QPoint(5, 7)), QStringLiteral("[X,Y]= [5,7]"));
}

// The dialogs of these cases get their picture source from a replaced factory, so no camera is
// touched. The factory, the device list and the stored index outlive a single dialog and are
// therefore put back around each case.
class FormWebcamTest : public ::testing::Test {
protected:
    FormWebcamTest() {
        FFabrikVorher = TWebcamQuelle::Fabrik();
        TWebcamQuelle::Fabrik() = [this] {
            auto quelle = std::make_unique<TFesteWebcamQuelle>();
            // The source copies the device names when it is made, so a case has to fill FGeraete
            // before it creates its dialog.
            quelle->FGeraete = FGeraete;
            FLetzte = quelle.get();
            return std::unique_ptr<TWebcamQuelle>(std::move(quelle));
        };
        TFormWebcam::WebcamListeReset();
        Options().SetWebcamIndex(-1);
    }
    ~FormWebcamTest() override {
        // The shared dialog goes first, while the fixture still stands. If a case made none or it
        // has already freed itself, the pointer is null and delete does nothing.
        delete TFormWebcam::Gemeinsam();
        // The replacement factory holds a pointer to this fixture, so it must not stay installed
        // after the fixture is gone.
        TWebcamQuelle::Fabrik() = FFabrikVorher;
        TFormWebcam::WebcamListeReset();
        Options().SetWebcamIndex(-1);
    }
    // The unchecked cast holds because the dialogs here get their source from the fixture's
    // factory.
    static TFesteWebcamQuelle& Quelle(TFormWebcam& form) { return *static_cast<TFesteWebcamQuelle*>(form.Quelle()); }
    template <class T> static T* Kind(QWidget& w, const char* name) {
        T* kind = w.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(kind) << name;
        return kind;
    }

    QStringList FGeraete;
    TFesteWebcamQuelle* FLetzte = nullptr;
    std::function<std::unique_ptr<TWebcamQuelle>()> FFabrikVorher;
};

TEST_F(FormWebcamTest, WithoutACameraTheListAsksForOne) {
    TFormWebcam form;
    EXPECT_EQ(Kind<QComboBox>(form, "cbWebcam")->placeholderText(), QStringLiteral("Webcam auswählen"));
    // The index is stored after the dialog exists and before the list is refreshed; with no device
    // to point to, the refresh sets it back to -1.
    Options().SetWebcamIndex(2);
    form.GeraeteAktualisieren();
    auto* combo = Kind<QComboBox>(form, "cbWebcam");
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Bitte Webcam anschliessen"));
    EXPECT_EQ(Options().WebcamIndex(), -1);
    EXPECT_EQ(Quelle(form).Gestartet, -1) << "nothing to start";
    EXPECT_EQ(TFormWebcam::WebcamListeCount(), 0);
    // No picture has arrived yet, so there is nothing that could be written to the photo file.
    form.Klick();
    EXPECT_FALSE(QFile::exists(form.FotoDatei())) << "no picture, nothing frozen";
}

TEST_F(FormWebcamTest, AStoredIndexBeyondTheListTakesTheLastDevice) {
    FGeraete = {QStringLiteral("Kamera A"), QStringLiteral("Kamera B")};
    EXPECT_EQ(TFormWebcam::WebcamListeCount(), 2);
    struct TFall {
        int gespeichert;
        int erwartet;
    } faelle[] = {{5, 1}, {-1, 1}, {0, 0}};
    for (const TFall& f : faelle) {
        TFormWebcam form;
        Options().SetWebcamIndex(f.gespeichert);
        form.GeraeteAktualisieren();
        EXPECT_EQ(Options().WebcamIndex(), f.erwartet) << f.gespeichert;
        EXPECT_EQ(Kind<QComboBox>(form, "cbWebcam")->currentIndex(), f.erwartet) << f.gespeichert;
        // The option, the chosen entry and the started device have to agree, or the user would see
        // another camera than the one named.
        EXPECT_EQ(Quelle(form).Gestartet, f.erwartet) << f.gespeichert;
    }
}

TEST_F(FormWebcamTest, FreezingAndTakingOverHandsAJpegOfTheFramesSize) {
    FGeraete = {QStringLiteral("Kamera")};
    TFormWebcam form;
    form.GeraeteAktualisieren();
    // Sending runs the dialog's slots directly, so the counter and the size label can be checked
    // at once.
    Quelle(form).Senden(Testbild(640, 480));
    EXPECT_EQ(form.VideoBilder(), 1);
    EXPECT_EQ(Kind<QLabel>(form, "lblVideoGroesse")->text(), QStringLiteral("640x480 Pixel"));
    form.Klick();
    ASSERT_TRUE(QFile::exists(form.FotoDatei()));
    EXPECT_EQ(QFileInfo(form.FotoDatei()).fileName(), QStringLiteral("webcamFoto.bmp"));
    // The mask keeps the read rights of the group and of others, and neither may be set on the
    // folder.
    EXPECT_EQ(QFileInfo(QFileInfo(form.FotoDatei()).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions()) << "the photos lie in a folder of the user's own";
    // Two copies of the frozen picture are kept: one in the camera's full size and one scaled to
    // the live box, in which the frame is placed.
    EXPECT_EQ(form.Puffer2().size(), QSize(640, 480));
    EXPECT_EQ(form.Puffer().size(), QSize(320, 240));
    EXPECT_EQ(form.Markierung().Rect(), QRect(101, 43, 118, 154)) << "the first frame is centred";
    EXPECT_TRUE(Kind<QPushButton>(form, "btnUebernehmen")->isEnabled());

    QString erhalten;
    form.SetOnFotoEvent([&](TFormWebcam& sender) { erhalten = sender.FotoDateiFreigestellt(); });
    form.MarkierungUebernehmen();
    // The handler has already run when the take-over returns, so the path it stored can be
    // compared straight away.
    ASSERT_EQ(erhalten, form.FotoDateiFreigestellt());
    EXPECT_EQ(QFileInfo(erhalten).fileName(), QStringLiteral("webcamFotoFreigestellt.jpg"));
    QImageReader reader(erhalten);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage ausschnitt = reader.read();
    EXPECT_EQ(ausschnitt.size(), QSize(118, 154));
    // The point is the middle of the 118 by 154 cut-out. JPEG does not keep colours exactly, so
    // the blue value may differ by up to 8 from the 200 of the test picture.
    EXPECT_NEAR(QColor(ausschnitt.pixel(59, 77)).blue(), 200, 8) << "the cut-out is the photo's";
    EXPECT_FALSE(Quelle(form).Pausiert) << "capture resumes after the take-over";

    const QString datei = form.FotoDatei();
    {
        // The second dialog is made on the heap so that it can be destroyed while the first one is
        // still alive.
        TFormWebcam* weg = new TFormWebcam;
        weg->GeraeteAktualisieren();
        static_cast<TFesteWebcamQuelle*>(weg->Quelle())->Senden(Testbild(320, 240));
        weg->Klick();
        // The path is copied because the dialog can no longer be asked for it after the delete.
        const QString wegDatei = weg->FotoDatei();
        ASSERT_TRUE(QFile::exists(wegDatei));
        delete weg;
        EXPECT_FALSE(QFile::exists(wegDatei)) << "the dialog deletes its files when it goes";
    }
    EXPECT_TRUE(QFile::exists(datei)) << "each dialog has files of its own";
}

TEST_F(FormWebcamTest, WithoutAHandlerTheTakeOverClosesWithOk) {
    FGeraete = {QStringLiteral("Kamera")};
    TFormWebcam form;
    form.show();
    form.GeraeteAktualisieren();
    Quelle(form).Senden(Testbild(320, 240));
    form.Klick();
    // With no photo handler set, the dialog acts like an ordinary one: the caller gets Accepted
    // and fetches the picture itself.
    form.MarkierungUebernehmen();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormWebcamTest, APictureFileInsteadOfTheCameraAndBack) {
    FGeraete = {QStringLiteral("Kamera")};
    QTemporaryDir ordner;
    const QString bild = ordner.filePath(QStringLiteral("foto.jpg"));
    // The picture is larger than the live box of 320 by 240 in both directions, so any scaling
    // would show up in the sizes below.
    ASSERT_TRUE(Testbild(400, 500).save(bild, "JPEG"));
    const QString kaputt = ordner.filePath(QStringLiteral("kaputt.jpg"));
    {
        QFile datei(kaputt);
        // The name promises a JPEG but the content is plain text, so the loading fails on the
        // content and not on a missing file.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("kein Bild");
    }
    TFormWebcam form;
    form.show();
    form.GeraeteAktualisieren();
    auto* laden = Kind<QPushButton>(form, "btnFotoLaden");
    auto* live = Kind<QWidget>(form, "pnlLive");
    // The error reaches the caller, and the dialog has to be back in its live state by then, with
    // the capture running and the button offering to load.
    EXPECT_THROW(form.FotoLaden(kaputt), EInvalidGraphic);
    EXPECT_TRUE(live->isVisible()) << "the live picture comes back";
    EXPECT_EQ(laden->text(), QStringLiteral("Foto laden..."));
    EXPECT_FALSE(Quelle(form).Pausiert);

    // This function supplies the file name, so the click opens no file dialog that would wait for
    // a user.
    form.FotoDateiWaehlen = [&] { return bild; };
    laden->click();
    EXPECT_FALSE(live->isVisible());
    EXPECT_EQ(laden->text(), QStringLiteral("Webcam aktivieren"));
    EXPECT_TRUE(Quelle(form).Pausiert);
    EXPECT_EQ(form.Puffer().size(), QSize(400, 500)) << "a file is shown in its own size";
    EXPECT_EQ(Kind<QWidget>(form, "imgFoto")->size(), QSize(400, 500));
    EXPECT_TRUE(Kind<QPushButton>(form, "btnUebernehmen")->isEnabled());

    // The same button now leads back, so its caption tells which of the two states the dialog is
    // in.
    laden->click();
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(laden->text(), QStringLiteral("Foto laden..."));
    EXPECT_FALSE(Quelle(form).Pausiert) << "the live picture runs again";
    // The picture area returns from the file's size to that of the live box.
    EXPECT_EQ(Kind<QWidget>(form, "imgFoto")->size(), QSize(320, 240));
}

TEST_F(FormWebcamTest, TheBorderCloseCancels) {
    TFormWebcam form;
    form.show();
    int abgebrochen = 0;
    form.OnWebcamFormClose = [&](TFormWebcam&) { ++abgebrochen; };
    QCloseEvent schliessen;
    // sendEvent() delivers the close directly, so its refusal can be read from the event right
    // after the call.
    QApplication::sendEvent(&form, &schliessen);
    EXPECT_FALSE(schliessen.isAccepted()) << "the border does not close the dialog itself";
    EXPECT_EQ(abgebrochen, 0);
    // The cancelling is queued by the refused close and runs with the next round of events, which
    // is why the counter was still 0 before.
    QCoreApplication::processEvents();
    EXPECT_EQ(abgebrochen, 1) << "the refused close cancels as the button does";
    EXPECT_TRUE(Quelle(form).Gestoppt);
}

TEST_F(FormWebcamTest, TheSharedDialogForgetsADestroyedFrameAndFreesItselfOnCancel) {
    FGeraete = {QStringLiteral("Kamera")};
    auto rahmen = std::make_unique<QObject>();
    int fotos = 0;
    // The frame object marks who the dialog works for; its destruction later in the case has to
    // remove the handler given here.
    TFormWebcam* form = TFormWebcam::FuerPersonZeigen(rahmen.get(), QStringLiteral("Muster, Eva"),
                                                      [&](TFormWebcam&) { ++fotos; });
    ASSERT_EQ(TFormWebcam::Gemeinsam(), form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Webcam [Muster, Eva]"));
    EXPECT_EQ(TFormWebcam::FuerPersonZeigen(rahmen.get(), QStringLiteral("Muster, Eva"), {}), form) << "one dialog";
    // Aligning gives the open dialog another person and a new handler, replacing the empty one
    // from the call before.
    TFormWebcam::FuerPersonAusrichten(rahmen.get(), QStringLiteral("Kern, Ali"), [&](TFormWebcam&) { ++fotos; });
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Webcam [Kern, Ali]"));
    TFormWebcam::CaptionSetzen(QStringLiteral("Kern, Alina"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Webcam [Kern, Alina]"));

    form->GeraeteAktualisieren();
    Quelle(*form).Senden(Testbild(320, 240));
    form->Klick();
    const QRect rahmenAufFoto = form->Markierung().Rect();
    // For a 320x240 picture the frame starts at (101, 43), so this point is (91, 33), outside it.
    form->FotoDoppelklick(rahmenAufFoto.topLeft() - QPoint(10, 10));
    EXPECT_EQ(fotos, 0) << "a double click outside the frame takes nothing";
    form->FotoDoppelklick(rahmenAufFoto.center());
    EXPECT_EQ(fotos, 1) << "a double click inside the frame takes it over";

    rahmen.reset();
    EXPECT_FALSE(form->OnFotoEvent()) << "the destroyed frame is not called any more";
    // A QPointer turns null when its object is destroyed, so the moment of the freeing can be seen
    // without touching the dialog.
    QPointer<TFormWebcam> alt = form;
    Kind<QPushButton>(*form, "btnAbbrechen")->click();
    // The shared pointer is cleared at once although the object still exists, so a new request
    // cannot get the dialog that is about to go.
    EXPECT_EQ(TFormWebcam::Gemeinsam(), nullptr);
    EXPECT_TRUE(alt) << "freed only after its own event";
    // Qt holds a deferred delete back until control returns to the event loop, which does not
    // happen inside a test, so the event is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alt);
    auto neuerRahmen = std::make_unique<QObject>();
    TFormWebcam* neu = TFormWebcam::FuerPersonZeigen(neuerRahmen.get(), QStringLiteral("Kern, Ali"), {});
    EXPECT_TRUE(neu);
    // After the cancel a request makes a new shared dialog instead of finding the old one.
    EXPECT_EQ(TFormWebcam::Gemeinsam(), neu);
}

} // namespace
// The pupil frame's coupling: the shared dialog made on first showing, the frame's photo handler given the
// cut-out's file, the frame's own caption, and a frame's detaching that leaves another frame's handler alone.
TEST_F(FormWebcamTest, ThePupilFramesCouplingDrivesTheSharedDialog) {
    FGeraete = {QStringLiteral("Kamera")};
    TFormWebcamKopplung kopplung;
    EXPECT_EQ(kopplung.WebcamListeCount(), 1);
    EXPECT_FALSE(kopplung.DialogVorhanden());
    kopplung.Koppeln(nullptr, {}, QStringLiteral("Webcam")); // no dialog yet: nothing happens
    EXPECT_FALSE(kopplung.DialogVorhanden());
    kopplung.Zeigen();
    ASSERT_TRUE(kopplung.DialogVorhanden());
    TFormWebcam* form = TFormWebcam::Gemeinsam();
    kopplung.Zeigen();
    EXPECT_EQ(TFormWebcam::Gemeinsam(), form) << "one dialog";

    auto rahmen = std::make_unique<QObject>();
    auto anderer = std::make_unique<QObject>();
    QString erhalten;
    // The frame's handler receives the path of the cut-out and not the dialog, so the frame needs
    // to know nothing about the dialog's class.
    kopplung.Koppeln(rahmen.get(), [&](const QString& datei) { erhalten = datei; },
                     QStringLiteral("Webcam [Muster, Eva]"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Webcam [Muster, Eva]"));
    // With a handler coupled the take-over button is enabled even before a picture is frozen.
    EXPECT_TRUE(Kind<QPushButton>(*form, "btnUebernehmen")->isEnabled());
    form->GeraeteAktualisieren();
    Quelle(*form).Senden(Testbild(320, 240));
    form->Klick();
    form->MarkierungUebernehmen();
    EXPECT_EQ(erhalten, form->FotoDateiFreigestellt());
    EXPECT_TRUE(QFile::exists(erhalten));

    // Detaching compares the frame that asks with the one that is coupled, so a frame that goes
    // late cannot cut off its successor.
    kopplung.Loesen(anderer.get());
    EXPECT_TRUE(form->OnFotoEvent()) << "another frame detaching leaves the coupled frame's handler";
    kopplung.Loesen(rahmen.get());
    EXPECT_FALSE(form->OnFotoEvent());
    kopplung.Koppeln(anderer.get(), {}, QStringLiteral("Webcam"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Webcam"));
    // Coupling with an empty handler sets the caption but leaves nobody to receive a photo, so the
    // button is disabled.
    EXPECT_FALSE(Kind<QPushButton>(*form, "btnUebernehmen")->isEnabled());
}

// The dialog shown as the frames show it, without any camera attached: its first activation lists no device and
// asks for one, "&Klick" clicked freezes nothing and leaves "Markierung übernehmen" greyed, and Esc cancels.
TEST_F(FormWebcamTest, ShownWithoutACameraItSaysSoAndEscCancels) {
    // A stored index of 0 would be valid with a camera attached. That it ends at -1 shows that the
    // activation itself refreshed the list, since the case does not call the refresh.
    Options().SetWebcamIndex(0);
    TFormWebcam form;
    int abgebrochen = 0;
    form.OnWebcamFormClose = [&](TFormWebcam&) { ++abgebrochen; };
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    // The list is read on activation, so the checks make sense only once the window is really
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();
    auto* combo = Kind<QComboBox>(form, "cbWebcam");
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Bitte Webcam anschliessen"));
    EXPECT_EQ(Options().WebcamIndex(), -1);
    QTest::mouseClick(Kind<QPushButton>(form, "btnKlick"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(form.FotoDatei())) << "no picture, nothing frozen";
    EXPECT_FALSE(Kind<QPushButton>(form, "btnUebernehmen")->isEnabled());
    Screenshot(form, QStringLiteral("webcam-ohne-kamera"));
    // The key goes to the widget that has the focus, as a user's key would, and to the dialog
    // itself if none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
    // Events have to run before the count is checked, since cancelling may be queued as it is for
    // the border close.
    QCoreApplication::processEvents();
    EXPECT_EQ(abgebrochen, 1) << "Esc cancels as \"&Abbrechen\" does";
}

} // namespace verko::test
