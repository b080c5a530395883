#pragma once
// TFormWebcam: the dialog "Webcam" that takes a passport photo: the live picture of a webcam, "&Klick" freezes a
// frame (or "Foto laden..." takes a picture file instead), the user places a frame of passport proportions over the
// photo, and "Markierung übernehmen" cuts it out as a JPEG file that the frame which opened the dialog loads as
// the person's photo. Not modal: one shared instance stays on top while the user moves from person to person.
//
// Entry point of the person frames: FuerPersonZeigen (the command "Foto von Webcam...") and FuerPersonAusrichten
// (the frame shows another person). The shared dialog holds the frame only weakly: when the frame is destroyed,
// its photo handler is dropped, and "&Abbrechen" frees the dialog (deferred), so that the next command makes a
// new one.
//
// Both files keep their names ("webcamFoto.bmp", "webcamFotoFreigestellt.jpg") in a private temporary folder of
// the dialog, which deletes them when it goes.
#include "editing/WebcamMarkierung.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class TWebcamFotoBild;
class TWebcamQuelle;

class TFormWebcam : public QDialog {
    Q_OBJECT

public:
    using TWebcamEvent = std::function<void(TFormWebcam& sender)>;

    // The capture source comes from TWebcamQuelle::Fabrik(); a source that cannot be made leaves the dialog
    // without live picture.
    explicit TFormWebcam(QWidget* parent = nullptr);
    ~TFormWebcam() override;

    // The number of attached capture devices, counted once and kept until WebcamListeReset (or until the system
    // reports a change of its video inputs).
    static int WebcamListeCount();
    static void WebcamListeReset();

    // The shared dialog; nullptr when none is open.
    static TFormWebcam* Gemeinsam();
    // "Foto von Webcam...": shows the shared dialog, made (without owner) when there is none, for the person
    // frame `ziel`: `onFoto` is its photo handler (it reads FotoDateiFreigestellt), the caption becomes
    // "Webcam [<personCaption>]", and cancelling frees the dialog.
    static TFormWebcam* FuerPersonZeigen(QObject* ziel, const QString& personCaption, TWebcamEvent onFoto);
    // A frame shows another person: when the shared dialog exists, it is pointed to that frame as above.
    static void FuerPersonAusrichten(QObject* ziel, const QString& personCaption, TWebcamEvent onFoto);
    // The names of the shown person changed: the shared dialog's caption follows, when it exists.
    static void CaptionSetzen(const QString& personCaption);

    // Setting it enables "Markierung übernehmen" exactly when a handler is given.
    void SetOnFotoEvent(TWebcamEvent handler);
    const TWebcamEvent& OnFotoEvent() const { return FOnFotoEvent; }
    // The frame the photo event belongs to; nullptr when none (or when it went away).
    QObject* Ziel() const { return FZiel.data(); }
    TWebcamEvent OnWebcamFormClose;

    QString FotoDatei() const;
    QString FotoDateiFreigestellt() const;
    // The open-file dialog "opdFoto" of "Foto laden..."; an empty answer loads nothing. Tests replace it.
    std::function<QString()> FotoDateiWaehlen;

    // The buttons' and the system's handlers.
    void GeraeteAktualisieren();
    void WebcamWaehlen(int index);
    void Klick();
    void Reset();
    void FotoLadenOderAktivieren();
    void FotoLaden(const QString& datei);
    void WebcamAktivieren();
    void MarkierungUebernehmen();
    void Abbrechen();
    // The photo image's double click (at `p`, in photo pixels): acts as "Markierung übernehmen" inside the
    // frame, then asks the main window for the next person.
    void FotoDoppelklick(QPoint p);

    const TWebcamMarkierung& Markierung() const { return FMarkierung; }
    TWebcamMarkierung& Markierung() { return FMarkierung; }
    // The photo as shown (imgPuffer) and as captured (imgPuffer2).
    const QImage& Puffer() const { return FPuffer; }
    const QImage& Puffer2() const { return FPuffer2; }
    TWebcamQuelle* Quelle() const { return FQuelle.get(); }

    // Frames painted into the live box since the start: the live half shows the source's pictures.
    int VideoBilder() const { return FVideoBilder; }

    // The photo image's pointer events (photo pixels).
    void FotoMausGedrueckt(QPoint p);
    void FotoMausBewegt(QPoint p);
    void FotoMausLosgelassen();
    void FotoMausVerlassen();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NeuesVideoBild(const QImage& bild);
    void FotoZeichnen();
    void StatusZeigen();
    void ZielSetzen(QObject* ziel, TWebcamEvent onFoto);
    void Freigeben();

    std::unique_ptr<TWebcamQuelle> FQuelle;
    QTemporaryDir FTemp;
    TWebcamMarkierung FMarkierung;
    TWebcamEvent FOnFotoEvent;
    QPointer<QObject> FZiel;
    QMetaObject::Connection FZielWeg;
    QImage FVideoBild;
    QImage FPuffer;
    QImage FPuffer2;
    QByteArray FCompressedJPEG;
    bool fbAbbrechen = false;
    bool fActivated = false;
    bool FFotoGeladen = false;
    int FVideoBilder = 0;

    QWidget* pnlLive;
    QLabel* pbVideo;
    QStatusBar* sbVideo;
    QLabel* lblVideoGroesse;
    QLabel* lblWebcam;
    QComboBox* cbWebcam;
    QPushButton* btnKlick;
    QPushButton* btnFotoLaden;
    QScrollArea* sbFoto;
    TWebcamFotoBild* imgFoto;
    QPushButton* btnReset;
    QPushButton* btnUebernehmen;
    QPushButton* btnAbbrechen;
    QStatusBar* sbFotoStatus;
    QLabel* lblRahmenGroesse;
    QLabel* lblRahmenEcken;
    QLabel* lblPosition;
};
