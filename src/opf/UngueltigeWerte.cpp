#include "opf/UngueltigeWerte.h"

#include "base/Log.h"
#include "base/UserInteraction.h"

#include <exception>

namespace {

// Reads run on the UI thread, one at a time (a nested run belongs to the run that started it).
struct TSammlung {
    int Tiefe = 0;
    QStringList Zeilen;
    IUserInteraction* Ui = nullptr;
};

TSammlung& Sammlung() {
    static TSammlung sammlung;
    return sammlung;
}

void Ausgeben(const QStringList& zeilen, IUserInteraction* ui) {
    if (zeilen.isEmpty())
        return;
    const QString text = UngueltigeWerte::Meldung(zeilen);
    TLogger::Get(QStringLiteral("ObjectModel")).Warn(text);
    if (ui)
        ui->Warn(QString(), text);
}

} // namespace

TUngueltigeWerteScope::TUngueltigeWerteScope(IUserInteraction* ui) : FUi(ui), FExceptions(std::uncaught_exceptions()) {
    ++Sammlung().Tiefe;
}

TUngueltigeWerteScope::~TUngueltigeWerteScope() {
    TSammlung& s = Sammlung();
    if (--s.Tiefe > 0)
        return;
    const QStringList zeilen = std::move(s.Zeilen);
    s.Zeilen.clear();
    // A message box must not be what a failure's unwinding waits on; the log keeps the notes.
    const bool gescheitert = std::uncaught_exceptions() > FExceptions;
    try {
        Ausgeben(zeilen, gescheitert ? nullptr : (FUi ? FUi : s.Ui));
    } catch (...) {
        // A destructor lets nothing out; what failed to be shown is in the log or lost with the failing shell.
    }
}

namespace UngueltigeWerte {

void Melden(const QString& datensatz, const QString& feld, const QString& wert) {
    const QString zeile = QStringLiteral("%1: ungültiger Wert \"%2\" für Feld \"%3\"").arg(datensatz, wert, feld);
    TSammlung& s = Sammlung();
    if (s.Tiefe == 0) {
        Ausgeben({zeile}, s.Ui);
        return;
    }
    if (!s.Zeilen.contains(zeile))
        s.Zeilen << zeile;
}

void SetUserInteraction(IUserInteraction* ui) {
    Sammlung().Ui = ui;
}

QString Meldung(const QStringList& zeilen) {
    return QStringLiteral("Die Datenbank enthält Werte, die das Programm nicht kennt. Sie wurden als nicht angegeben "
                          "gelesen und können in den Daten der Person korrigiert werden:\r") +
           zeilen.join(QLatin1Char('\r'));
}

} // namespace UngueltigeWerte
