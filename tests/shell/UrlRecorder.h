#pragma once
// Stands in for the desktop's programs behind QDesktopServices::openUrl (file manager, mail program): install it
// for a scheme and it records the links it is asked to open.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace verko::test {

class TUrlRecorder : public QObject {
    Q_OBJECT

public:
    explicit TUrlRecorder(const QString& scheme) : FScheme(scheme) {
        QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~TUrlRecorder() override { QDesktopServices::unsetUrlHandler(FScheme); }

    QList<QUrl> urls;

public Q_SLOTS:
    void Open(const QUrl& url) { urls.append(url); }

private:
    QString FScheme;
};

} // namespace verko::test
