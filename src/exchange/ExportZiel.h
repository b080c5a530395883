#pragma once
// What the exports to the other program need from the user interface, as interfaces of their own, so that the
// exporters stay free of widgets: the save dialog and the progress window of a run. The shell implements them
// with a file dialog and the export progress window; tests script them.
#include <QtCore/QString>
#include <QtCore/QStringList>

// One save dialog: filter in the form "Text|pattern|Text|pattern", 1-based filter index, default extension
// (without the point; empty for none), proposed name. On OK the dialog returns the chosen name and filter.
struct TExportDateiDialog {
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    // When not empty: the default extension for each filter (by index - 1) that a change of the file type sets;
    // an empty entry removes it.
    QStringList DefaultExtJeFilter;
    QString Dateiname;
    bool UeberschreibenFragen = false;
};

class IExportDateiAuswahl {
public:
    virtual ~IExportDateiAuswahl() = default;
    // True on OK, with Dateiname and FilterIndex set; false when cancelled.
    virtual bool Speichern(TExportDateiDialog& dialog) = 0;
};

// The progress window of one export: opened at its start (export mode, caption "%s [%s]" with the file's name,
// first message "Export vorbereiten..." at 0, the program's other windows take no input while it shows) and
// closed at the end, also after a failure.
class IExportFortschritt {
public:
    virtual ~IExportFortschritt() = default;
    virtual void Oeffnen(const QString& dateiname) = 0;
    virtual void SetMax(int wert) = 0;
    virtual void Fortschritt(int wert, const QString& meldung) = 0;
    virtual void Fortschritt2(int wert, const QString& meldung, const QString& meldung2) = 0;
    virtual void Schliessen() = 0;
};

class TKeinExportFortschritt : public IExportFortschritt {
public:
    void Oeffnen(const QString&) override {}
    void SetMax(int) override {}
    void Fortschritt(int, const QString&) override {}
    void Fortschritt2(int, const QString&, const QString&) override {}
    void Schliessen() override {}
};
