/*
 * Lets a widget take files dragged from the desktop: eventFilter sees the widget's drag and drop
 * events, AbgelegteDateien picks out the local files, and the callback receives them on a drop.
 */
#include "editing/FotoAblage.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>
#include <utility>

TFotoAblage::TFotoAblage(QWidget& box, std::function<void(const QStringList&)> abgelegt)
    : QObject(&box), FAbgelegt(std::move(abgelegt)) {
    box.setAcceptDrops(true);
    box.installEventFilter(this);
}

QStringList TFotoAblage::AbgelegteDateien(const QMimeData* daten) {
    QStringList dateien;
    if (!daten)
        return dateien;
    for (const QUrl& url : daten->urls())
        if (url.isLocalFile())
            dateien << url.toLocalFile();
    return dateien;
}

bool TFotoAblage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both cases. A drag without local files falls through to the box's own handling.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!AbgelegteDateien(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList dateien = AbgelegteDateien(drop->mimeData());
        drop->acceptProposedAction();
        FAbgelegt(dateien);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
