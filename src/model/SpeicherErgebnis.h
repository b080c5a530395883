#pragma once

#include "base/Exception.h"
#include "db/SqlError.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <exception>

// The outcome of a save that stores more than one thing. A save runs its steps in order and stops at the first that
// fails; the frame reports the save as done only when Ok(), and otherwise shows Meldung(), which tells the office
// what is stored and what is not, so that she knows what the next save still has to write.
class TSpeicherErgebnis {
public:
    // One step stored; `was` names it for the office ("Kurs "Englisch 5a"").
    void Gespeichert(const QString& was) { FGespeichert << was; }
    // The step that failed, with the reason (the server's German message); later steps are not run.
    void Fehlgeschlagen(const QString& was, const QString& grund) {
        FFehlgeschlagen = was;
        FGrund = grund;
    }
    // The step that failed with the exception that ended it: a refused statement gives the server's reason as a
    // German clause without the statement or its values, any other failure its message.
    void Fehlgeschlagen(const QString& was, const std::exception& e) {
        const auto* sql = dynamic_cast<const ESqlError*>(&e);
        Fehlgeschlagen(was, sql && !sql->Reason().isEmpty() ? sql->Reason() : ExceptionText(e));
    }
    // A step left for the next save because an earlier one failed.
    void NichtGespeichert(const QString& was) { FNichtGespeichert << was; }

    bool Ok() const { return FFehlgeschlagen.isEmpty(); }
    const QStringList& GespeicherteSchritte() const { return FGespeichert; }
    const QStringList& OffeneSchritte() const { return FNichtGespeichert; }
    const QString& FehlgeschlagenerSchritt() const { return FFehlgeschlagen; }
    const QString& Grund() const { return FGrund; }

    QString Meldung() const {
        if (Ok())
            return {};
        QStringList zeilen;
        zeilen << QStringLiteral("%1 konnte nicht gespeichert werden: %2").arg(FFehlgeschlagen, FGrund);
        if (!FGespeichert.isEmpty())
            zeilen << QStringLiteral("Gespeichert ist: %1.").arg(FGespeichert.join(QStringLiteral(", ")));
        QStringList offen{FFehlgeschlagen};
        offen << FNichtGespeichert;
        zeilen << QStringLiteral("Nicht gespeichert ist: %1. Es wird beim nächsten Speichern nachgeholt.")
                      .arg(offen.join(QStringLiteral(", ")));
        return zeilen.join(QStringLiteral("\n"));
    }

private:
    QStringList FGespeichert;
    QStringList FNichtGespeichert;
    QString FFehlgeschlagen;
    QString FGrund;
};
