#pragma once
// TCompressImageForm ("Bild komprimieren"): recompresses a photo as JPEG at the quality the user picks until it is
// small enough for the database (below the model's limit of 204800 bytes); on OK the caller takes JPEGImage.
#include "model/BildKomprimierung.h"
#include "shell/ModalDialog.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

class QAction;
class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;

class TCompressImageForm : public TModalDialog {
    Q_OBJECT

public:
    static constexpr qint64 MaxFileSize = cBildGrenze;       // bytes; OK only below
    static constexpr int MaxKB = int(MaxFileSize / 1024); // as the status bar shows it

    explicit TCompressImageForm(QWidget* owner = nullptr);

    // The picture to compress. OldFileSize becomes its size as a bitmap file, NewFileSize 0.
    void SetBitmap(const QImage& bitmap);
    // A JPEG (or bitmap) file's bytes; OldFileSize becomes their count, NewFileSize 0. EInvalidGraphic when the
    // bytes are no picture.
    void SetJPEGSource(const QByteArray& jpeg);
    // The compressed JPEG file.
    const QByteArray& JPEGImage() const { return FCompressed; }
    qint64 NewFileSize() const { return FNewFileSize; }
    qint64 OldFileSize() const { return FOldFileSize; }

    // OK takes over a compressed picture below MaxFileSize bytes (nothing compressed yet is nothing to take over).
    static bool OkErlaubt(qint64 newFileSize) { return newFileSize > 0 && newFileSize < MaxFileSize; }

    // Recompresses at the track bar's quality and shows the result. False, with the previous picture kept,
    // when the picture cannot be compressed.
    bool Komprimieren();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetSource(const QImage& image, qint64 oldSize);
    void ShowPicture();
    void RenewStatus();

    QScrollArea* FScroll;
    QLabel* FImage;
    QAction* FAnpassen;
    QSlider* FQualitaet;
    QCheckBox* FAutomatisch;
    QPushButton* FKomprimieren;
    QPushButton* FOk;
    QLabel* FPanelQualitaet;
    QLabel* FPanelJPEG;
    QLabel* FPanelBMP;

    QImage FJPEG;           // the working picture
    QImage FCompressedJPEG; // the compressed picture as shown
    QByteArray FCompressed;
    qint64 FNewFileSize = 0;
    qint64 FOldFileSize = 0;
};
