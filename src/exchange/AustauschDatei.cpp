/*
 * Decides the kind of an exchange file from its extension when writing and from its first four
 * bytes when reading.
 */
#include "exchange/AustauschDatei.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

TAustauschDateiArt AustauschDateiArt(QString& dateiname, TAustauschDateiArt filter) {
    const QString endung = QFileInfo(dateiname).suffix().toLower();
    if (endung == QLatin1String("zip"))
        return TAustauschDateiArt::Zip;
    if (endung == QLatin1String("xml"))
        return TAustauschDateiArt::Xml;
    // Changes the caller's string: "daten.bak" with the XML filter becomes "daten.bak.xml".
    dateiname += filter == TAustauschDateiArt::Zip ? QStringLiteral(".zip") : QStringLiteral(".xml");
    return filter;
}

bool IstZipDatei(const QString& datei) {
    QFile f(datei);
    // A file that cannot be opened counts as no ZIP.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = f.read(4);
    return kopf == QByteArrayLiteral("PK\x03\x04") || kopf == QByteArrayLiteral("PK\x05\x06");
}
