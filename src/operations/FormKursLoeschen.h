#pragma once
// TFormKursLoeschen: the question before a course with enrolments is deleted ("Kurs löschen", always on top). It
// lists the enrolments that go with the course and says how many of them the list does not show because the
// record filter or the hidden leavers keep them out. "&Ja" gives mrYes, "&Nein" (the default) mrNo.
#include "shell/ModalDialog.h"

class QLabel;
class QListWidget;
#include <QtCore/QStringList>

class TFormKursLoeschen : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormKursLoeschen(QWidget* owner = nullptr);

    // The caption: "Kurs \"%s\" löschen".
    void SetKurs(const QString& kurs);
    // The lines of the enrolments (group: surname, first name) and their number.
    void SetLB(const QStringList& zeilen);
    // The note on enrolments the list leaves out, shown only while the filter is active or leavers are hidden.
    void SetAnzAusgeblendet(int anzahl);

private:
    QLabel* lblFolgende;
    QLabel* lblAnzahl;
    QLabel* lblAusgeblendet;
    QListWidget* lbBelegungen;
};
