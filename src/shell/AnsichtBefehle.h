#pragma once
// TAnsichtBefehle: the main window's commands that decide what the navigation tree shows and how: the four tree
// views, the leavers switch with the tree's colour, the teachers' abbreviations in group captions, the person
// order, the change marks, the hidden mouse switch and the person search that finds a person in the tree and
// changes the view when the person is not visible. It also gives the tree its order of siblings, its font marks
// and its help ids. The window owns the module; the module's actions join the window's rights pass.
#include "base/DateTime.h"
#include "shell/PersonenSuchPfad.h"

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <functional>

class QAction;
class QWidget;
class TMainForm;
class TObjectTreeNode;
class TOptions;
class TtiObject;

class TAnsichtBefehle : public QObject {
    Q_OBJECT

public:
    // Shows the person search dialog over `owner` (the context flag: only the current school year); true after OK
    // with the choice in `ergebnis`.
    using TPersonenSuchDialog = std::function<bool(QWidget* owner, bool nurAktuell, TPersonenSuchErgebnis& ergebnis)>;

    TAnsichtBefehle(TMainForm& form, TOptions& options);
    ~TAnsichtBefehle() override;

    QAction* actAllesAnzeigen = nullptr;
    QAction* actLaufendesSchuljahrAnzeigen = nullptr;
    QAction* actSchuljahrAnzeigen = nullptr;
    QAction* actSchulgliederungAnzeigen = nullptr;
    QAction* actAbgaengerAusblenden = nullptr;
    QAction* actKuerzelImBaum = nullptr;
    QAction* actMarker = nullptr;
    QAction* actMouseONOFF = nullptr;
    QAction* actPersonSuchen = nullptr;

    void SetPersonenSuchDialog(TPersonenSuchDialog dialog) { FPersonenSuchDialog = std::move(dialog); }

    // The update handlers: check marks, enabled states and the leavers caption with the tree's colour.
    void Aktualisiere();
    // The leavers command's caption and the tree's back colour (also after a refresh and a change of filter).
    void AbgaengerAnzeigeAktualisieren();

    // The commands.
    void AllesAnzeigen();
    void LaufendesSchuljahrAnzeigen();
    void SchuljahrAnzeigen();
    void SchulgliederungAnzeigen();
    void AbgaengerUmschalten();
    void KuerzelImBaum();
    // The sort commands' handler: "SortOrder" from the checked one, then a refresh without reading anew.
    void SortierungGewaehlt();
    void Markieren(bool an);
    void MausUmschalten();
    void PersonenSuchen();
    // The person search from the dialog's choice on: the view changes, the path and its second try.
    void PersonAnsteuern(const TPersonenSuchErgebnis& ergebnis);

    TDateTime MarkerTime() const { return fMarkerTime; }
    void SetMarkerTime(TDateTime value) { fMarkerTime = value; }

    // The order of the tree's siblings for one sort, with "SortOrder" read once.
    std::function<int(TObjectTreeNode*, TObjectTreeNode*)> Vergleich();
    // The tree's font marks: the current school year bold, changes since the marker time italic and red, pupils
    // with a photo italic while the photo-assignment window is visible.
    struct TMarken {
        bool Bold = false;
        bool Italic = false;
        QColor Color;
    };
    TMarken Marken(const TtiObject* object, bool fotoFensterSichtbar) const;

    // The caption of the leavers command while leavers are hidden or shown.
    static QString AbgaengerCaption(bool abgaengerAusblenden);
    // The tree's back colour: the filter colour while a filter is active, else the window colour while leavers are
    // hidden, else the leavers colour.
    static QColor BaumFarbe(bool filterAktiv, bool abgaengerAusblenden);
    // The context flag of the person search, from the node upwards.
    static bool SuchKontext(const TObjectTreeNode* node);

private:
    QAction* Neu(const char* name, const QString& caption, int tag, int helpContext = 0, int image = -1);
    // Frame release, tree emptied, the options changed and written, tree reopened (also after an error).
    bool AnsichtWechseln(const std::function<void()>& aendern);
    // Applies the view changes; false when the frame refused.
    bool AenderungenAnwenden(unsigned aenderungen);
    TObjectTreeNode* SuchePfad(const TSuchPfad& pfad);
    TSuchPfad Pfad(const TPersonenSuchErgebnis& ergebnis);
    int SortOrder() const;

    TMainForm& FForm;
    TOptions& FOptions;
    TPersonenSuchDialog FPersonenSuchDialog;
    TDateTime fMarkerTime;
};
