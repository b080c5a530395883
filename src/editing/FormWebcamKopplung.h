#pragma once
// TFormWebcamKopplung: the pupil frame's way to the program's one shared webcam dialog (TFormWebcam), which the
// teacher and school-person frames reach directly.
#include "editing/WebcamKopplung.h"

class TFormWebcamKopplung : public IWebcamKopplung {
public:
    int WebcamListeCount() const override;
    bool DialogVorhanden() const override;
    void Zeigen() override;
    void Koppeln(QObject* empfaenger, std::function<void(const QString& datei)> foto, const QString& caption) override;
    void Loesen(QObject* empfaenger) override;
};
