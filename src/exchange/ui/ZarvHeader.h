#pragma once
// TZarvHeader: the white header strip of the value mapping dialog and of the message list: a bold header line and a
// caption below it (both rich text: <b>, <font color>, <br>, &lt; and &gt;), a square picture at the right and a
// gradient strip from the highlight colour to white along the bottom edge. The children are placed by AdjustSize,
// not by a layout, because the caption follows the header's height and the picture the panel's height.
#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>

class QLabel;

class TZarvHeader : public QFrame {
    Q_OBJECT

public:
    explicit TZarvHeader(QWidget* aOwner = nullptr);

    QStringList HeaderText() const { return FHeaderText; }
    void SetHeaderText(const QStringList& value);
    QStringList CaptionText() const { return FCaptionText; }
    void SetCaptionText(const QStringList& value);
    QPixmap Picture() const { return FPicture; }
    // Copies the picture into the image.
    void SetPicture(const QPixmap& value);

    // The caption 10 pixels below the header; the picture a square at the right edge, 10 pixels from the top, the
    // bottom strip and the right edge.
    void AdjustSize();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* lbHeader;
    QLabel* lbCaption;
    QLabel* fImage;
    QWidget* Shader1;
    QStringList FHeaderText;
    QStringList FCaptionText;
    QPixmap FPicture;
};
