/*
 * Sets the German default locale and installs Qt's translators for two modules, owned by the
 * application object.
 */
#include "shell/DeutscheOberflaeche.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

QString QtUebersetzungsOrdner() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool DeutscheOberflaecheEinrichten(QCoreApplication& app) {
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QLocale::setDefault(deutsch);
    bool gefunden = false;
    // qtbase holds the dialogs, widgets and key names; qtmultimedia the webcam's device texts.
    for (const char* modul : {"qtbase", "qtmultimedia"}) {
        auto* uebersetzung = new QTranslator(&app);
        // Looks for names such as qtbase_de; a translator is installed only when its file was
        // loaded, else it is deleted at once.
        if (uebersetzung->load(deutsch, QLatin1String(modul), QStringLiteral("_"), QtUebersetzungsOrdner())) {
            app.installTranslator(uebersetzung);
            // Only qtbase decides the result; missing qtmultimedia texts do not make it false.
            gefunden = gefunden || QLatin1String(modul) == QLatin1String("qtbase");
        } else {
            delete uebersetzung;
        }
    }
    return gefunden;
}
