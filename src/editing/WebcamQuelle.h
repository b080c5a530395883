#pragma once
// TWebcamQuelle: where the webcam dialog gets its live pictures from: the list of capture devices, start by index,
// pause, resume, stop, the latest picture and a signal for each new one, always delivered on the UI thread.
// TQtWebcamQuelle runs it on Qt Multimedia; tests hand the dialog a source of their own with fixed pictures.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class TWebcamQuelle : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~TWebcamQuelle() override = default;

    // The names of the attached capture devices, in the system's order.
    virtual QStringList Geraete() = 0;
    // Starts capturing with the device of that index (another running capture stops first).
    virtual void Starten(int index) = 0;
    virtual void Pausieren() = 0;
    virtual void Fortsetzen() = 0;
    virtual void Stoppen() = 0;
    // A copy of the latest picture; a null image before the first.
    virtual QImage LetztesBild() const = 0;

    // How the dialog makes its source; by default a TQtWebcamQuelle. Tests replace it.
    static std::function<std::unique_ptr<TWebcamQuelle>()>& Fabrik();

Q_SIGNALS:
    void NeuesBild(const QImage& bild);
    // The system's list of video inputs changed (a camera was plugged in or out).
    void GeraeteGeaendert();
};

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoFrame;
class QVideoSink;

class TQtWebcamQuelle : public TWebcamQuelle {
    Q_OBJECT

public:
    explicit TQtWebcamQuelle(QObject* parent = nullptr);
    ~TQtWebcamQuelle() override;

    QStringList Geraete() override;
    void Starten(int index) override;
    void Pausieren() override;
    void Fortsetzen() override;
    void Stoppen() override;
    QImage LetztesBild() const override { return FLetztes; }

private:
    void BildAngekommen(const QVideoFrame& frame);

    std::unique_ptr<QMediaDevices> FDevices;
    std::unique_ptr<QMediaCaptureSession> FSession;
    std::unique_ptr<QVideoSink> FSink;
    std::unique_ptr<QCamera> FCamera;
    QImage FLetztes;
    bool FPausiert = false;
};
