#pragma once
// What the main window's commands need of the school-year wizards and the bulk textbook lending, whose dialogs
// live above the shell: each launcher shows its dialog for the object of the command and gives its result. The
// program hands the window an implementation at start; tests script it.
class QWidget;
class TtiObject;

class IAssistentenModul {
public:
    virtual ~IAssistentenModul() = default;
    // "Gruppenwechsel...": the wizard for a group, or for a year record of status normal (any other record gets the
    // message that the pupil has changed group already). The wizard's modal result; mrNone for another object.
    virtual int Gruppenwechsel(QWidget* owner, TtiObject* objekt) = 0;
    // "Aufnahme...": the wizard for the list of pupils without a group, or for one pupil. The wizard's modal result;
    // mrNone for another object.
    virtual int Aufnahme(QWidget* owner, TtiObject* objekt) = 0;
    // "&Lernmittellausleihen der Schüler...": the dialog for the whole school (nullptr), a branch or a group; the
    // number of records it changed.
    virtual int Lernmittelausleihe(QWidget* owner, TtiObject* objekt) = 0;
};
