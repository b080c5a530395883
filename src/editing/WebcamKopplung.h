#pragma once
// IWebcamKopplung: what the frames with a photo need of the one shared webcam dialog of the program. The program
// sets one implementation (TSchuelerFrame::SetWebcamKopplung) that creates the dialog on first use, frees it
// (deferred) when the user cancels it, and points its photo event at the frame that coupled it last. A frame that
// goes away detaches itself (Loesen), so that no event of the dialog reaches a freed frame.
#include <QtCore/QString>
#include <functional>

class QObject;

class IWebcamKopplung {
public:
    virtual ~IWebcamKopplung() = default;

    // The number of cameras present.
    virtual int WebcamListeCount() const = 0;
    // Whether the shared dialog exists now.
    virtual bool DialogVorhanden() const = 0;
    // Shows the shared dialog (not modal), creating it when there is none.
    virtual void Zeigen() = 0;
    // While the dialog exists: its photo event calls `foto` with the file of the cut-out photo (none: the event is
    // cleared) and its caption becomes `caption`. `empfaenger` is the frame the event belongs to.
    virtual void Koppeln(QObject* empfaenger, std::function<void(const QString& datei)> foto,
                         const QString& caption) = 0;
    // Clears the events that belong to `empfaenger`.
    virtual void Loesen(QObject* empfaenger) = 0;
};
