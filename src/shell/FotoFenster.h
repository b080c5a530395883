#pragma once
// IFotoFenster: what the main window needs of the photo-assignment window (TfoFoto), which lives above the shell:
// the window itself, its picture viewer (where a photo drag starts) and the file of its selected picture.
#include <QtCore/QString>

class QObject;
class QWidget;

class IFotoFenster {
public:
    virtual ~IFotoFenster() = default;
    virtual QWidget* FotoFenster() = 0;
    virtual QObject* FotoBetrachter() const = 0;
    virtual QString AusgewaehlteDatei() const = 0;
    // "Aktualisieren": the viewer reads its folder again.
    virtual void Aktualisieren() = 0;
};
