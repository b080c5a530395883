#pragma once
// TGruppenBefehle: the main window's commands on school years, branches and groups that neither create nor remove
// them: the running school year, the subject presets of a group (copied, inserted, enforced), group changes and
// their take-back, the class-unit kinds of a branch, and the launchers of the school-year wizards (admission,
// textbook lending). The window owns the module; its actions and popup entries join the window's catalogue and
// rights pass by their names, and the popups' handlers enable them.
#include <QtCore/QObject>
#include <memory>

class IAssistentenModul;
class QAction;
class QMenu;
class TFachVorgabenListe;
class TMainForm;

class TGruppenBefehle : public QObject {
    Q_OBJECT

public:
    // The popup entries go into the popups of school years, groups and year records.
    TGruppenBefehle(TMainForm& form, QMenu& schuljahrPopup, QMenu& gruppePopup, QMenu& jahrgangsdatenPopup);
    ~TGruppenBefehle() override;

    QAction* actGruppenwechsel = nullptr;
    QAction* actAufnahme = nullptr;
    QAction* actLernmittel = nullptr;
    QAction* actKlassenverbandartenReset = nullptr;
    QAction* actSEK2Klassenverband = nullptr;

    // The school-year wizards behind "Gruppenwechsel...", "Aufnahme..." and the bulk textbook lending (not owned;
    // null: those commands do nothing).
    void SetAssistentenModul(IAssistentenModul* modul) { FAssistenten = modul; }
    // The subject presets copied from a group, waiting to be inserted (nullptr until the first copy).
    TFachVorgabenListe* FachVorgabenSpeicher() const { return FFachVorgabenSpeicher.get(); }

    void LaufendesSchuljahrKennzeichnen();
    void FachvorgabenKopieren();
    void FachvorgabenEinfuegen();
    void FachvorgabenZuweisen();
    void Gruppenwechsel();
    void GruppenwechselZuruecknehmen();
    void KlassenverbandartenAktualisieren();
    void Sek2KlassenverbandFestlegen();
    void Aufnahme();
    void Lernmittelausleihe();

private:
    // The shown frame gets its object again and the current node is redrawn (after a change made beside it).
    void DetailViewNeuZeigen();
    QAction* Eintrag(const char* name) const;

    TMainForm& FForm;
    IAssistentenModul* FAssistenten = nullptr;
    std::unique_ptr<TFachVorgabenListe> FFachVorgabenSpeicher;
};
