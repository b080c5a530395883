/*
 * Takes a person's photo from a camera or an image file and hands a framed cut-out to whoever
 * asked for it. Frames from the source go to the live picture; a click freezes the latest one into
 * FPuffer, which a loaded file fills as well. FMarkierung holds the frame the user draws over it,
 * and taking it over produces a JPEG in memory and on disk before the handler runs. One shared
 * instance serves all persons and is retargeted, not reopened. The source may be null throughout,
 * and each use checks for that.
 */
#include "editing/FormWebcam.h"

#include "editing/WebcamQuelle.h"
#include "model/BildHelper.h"
#include "model/Options.h"
#include "persistence/FileUtils.h"
#include "shell/MainForm.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QImageWriter>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

// The photo image of the editor half: the photo at its top left, the frame over it, the pointer handed to the
// dialog in photo pixels.
class TWebcamFotoBild : public QWidget {
public:
    TWebcamFotoBild(TFormWebcam& form, QWidget* parent) : QWidget(parent), FForm(form) {
        setObjectName(QStringLiteral("imgFoto"));
        // Without tracking, Qt sends move events only while a button is held, and the cursor shape
        // and position display need them while hovering too.
        setMouseTracking(true);
        setFixedSize(320, 240);
    }
    // Keeps its own picture and frame for later repaints; update() only schedules the drawing.
    // Anything that changes the photo or frame must come through here again, which FotoZeichnen()
    // does.
    void Zeigen(const QImage& bild, const QRect& rahmen, bool mitRahmen) {
        FBild = bild;
        FRahmen = rahmen;
        FMitRahmen = mitRahmen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!FBild.isNull())
            painter.drawImage(0, 0, FBild);
        if (!FMitRahmen)
            return;
        // A dotted line that shows on dark and light photos alike.
        const QRect r = FRahmen.adjusted(0, 0, -1, -1);
        // The solid white line goes first and the black dots over it, so the gaps between the dots
        // stay white.
        painter.setPen(QPen(Qt::white, 1));
        // With a one pixel pen drawRect() covers one pixel more than the width and height it is
        // given, hence the rectangle reduced by one. A frame of 100 x 80 at (10, 20) becomes 99 x
        // 79 and is painted over x 10 to 109 and y 20 to 99, just the pixels that are cut out
        // later.
        painter.drawRect(r);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(r);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            FForm.FotoMausGedrueckt(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { FForm.FotoMausBewegt(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { FForm.FotoMausLosgelassen(); }
    // Replaces the default handling, which would treat the second click as another press and start
    // a new drag.
    void mouseDoubleClickEvent(QMouseEvent* event) override { FForm.FotoDoppelklick(event->position().toPoint()); }
    void leaveEvent(QEvent*) override { FForm.FotoMausVerlassen(); }

private:
    TFormWebcam& FForm;
    QImage FBild;
    QRect FRahmen;
    bool FMitRahmen = false;
};

namespace {

const QString cFotoDatei = QStringLiteral("webcamFoto.bmp");
const QString cFotoDateiFreigestellt = QStringLiteral("webcamFotoFreigestellt.jpg");
const QString cFotoLaden = QStringLiteral("Foto laden...");
const QString cWebcamAktivieren = QStringLiteral("Webcam aktivieren");

// A negative Anzahl means not counted yet; 0 is a valid result meaning that no camera was found.
struct TGeraeteZaehler {
    int Anzahl = -1;
    // The source that counted stays to report plugged or unplugged cameras.
    QPointer<TWebcamQuelle> Beobachter;
};

TGeraeteZaehler& Zaehler() {
    static TGeraeteZaehler zaehler;
    return zaehler;
}

// The QPointer turns null by itself when the dialog is destroyed, so callers never get a dangling
// pointer from it.
QPointer<TFormWebcam>& GemeinsamerDialog() {
    static QPointer<TFormWebcam> dialog;
    return dialog;
}

// Fabrik() yields a callable and the second pair of brackets runs it. Callers must expect null.
std::unique_ptr<TWebcamQuelle> QuelleErzeugen() {
    try {
        return TWebcamQuelle::Fabrik()();
    } catch (...) {
        // Without a capture backend the dialog still opens, without live picture.
        return nullptr;
    }
}

QWidget* Hauptfenster() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TMainForm*>(widget))
            return widget;
    return nullptr;
}

QString WebcamCaption(const QString& personCaption) {
    return QStringLiteral("Webcam [%1]").arg(personCaption);
}

} // namespace

TFormWebcam::TFormWebcam(QWidget* parent) : QDialog(parent), FQuelle(QuelleErzeugen()) {
    setObjectName(QStringLiteral("FormWebcam"));
    setWindowTitle(QStringLiteral("Webcam"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The main window stays usable while the dialog is open, so the user can move on to another
    // person and the dialog can be retargeted.
    setModal(false);

    auto* layout = new QHBoxLayout(this);
    pnlLive = new QWidget(this);
    pnlLive->setObjectName(QStringLiteral("pnlLive"));
    auto* live = new QVBoxLayout(pnlLive);
    live->setContentsMargins(0, 0, 0, 0);
    pbVideo = new QLabel(pnlLive);
    pbVideo->setObjectName(QStringLiteral("pbVideo"));
    pbVideo->setFixedSize(320, 240);
    pbVideo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbVideo->setStyleSheet(QStringLiteral("background: black"));
    live->addWidget(pbVideo);
    sbVideo = new QStatusBar(pnlLive);
    sbVideo->setObjectName(QStringLiteral("sbVideo"));
    sbVideo->setSizeGripEnabled(false);
    lblVideoGroesse = new QLabel(sbVideo);
    lblVideoGroesse->setObjectName(QStringLiteral("lblVideoGroesse"));
    sbVideo->addWidget(lblVideoGroesse, 1);
    live->addWidget(sbVideo);
    auto* geraet = new QHBoxLayout;
    lblWebcam = new QLabel(QStringLiteral("Webcam:"), pnlLive);
    lblWebcam->setObjectName(QStringLiteral("lblWebcam"));
    cbWebcam = new QComboBox(pnlLive);
    cbWebcam->setObjectName(QStringLiteral("cbWebcam"));
    cbWebcam->setPlaceholderText(QStringLiteral("Webcam auswählen"));
    cbWebcam->setMinimumWidth(200);
    lblWebcam->setBuddy(cbWebcam);
    geraet->addWidget(lblWebcam);
    geraet->addWidget(cbWebcam, 1);
    live->addLayout(geraet);
    btnKlick = new QPushButton(QStringLiteral("&Klick"), pnlLive);
    btnKlick->setObjectName(QStringLiteral("btnKlick"));
    btnKlick->setAutoDefault(false);
    live->addWidget(btnKlick);
    live->addStretch();
    layout->addWidget(pnlLive);

    auto* editor = new QVBoxLayout;
    btnFotoLaden = new QPushButton(cFotoLaden, this);
    btnFotoLaden->setObjectName(QStringLiteral("btnFotoLaden"));
    btnFotoLaden->setAutoDefault(false);
    editor->addWidget(btnFotoLaden, 0, Qt::AlignLeft);
    sbFoto = new QScrollArea(this);
    sbFoto->setObjectName(QStringLiteral("sbFoto"));
    sbFoto->setMinimumSize(324, 244);
    imgFoto = new TWebcamFotoBild(*this, sbFoto);
    sbFoto->setWidget(imgFoto);
    // Wheel events over the photo arrive at the viewport, so they are caught there and handled in
    // eventFilter().
    sbFoto->viewport()->installEventFilter(this);
    editor->addWidget(sbFoto, 1);
    auto* knoepfe = new QHBoxLayout;
    btnReset = new QPushButton(QStringLiteral("Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnUebernehmen = new QPushButton(QStringLiteral("Markierung übernehmen"), this);
    btnUebernehmen->setObjectName(QStringLiteral("btnUebernehmen"));
    // Enabled by a handler in SetOnFotoEvent() or by a photo in Klick() and FotoLaden().
    btnUebernehmen->setEnabled(false);
    btnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    for (QPushButton* knopf : {btnReset, btnUebernehmen, btnAbbrechen}) {
        knopf->setAutoDefault(false);
        knoepfe->addWidget(knopf);
    }
    knoepfe->addStretch();
    editor->addLayout(knoepfe);
    sbFotoStatus = new QStatusBar(this);
    sbFotoStatus->setObjectName(QStringLiteral("sbFotoStatus"));
    sbFotoStatus->setSizeGripEnabled(false);
    lblRahmenGroesse = new QLabel(sbFotoStatus);
    lblRahmenGroesse->setObjectName(QStringLiteral("lblRahmenGroesse"));
    lblRahmenEcken = new QLabel(sbFotoStatus);
    lblRahmenEcken->setObjectName(QStringLiteral("lblRahmenEcken"));
    lblPosition = new QLabel(sbFotoStatus);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    sbFotoStatus->addWidget(lblRahmenGroesse, 1);
    sbFotoStatus->addWidget(lblRahmenEcken, 1);
    sbFotoStatus->addWidget(lblPosition, 1);
    editor->addWidget(sbFotoStatus);
    layout->addLayout(editor, 1);

    setTabOrder(cbWebcam, btnKlick);
    setTabOrder(btnKlick, btnFotoLaden);
    setTabOrder(btnFotoLaden, btnReset);
    setTabOrder(btnReset, btnUebernehmen);
    setTabOrder(btnUebernehmen, btnAbbrechen);

    // activated comes from the user's choice alone. With currentIndexChanged, a refill of the list
    // could start a camera as well.
    connect(cbWebcam, &QComboBox::activated, this, &TFormWebcam::WebcamWaehlen);
    connect(btnKlick, &QPushButton::clicked, this, &TFormWebcam::Klick);
    connect(btnFotoLaden, &QPushButton::clicked, this, &TFormWebcam::FotoLadenOderAktivieren);
    connect(btnReset, &QPushButton::clicked, this, &TFormWebcam::Reset);
    connect(btnUebernehmen, &QPushButton::clicked, this, &TFormWebcam::MarkierungUebernehmen);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TFormWebcam::Abbrechen);
    if (FQuelle) {
        connect(FQuelle.get(), &TWebcamQuelle::NeuesBild, this, &TFormWebcam::NeuesVideoBild);
        connect(FQuelle.get(), &TWebcamQuelle::GeraeteGeaendert, this, [this] {
            WebcamListeReset();
            GeraeteAktualisieren();
        });
    }

    // Kept as a replaceable function so that the file can be chosen without this dialog. An empty
    // string means cancelled.
    FotoDateiWaehlen = [this]() -> QString {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("opdFoto"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setNameFilters({QStringLiteral("Alle Bilder (*.jpg *.jpeg *.bmp)"),
                               QStringLiteral("JPEG-Grafikdatei (*.jpg *.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    // Must come last, since it uses the photo widget and the status labels created above.
    FotoZeichnen();
}

TFormWebcam::~TFormWebcam() {
    if (GemeinsamerDialog() == this)
        GemeinsamerDialog() = nullptr;
    if (FQuelle) {
        // An exception leaving a destructor would end the program, so a failing stop is swallowed.
        try {
            FQuelle->Stoppen();
        } catch (...) {
        }
    }
    // The photos are school data: overwritten before they go, with their private folder.
    DateiSicherLoeschen(FotoDatei());
    // Members are destroyed after this body, so FTemp and the paths built from it are still valid
    // here.
    DateiSicherLoeschen(FotoDateiFreigestellt());
}

// Counts the cameras once and answers from the cache until WebcamListeReset() sets it back to -1.
// The source created for counting is kept as an observer, so a device change invalidates the cache
// even when no dialog is open. If no source can be created, 0 is cached and nothing observes.
int TFormWebcam::WebcamListeCount() {
    TGeraeteZaehler& zaehler = Zaehler();
    if (zaehler.Anzahl < 0) {
        std::unique_ptr<TWebcamQuelle> quelle = QuelleErzeugen();
        zaehler.Anzahl = quelle ? int(quelle->Geraete().size()) : 0;
        if (quelle) {
            // An earlier observer is replaced, not added to. deleteLater() lets it finish a signal
            // it may still be sending.
            if (zaehler.Beobachter)
                zaehler.Beobachter->deleteLater();
            quelle->setParent(QCoreApplication::instance());
            QObject::connect(quelle.get(), &TWebcamQuelle::GeraeteGeaendert, quelle.get(), [] { WebcamListeReset(); });
            // From here the application object set as parent owns the source. Without release()
            // the unique_ptr would delete it at the end of the block.
            zaehler.Beobachter = quelle.release();
        }
    }
    return zaehler.Anzahl;
}

void TFormWebcam::WebcamListeReset() {
    Zaehler().Anzahl = -1;
}

TFormWebcam* TFormWebcam::Gemeinsam() {
    return GemeinsamerDialog().data();
}

// Reuses the open dialog if there is one, so a second call just changes target, caption and
// handler and brings the window to the front. A photo already taken stays in the dialog.
TFormWebcam* TFormWebcam::FuerPersonZeigen(QObject* ziel, const QString& personCaption, TWebcamEvent onFoto) {
    TFormWebcam* form = Gemeinsam();
    if (!form) {
        form = new TFormWebcam(nullptr);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        GemeinsamerDialog() = form;
        // With this handler set, Abbrechen() ends in Freigeben() instead of QDialog::reject(), so
        // the shared dialog disposes of itself.
        form->OnWebcamFormClose = [](TFormWebcam& sender) { sender.Freigeben(); };
    }
    form->ZielSetzen(ziel, std::move(onFoto));
    form->setWindowTitle(WebcamCaption(personCaption));
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// Retargets a dialog that is already open, but neither creates one nor brings it to the front.
void TFormWebcam::FuerPersonAusrichten(QObject* ziel, const QString& personCaption, TWebcamEvent onFoto) {
    if (TFormWebcam* form = Gemeinsam()) {
        form->ZielSetzen(ziel, std::move(onFoto));
        form->setWindowTitle(WebcamCaption(personCaption));
    }
}

void TFormWebcam::CaptionSetzen(const QString& personCaption) {
    if (TFormWebcam* form = Gemeinsam())
        form->setWindowTitle(WebcamCaption(personCaption));
}

void TFormWebcam::ZielSetzen(QObject* ziel, TWebcamEvent onFoto) {
    // The old target's connection has to go first; otherwise its later destruction would clear the
    // handler of the new target.
    disconnect(FZielWeg);
    FZiel = ziel;
    SetOnFotoEvent(std::move(onFoto));
    if (ziel)
        // A frame the host frees must not be called any more.
        FZielWeg = connect(ziel, &QObject::destroyed, this, [this] {
            FZiel = nullptr;
            SetOnFotoEvent(nullptr);
        });
}

void TFormWebcam::Freigeben() {
    // The shared pointer is cleared before the deferred deletion runs. A call to
    // FuerPersonZeigen() in between then creates a new dialog instead of reviving the dying one.
    if (GemeinsamerDialog() == this)
        GemeinsamerDialog() = nullptr;
    hide();
    // Never inside its own event: the button's click is still running.
    deleteLater();
}

// Ties the button to the handler: without one it is disabled, until Klick() or FotoLaden() enables
// it again. MarkierungUebernehmen() then closes the dialog with accept().
void TFormWebcam::SetOnFotoEvent(TWebcamEvent handler) {
    FOnFotoEvent = std::move(handler);
    btnUebernehmen->setEnabled(bool(FOnFotoEvent));
}

QString TFormWebcam::FotoDatei() const {
    return QDir(FTemp.path()).filePath(cFotoDatei);
}

QString TFormWebcam::FotoDateiFreigestellt() const {
    return QDir(FTemp.path()).filePath(cFotoDateiFreigestellt);
}

void TFormWebcam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A cancelled dialog can be shown again, and the close button must then go through Abbrechen()
    // anew.
    fbAbbrechen = false;
    if (!fActivated) {
        fActivated = true;
        // Centres the dialog on the main window. With a main window at (100, 100) of 1000 x 800
        // the centre is (599, 499); a dialog of 700 x 400 has its own centre at (349, 199) and so
        // moves to (250, 300).
        if (QWidget* haupt = Hauptfenster())
            move(haupt->geometry().center() - rect().center());
        // Listing and starting the camera may take time, so it waits until the event loop runs
        // again after the show event. Later shows only resume the source, unless a loaded photo
        // has replaced the live picture.
        QTimer::singleShot(0, this, &TFormWebcam::GeraeteAktualisieren);
        Reset();
    } else if (FQuelle && !FFotoGeladen) {
        FQuelle->Fortsetzen();
    }
}

void TFormWebcam::hideEvent(QHideEvent* event) {
    if (FQuelle)
        FQuelle->Pausieren();
    QDialog::hideEvent(event);
}

// The first close is refused and turned into a queued Abbrechen(). That sets fbAbbrechen, so a
// close during or after it gets through.
void TFormWebcam::closeEvent(QCloseEvent* event) {
    if (fbAbbrechen) {
        QDialog::closeEvent(event);
        return;
    }
    // The window border cancels like the button, once the close has been refused.
    event->ignore();
    QMetaObject::invokeMethod(this, &TFormWebcam::Abbrechen, Qt::QueuedConnection);
}

// Escape ends up here, so it takes the same way as the button and stops the camera too.
void TFormWebcam::reject() {
    Abbrechen();
}

bool TFormWebcam::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sbFoto->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // One wheel notch reports 120, so 240 gives 2 steps and moves the bar up by 10. Deltas
        // below 120 give 0 and move nothing, though the event is still consumed.
        const int schritte = wheel->angleDelta().y() / 120;
        sbFoto->verticalScrollBar()->setValue(sbFoto->verticalScrollBar()->value() - 5 * schritte);
        // Consumed here, or the scroll area would scroll a second time by its own step.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormWebcam::GeraeteAktualisieren() {
    const QSignalBlocker sperre(cbWebcam);
    const QStringList geraete = FQuelle ? FQuelle->Geraete() : QStringList();
    cbWebcam->clear();
    cbWebcam->setPlaceholderText(QStringLiteral("Bitte Webcam anschliessen"));
    // The fresh count also serves WebcamListeCount(), which then needs no source of its own.
    Zaehler().Anzahl = int(geraete.size());
    if (geraete.isEmpty()) {
        Options().SetWebcamIndex(-1);
        return;
    }
    cbWebcam->addItems(geraete);
    // A remembered index outside the list falls back to the last camera: index 3 with two cameras
    // becomes 1, and so does the -1 stored while none was connected.
    int index = Options().WebcamIndex();
    if (index < 0 || index >= geraete.size())
        index = int(geraete.size()) - 1;
    Options().SetWebcamIndex(index);
    cbWebcam->setCurrentIndex(index);
    // FQuelle needs no test here, because a list that is not empty can only have come from it.
    FQuelle->Starten(index);
}

void TFormWebcam::WebcamWaehlen(int index) {
    if (index < 0 || !FQuelle)
        return;
    Options().SetWebcamIndex(index);
    FQuelle->Starten(index);
}

void TFormWebcam::NeuesVideoBild(const QImage& bild) {
    if (bild.isNull())
        return;
    // A deep copy, so the frame kept for Klick() does not depend on a buffer the source may reuse.
    // It keeps the full resolution; only the preview below is scaled.
    FVideoBild = bild.copy();
    lblVideoGroesse->setText(QString::asprintf("%3dx%3d Pixel", bild.width(), bild.height()));
    QPixmap box(pbVideo->size());
    box.fill(Qt::black);
    QPainter painter(&box);
    painter.drawImage(QPoint(0, 0), bild.scaled(TWebcamMarkierung::Skaliert(bild.size()), Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation));
    // The painter has to release the pixmap before the label takes it over.
    painter.end();
    pbVideo->setPixmap(box);
    ++FVideoBilder;
}

// Freezes the latest video frame by writing it to the private folder and loading it back. FPuffer2
// holds it in full size, FPuffer the scaled version that is shown and cut. If a step fails, the
// method returns silently and the photo shown before stays.
void TFormWebcam::Klick() {
    if (FVideoBild.isNull())
        return;
    const QString datei = FotoDatei();
    FVideoBild.save(datei, "BMP");
    if (!QFile::exists(datei))
        return;
    if (!FPuffer2.load(datei, "BMP"))
        return;
    FPuffer = FPuffer2.scaled(TWebcamMarkierung::Skaliert(FPuffer2.size()), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    FMarkierung.ZentrierenWennNeu(imgFoto->size());
    btnUebernehmen->setEnabled(true);
    FotoZeichnen();
    lblPosition->clear();
}

void TFormWebcam::Reset() {
    // The frame is reset relative to the visible part of the photo. The photo is drawn unscaled,
    // so the scroll bar values are photo coordinates at the same time.
    FMarkierung.Reset(sbFoto->viewport()->size(),
                      QPoint(sbFoto->horizontalScrollBar()->value(), sbFoto->verticalScrollBar()->value()));
    FotoZeichnen();
}

// One button with two roles: FFotoGeladen decides whether it loads a file or returns to the
// camera, and its caption is changed along with that flag.
void TFormWebcam::FotoLadenOderAktivieren() {
    if (FFotoGeladen) {
        WebcamAktivieren();
        return;
    }
    const QString datei = FotoDateiWaehlen ? FotoDateiWaehlen() : QString();
    if (!datei.isEmpty() && QFile::exists(datei))
        FotoLaden(datei);
}

void TFormWebcam::FotoLaden(const QString& datei) {
    pnlLive->hide();
    btnFotoLaden->setText(cWebcamAktivieren);
    if (FQuelle)
        FQuelle->Pausieren();
    // Loaded into a local image first, so an unreadable file leaves the current photo untouched.
    // The live half is then restored before the exception leaves.
    QImage bild;
    if (!bild.load(datei)) {
        pnlLive->show();
        btnFotoLaden->setText(cFotoLaden);
        if (FQuelle)
            FQuelle->Fortsetzen();
        throw EInvalidGraphic(QStringLiteral("Die Datei \"%1\" enthält kein gültiges Bild.").arg(datei));
    }
    FFotoGeladen = true;
    FPuffer = bild.convertToFormat(QImage::Format_RGB32);
    // The widget takes the photo's own size, so the scroll area can scroll it and mouse positions
    // equal photo pixels. This comes before Reset(), which reads the scroll position.
    imgFoto->setFixedSize(FPuffer.size());
    Reset();
    btnUebernehmen->setEnabled(true);
}

void TFormWebcam::WebcamAktivieren() {
    FFotoGeladen = false;
    pnlLive->show();
    if (FQuelle)
        FQuelle->Fortsetzen();
    btnFotoLaden->setText(cFotoLaden);
    // The loaded photo is dropped and the widget returns to the size of the live picture, so the
    // next click starts from an empty area.
    FPuffer = QImage();
    imgFoto->setFixedSize(320, 240);
    Reset();
}

// The common end of each change to photo or frame: it repaints the widget and brings the status
// texts into line with FMarkierung.
void TFormWebcam::FotoZeichnen() {
    imgFoto->Zeigen(FPuffer, FMarkierung.Rect(), FMarkierung.Platziert());
    StatusZeigen();
}

void TFormWebcam::StatusZeigen() {
    lblRahmenGroesse->setText(FMarkierung.GroesseText());
    lblRahmenEcken->setText(FMarkierung.EckenText());
}

void TFormWebcam::MarkierungUebernehmen() {
    if (FQuelle)
        FQuelle->Pausieren();
    // Resumes the source on every way out, including the exceptions below, unless a loaded photo
    // keeps it paused. The guard refers to the dialog after the handler has returned, so a handler
    // must not delete the dialog directly; Freigeben() defers that with deleteLater().
    struct TFortsetzen {
        TFormWebcam& Form;
        ~TFortsetzen() {
            if (Form.FQuelle && !Form.FFotoGeladen)
                Form.FQuelle->Fortsetzen();
        }
    } fortsetzen{*this};
    // The cut-out is taken from the photo as it is shown, where the user placed the frame.
    QImage leinwand(imgFoto->size(), QImage::Format_RGB32);
    // Where the photo does not cover the widget, the cut-out shows white, as on the screen.
    leinwand.fill(Qt::white);
    {
        // The block ends the painter before the canvas is copied.
        QPainter painter(&leinwand);
        if (!FPuffer.isNull())
            painter.drawImage(0, 0, FPuffer);
    }
    const QImage ausschnitt = leinwand.copy(FMarkierung.Rect());
    FotoZeichnen();
    // The buffer writes straight into this array, so the result of an earlier take-over is removed
    // first.
    FCompressedJPEG.clear();
    QBuffer puffer(&FCompressedJPEG);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&puffer, "jpg");
    writer.setQuality(80);
    if (!writer.write(ausschnitt))
        throw EInvalidGraphic(writer.errorString());
    QFile datei(FotoDateiFreigestellt());
    // A short write counts as a failure, and flush() brings out errors that buffering would hide.
    // The handler runs only after this, so it finds the same JPEG in memory and in the file.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        datei.write(FCompressedJPEG) != FCompressedJPEG.size() || !datei.flush())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(datei.fileName()));
    datei.close();
    if (FOnFotoEvent) {
        // A copy: the handler may retarget the dialog.
        const TWebcamEvent handler = FOnFotoEvent;
        handler(*this);
    } else {
        accept();
    }
}

// The common way out for the button, Escape and the window border. The flag is set first so that
// closeEvent() lets a resulting close pass.
void TFormWebcam::Abbrechen() {
    fbAbbrechen = true;
    if (FQuelle)
        FQuelle->Stoppen();
    if (OnWebcamFormClose) {
        const TWebcamEvent handler = OnWebcamFormClose;
        handler(*this);
    } else {
        // The qualified call matters: the dialog's own reject() leads back here and would recurse
        // without end.
        QDialog::reject();
    }
}

void TFormWebcam::FotoMausGedrueckt(QPoint p) {
    FMarkierung.Druecken(p);
    if (FMarkierung.Cursor == TMarkierungsCursor::Kreuz)
        imgFoto->setCursor(Qt::CrossCursor);
    FotoZeichnen();
}

void TFormWebcam::FotoMausBewegt(QPoint p) {
    // During a drag the movement changes the frame; otherwise the pointer just shows what a press
    // at this spot would do. The position display is updated in both cases.
    if (FMarkierung.Zeichnen) {
        FMarkierung.Bewegen(p);
        FotoZeichnen();
    } else {
        switch (FMarkierung.CursorAn(p)) {
        case TMarkierungsCursor::Verschieben:
            imgFoto->setCursor(Qt::SizeAllCursor);
            break;
        case TMarkierungsCursor::Horizontal:
            imgFoto->setCursor(Qt::SizeHorCursor);
            break;
        case TMarkierungsCursor::Vertikal:
            imgFoto->setCursor(Qt::SizeVerCursor);
            break;
        default:
            imgFoto->setCursor(Qt::ArrowCursor);
            break;
        }
    }
    lblPosition->setText(TWebcamMarkierung::PositionText(p));
}

void TFormWebcam::FotoMausLosgelassen() {
    FMarkierung.Loslassen();
}

void TFormWebcam::FotoMausVerlassen() {
    lblPosition->clear();
}

// Acts as a shortcut for the button, but only inside the frame, where the cursor offers moving,
// and only while the button is enabled.
void TFormWebcam::FotoDoppelklick(QPoint p) {
    if (FMarkierung.CursorAn(p) != TMarkierungsCursor::Verschieben || !btnUebernehmen->isEnabled())
        return;
    // If this throws, the event below is never posted and the tree stays on the current person.
    MarkierungUebernehmen();
    // After what the take-over set off: the main window moves its tree to the next person.
    QTimer::singleShot(0, qApp, [] {
        // Runs with the application as context, because the handler may have released the dialog
        // by now. The main window is looked up at that moment, and postEvent() takes ownership of
        // the event.
        if (QWidget* haupt = Hauptfenster())
            QCoreApplication::postEvent(haupt, new QEvent(QEvent::Type(TMainForm::kNaechsterKnotenEvent)));
    });
}
