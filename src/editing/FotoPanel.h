#pragma once
// TFotoPanel: the photo box of a person frame (pnlFoto, 120 x 156): the hint "Foto wählen\r\n(300*400 Pixel)"
// behind the photo, which shows through while the person has none; the photo scaled to the box keeping its
// proportions. It takes files dropped from the desktop (TFotoAblage) and reports them (the frame decides what a drop
// of several files means); a double click on the photo and its context menu are the frame's.
#include <QtWidgets/QFrame>

#include <memory>

class QLabel;
class QMenu;

class TFotoPanel : public QFrame {
    Q_OBJECT

public:
    explicit TFotoPanel(QWidget* parent = nullptr);

    // The photo; a null image shows the hint.
    void Zeigen(const QImage& bild);
    void Leeren();
    bool ZeigtFoto() const;
    // The popup of the photo (not owned).
    void SetPopup(QMenu* menu) { FPopup = menu; }
    QLabel* Bild() const { return imgFoto; }

Q_SIGNALS:
    // The local files of a drop, in the order given; an empty list when the drop held none.
    void DateienAbgelegt(const QStringList& dateien);
    void Doppelklick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Skalieren();

    QLabel* lblKeinFoto;
    QLabel* imgFoto;
    QMenu* FPopup = nullptr;
    std::unique_ptr<QImage> FOriginal;
};
