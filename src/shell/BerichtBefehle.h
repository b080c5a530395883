#pragma once
// TBerichtBefehle: the report menus of the main window: "&Berichte" under "B&ericht", the "Berichte" submenus of the
// tree popups (and of the frames that offer one), the quick reports behind "Ausgabe", the report module's commands in
// "B&ericht" and the print of the education-and-participation overview. The trees come from BerichteMenu.h; the
// report commands from the report module. The window owns the module and answers the frames' and the tree's report
// questions through it.
#include "opf/Oid.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <utility>
#include <vector>

class IBerichtMenuModul;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TMainForm;
class TSchuljahr;
struct TBerichteUmfeld;
struct TQuickBerichte;

class TBerichtBefehle : public QObject {
    Q_OBJECT

public:
    // Each popup gets its "Berichte" submenu with the object name given beside it.
    TBerichtBefehle(TMainForm& form, const std::vector<std::pair<QMenu*, const char*>>& popups);

    // The report module (not owned; null leaves the report menus empty): its commands go into `berichtMenu`
    // ("B&ericht"), its report commands fill "&Berichte", the popups' "Berichte" and the quick reports.
    void SetBerichtModul(IBerichtMenuModul* modul, QMenu* berichtMenu);
    IBerichtMenuModul* BerichtModul() const { return FBerichtModul; }
    // Rebuilds "&Berichte" under "B&ericht" (found by caption); runs each time "B&ericht" opens.
    void BuildBerichteMainMenu();
    // Rebuilds a "Berichte" submenu (of a tree popup or a frame) with the node's identifiers (null: none).
    void BuildBerichteMenuItem(QMenu* lMenuItem, const QString& StartVerz, const TSchuljahr* cSchuljahr,
                               const TOID& AJahrgangsdatenId, const TOID& AGruppeId, const TOID& ASchulgliederungId,
                               const TOID& ASchuljahrId, const QString& ExcludeVerz);
    void BuildQuickBerichteMenu(const TQuickBerichte& berichte);
    void ClearBerichtePopup();
    // Prints the education-and-participation overview of the current school year, or says it is missing.
    void BuTUebersichtDrucken();
    // The "Ausgabe" button of the caption line.
    QToolButton* BuildBerichteButton(QWidget* parent);

    QMenu* QuickBerichtePopup() const { return pmQuickBerichte; }
    QAction* BerichteQuickAction() const { return actBerichteQuick; }
    // The report commands of the last "&Berichte", and by file name.
    const QList<QAction*>& BerichteActionList() const { return FBerichteActionList; }
    const QMap<QString, QAction*>& DEBUGBerichteActionList() const { return FDEBUGBerichteActionList; }

private:
    void BerichtePopupBauen(QMenu* popup, QMenu* sub);
    void AktualisiereBerichteQuick();
    TBerichteUmfeld BerichteUmfeld() const;

    TMainForm& FForm;
    IBerichtMenuModul* FBerichtModul = nullptr;
    QList<QAction*> FBerichtModulAktionen;
    QList<QAction*> FBerichteActionList;
    QMap<QString, QAction*> FDEBUGBerichteActionList;
    QMenu* mnuBerichte = nullptr;
    QMenu* pmQuickBerichte = nullptr;
    QAction* actBerichteQuick = nullptr;
};
