/*
 * Delivers camera pictures through a capture session whose video sink reports each frame to
 * BildAngekommen, which converts it, keeps it as the latest picture and emits NeuesBild. Starten
 * builds a new camera for the chosen device and Stoppen takes it down again, while session and
 * sink live as long as the source. Pausing only sets a flag that BildAngekommen checks.
 */
#include "editing/WebcamQuelle.h"

#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>

// Hands out a reference to the one stored function, so assigning to it changes what later calls
// create.
std::function<std::unique_ptr<TWebcamQuelle>()>& TWebcamQuelle::Fabrik() {
    static std::function<std::unique_ptr<TWebcamQuelle>()> fabrik = [] {
        return std::unique_ptr<TWebcamQuelle>(std::make_unique<TQtWebcamQuelle>());
    };
    return fabrik;
}

TQtWebcamQuelle::TQtWebcamQuelle(QObject* parent)
    : TWebcamQuelle(parent), FDevices(std::make_unique<QMediaDevices>()), FSession(std::make_unique<QMediaCaptureSession>()),
      FSink(std::make_unique<QVideoSink>()) {
    FSession->setVideoSink(FSink.get());
    // The sink may report from the backend's thread: the picture is taken over on the UI thread.
    connect(FSink.get(), &QVideoSink::videoFrameChanged, this, &TQtWebcamQuelle::BildAngekommen,
            Qt::QueuedConnection);
    connect(FDevices.get(), &QMediaDevices::videoInputsChanged, this, &TWebcamQuelle::GeraeteGeaendert,
            Qt::QueuedConnection);
}

TQtWebcamQuelle::~TQtWebcamQuelle() {
    Stoppen();
}

QStringList TQtWebcamQuelle::Geraete() {
    QStringList namen;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        namen << device.description();
    return namen;
}

void TQtWebcamQuelle::Starten(int index) {
    Stoppen();
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    // The old capture has already stopped, so an index outside the list leaves no camera running.
    if (index < 0 || index >= devices.size())
        return;
    FCamera = std::make_unique<QCamera>(devices[index]);
    FSession->setCamera(FCamera.get());
    FPausiert = false;
    FCamera->start();
}

void TQtWebcamQuelle::Pausieren() {
    // Stopping the camera would let the device go; the pictures are only no longer taken over.
    FPausiert = true;
}

void TQtWebcamQuelle::Fortsetzen() {
    FPausiert = false;
    // A camera that became inactive during the pause is started again; without a camera only the
    // flag changes.
    if (FCamera && !FCamera->isActive())
        FCamera->start();
}

void TQtWebcamQuelle::Stoppen() {
    if (!FCamera)
        return;
    FCamera->stop();
    // The session lets go of the camera before it is destroyed. FLetztes stays, so the last
    // picture can still be read.
    FSession->setCamera(nullptr);
    FCamera.reset();
}

void TQtWebcamQuelle::BildAngekommen(const QVideoFrame& frame) {
    if (FPausiert || !frame.isValid())
        return;
    QImage bild = frame.toImage();
    if (bild.isNull())
        return;
    // Stored before the signal, so a receiver that calls LetztesBild gets this same picture.
    FLetztes = bild.convertToFormat(QImage::Format_RGB32);
    Q_EMIT NeuesBild(FLetztes);
}
