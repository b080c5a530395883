#pragma once
// TFilterBefehle: the main window's filter commands: activate the chosen stored filter, deactivate it, choose or edit
// one, and the switch of the view toolbar; their captions, check mark and enabled states; and the window's refresh
// after every change of filter (the tree read anew through the new filter, the caption, the leavers colour). The
// chosen filter is the name the options remember for the next start. The window owns the module; its actions join
// the window's rights pass and the basic commands a login frees.
#include <QtCore/QObject>
#include <QtCore/QString>

class IFilterMenuModul;
class QAction;
class TMainForm;
class TOptions;

class TFilterBefehle : public QObject {
    Q_OBJECT

public:
    TFilterBefehle(TMainForm& form, TOptions& options);

    QAction* acFilterAktiv = nullptr;
    QAction* acFilterInaktiv = nullptr;
    QAction* acFilterSelect = nullptr;
    QAction* acFilterAnAus = nullptr;

    // The stored filters behind the commands (not owned; null: the commands do nothing).
    void SetFilterModul(IFilterMenuModul* modul) { FFilterModul = modul; }
    // The stored filter the commands activate; empty: none chosen.
    const QString& AktiverFilter() const;

    void AktiviereFilter();
    void FilterDeaktivieren();
    void FilterWaehlen();
    void FilterAnAus();
    // The caption of "&Gewählten Filter aktivieren" for the chosen filter.
    void UpdateFilterMenuepunkt();
    // The enabled states, check mark, caption and hint of the commands (their idle update).
    void AktualisiereFilterBefehle();

private:
    void NachFilterwechselAktualisieren();

    TMainForm& FForm;
    TOptions& FOptions;
    IFilterMenuModul* FFilterModul = nullptr;
};
