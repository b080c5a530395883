#pragma once
// TFrameBerichtePopup: the reports popup of a detail frame. A right click on the frame's free area (or on the areas
// the frame names) opens the popup "pmBerichte" 5 pixels right of and 24 pixels below the click; its one entry
// "Berichte" is a submenu ("miBerichte") that the main window rebuilds for the object of the tree's selected node just
// before the popup opens. When the frame's rule does not fill it (another kind of object, no host with report menus),
// no popup opens.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <functional>

class IBerichteMenuBauer;
class IMainView;
class QMenu;
class QWidget;
class TtiObject;

class TFrameBerichtePopup : public QObject {
    Q_OBJECT

public:
    // Rebuilds miBerichte through the host for the selected object; false when the object is not the frame's kind.
    using TFuellen = std::function<bool(IBerichteMenuBauer& bauer, TtiObject* objekt, QMenu& miBerichte)>;

    // `flaeche` (the frame, which owns this object) receives the right clicks.
    TFrameBerichtePopup(QWidget& flaeche, std::function<IMainView*()> mainView, TFuellen fuellen);
    // The frame owns this object; the right clicks on each of `flaechen` open the popup.
    TFrameBerichtePopup(QWidget& frame, const QList<QWidget*>& flaechen, std::function<IMainView*()> mainView,
                        TFuellen fuellen);

    QMenu* pmBerichte() const { return FPopup; }
    QMenu* miBerichte() const { return FBerichte; }
    // Fills the submenu; false when the popup is not to open.
    bool Vorbereiten();
    // The right click at pos (coordinates of `flaeche`): the popup opens when it could be filled.
    void RechtsklickAn(QWidget& flaeche, const QPoint& pos);

private:
    std::function<IMainView*()> FMainView;
    TFuellen FFuellen;
    QMenu* FPopup;
    QMenu* FBerichte;
};

// The rules of the frames: the school-year frame's (a school year: no start folder, the year and its identifier);
// the pupil frame's (a pupil or a year record, with the arguments of the tree popups of the two); the group frame's
// and the branch frame's (the group or branch with its branch and year, no start folder).
TFrameBerichtePopup::TFuellen SchuljahrFrameBerichte();
TFrameBerichtePopup::TFuellen SchuelerFrameBerichte();
TFrameBerichtePopup::TFuellen GruppeFrameBerichte();
TFrameBerichtePopup::TFuellen SchulgliederungFrameBerichte();
