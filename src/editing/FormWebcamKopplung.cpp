#include "editing/FormWebcamKopplung.h"

#include "editing/FormWebcam.h"

int TFormWebcamKopplung::WebcamListeCount() const {
    return TFormWebcam::WebcamListeCount();
}

bool TFormWebcamKopplung::DialogVorhanden() const {
    return TFormWebcam::Gemeinsam() != nullptr;
}

void TFormWebcamKopplung::Zeigen() {
    if (TFormWebcam* form = TFormWebcam::Gemeinsam()) {
        form->show();
        form->raise();
        form->activateWindow();
        return;
    }
    // A new dialog belongs to no frame until the frame couples it, which it does right after.
    TFormWebcam::FuerPersonZeigen(nullptr, QString(), {});
}

void TFormWebcamKopplung::Koppeln(QObject* empfaenger, std::function<void(const QString& datei)> foto,
                                  const QString& caption) {
    TFormWebcam* form = TFormWebcam::Gemeinsam();
    if (!form)
        return;
    TFormWebcam::TWebcamEvent ereignis;
    if (foto)
        ereignis = [foto = std::move(foto)](TFormWebcam& sender) { foto(sender.FotoDateiFreigestellt()); };
    TFormWebcam::FuerPersonAusrichten(empfaenger, QString(), std::move(ereignis));
    // The frame gives the whole caption ("Webcam [<pupil>]" or "Webcam").
    form->setWindowTitle(caption);
}

void TFormWebcamKopplung::Loesen(QObject* empfaenger) {
    TFormWebcam* form = TFormWebcam::Gemeinsam();
    if (form && form->Ziel() == empfaenger)
        form->SetOnFotoEvent(nullptr);
}
