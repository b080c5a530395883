#pragma once
// TFotoAblage: files dropped from the desktop onto a frame's photo box, for every frame that shows a photo. An event
// filter on the box: a drag is taken when it holds local files, and a drop reports them in the order given (the
// frame decides what a drop of several files means). Installing it lets the box accept drops.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>

class QMimeData;
class QWidget;

class TFotoAblage : public QObject {
public:
    // Owned by the box.
    TFotoAblage(QWidget& box, std::function<void(const QStringList&)> abgelegt);

    // The local files of the data; other URLs are no files of the desktop.
    static QStringList AbgelegteDateien(const QMimeData* daten);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> FAbgelegt;
};
