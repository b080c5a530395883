/*
 * Shows a photo scaled into a framed box, with a hint label lying behind the picture label. Zeigen
 * keeps the unscaled image and Skalieren derives the visible pixmap from it, again after each
 * resize. Mouse events of the picture label pass through eventFilter, while dropped files arrive
 * through a TFotoAblage and leave as a signal.
 */
#include "editing/FotoPanel.h"

#include "editing/FotoAblage.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

TFotoPanel::TFotoPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlFoto"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setFixedSize(120, 156);
    // The filter is a child of the panel and is deleted with it. The labels accept no drops
    // themselves, so Qt delivers a drag above them to the panel.
    new TFotoAblage(*this, [this](const QStringList& dateien) { Q_EMIT DateienAbgelegt(dateien); });
    lblKeinFoto = new QLabel(QStringLiteral("Foto wählen\r\n(300*400 Pixel)"), this);
    lblKeinFoto->setObjectName(QStringLiteral("lblKeinFoto"));
    lblKeinFoto->setAlignment(Qt::AlignCenter);
    lblKeinFoto->setWordWrap(true);
    imgFoto = new QLabel(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setContextMenuPolicy(Qt::DefaultContextMenu);
    imgFoto->installEventFilter(this);
    imgFoto->raise();
}

void TFotoPanel::Zeigen(const QImage& bild) {
    if (bild.isNull()) {
        Leeren();
        return;
    }
    FOriginal = std::make_unique<QImage>(bild);
    Skalieren();
}

void TFotoPanel::Leeren() {
    FOriginal.reset();
    imgFoto->clear();
}

bool TFotoPanel::ZeigtFoto() const {
    return FOriginal != nullptr;
}

void TFotoPanel::Skalieren() {
    if (!FOriginal)
        return;
    imgFoto->setPixmap(QPixmap::fromImage(
        FOriginal->scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFotoPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const QRect innen = contentsRect();
    lblKeinFoto->setGeometry(innen);
    imgFoto->setGeometry(innen);
    Skalieren();
}

bool TFotoPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgFoto) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Q_EMIT Doppelklick();
            return true;
        }
        if (event->type() == QEvent::ContextMenu && FPopup) {
            FPopup->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
