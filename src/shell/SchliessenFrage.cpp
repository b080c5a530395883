/*
 * Chooses the question asked before the program ends: a plain one, or a backup warning with No as
 * the default answer.
 */
#include "shell/SchliessenFrage.h"

#include <cmath>

TSchliessenFrage TSchliessenFrage::Fuer(bool rechtDatensicherung, TDateTime letztesBackup, TDateTime jetzt) {
    // Only whole days count: 14.9 days become 14 and give the plain question, 15 give the warning.
    const double tage = std::trunc(jetzt.Value() - letztesBackup.Value());
    TSchliessenFrage frage;
    if (rechtDatensicherung && tage > 14) {
        const QString empfehlung = QStringLiteral("Es wird dringend empfohlen, vor dem Verlassen des Programms eine "
                                                  "Datensicherung durchzuführen.\r\nSoll das Programm dennoch ohne "
                                                  "Datensicherung beendet werden?");
        // Zero stands for no backup yet. The difference is then the whole date value, far above
        // 14, and would make no sense as a number of days in the text.
        if (letztesBackup.Value() == 0)
            frage.Text = QStringLiteral("Es wurde noch keine Datensicherung durchgeführt.\r\n") + empfehlung;
        else
            frage.Text = QStringLiteral("Die letzte Datensicherung erfolgte vor ") + QString::number(qint64(tage)) +
                         QStringLiteral(" Tagen.\r\n") + empfehlung;
        frage.Kind = TUserMessageKind::Warning;
        frage.DefaultButton = TUserAnswer::No;
        frage.BackupWarnung = true;
    } else {
        frage.Text = QStringLiteral("Soll das Programm wirklich beendet werden?");
    }
    return frage;
}
