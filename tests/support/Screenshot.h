#pragma once
// A look at a frame or dialog at its size: the widget is always painted (that is part of the test), and the picture
// is saved only when VERKO_SCREENSHOT_DIR names a folder, so a test run writes nothing outside its own temporary
// folders and two runs at once do not collide.
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace verko::test {

// NAME without folder and suffix; false when the widget could not be painted or its picture not be saved.
inline bool Screenshot(QWidget& widget, const QString& name) {
    const QPixmap picture = widget.grab();
    if (picture.isNull())
        return false;
    const QString folder = qEnvironmentVariable("VERKO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    return QDir().mkpath(folder) && picture.save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace verko::test
