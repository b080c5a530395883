#pragma once
// TFotoZuordnung: assigning photos in the main window: the command "&Fotos zuordnen..." that shows the
// photo-assignment window, the photo panel pnlFoto that shows the photo of the person under the mouse while that
// window is visible (movable by dragging it), and dropping a photo from the window's viewer onto a pupil or
// teacher node of the tree.
#include <QtCore/QObject>

class IBildKomprimierung;
class IFotoFenster;
class QAction;
class QFrame;
class QLabel;
class TMainForm;
class TObjectTreeNode;
class TPerson;

class TFotoZuordnung : public QObject {
    Q_OBJECT

public:
    explicit TFotoZuordnung(TMainForm& form);
    ~TFotoZuordnung() override;

    QAction* acFotosZuordnen = nullptr;
    QFrame* pnlFoto = nullptr;
    QLabel* imgFoto = nullptr;

    // The window (not owned; nullptr: none, the command does nothing and no drop is taken).
    void SetFotoFenster(IFotoFenster* fenster);
    bool FotoFensterSichtbar() const;
    void SetKomprimierung(IBildKomprimierung* komprimierung) { FKomprimierung = komprimierung; }

    void FotosZuordnen();
    // The tree's hint event for the node under the mouse.
    void HinweisFuer(TObjectTreeNode* node);
    // Whether a drag from `source` may end on the node.
    bool DragErlaubt(QObject* source, TObjectTreeNode* node) const;
    // The drop of the viewer's selected picture on the node.
    void FotoAblegen(QObject* source, TObjectTreeNode* node);

    // The person of a node and its kind word: the pupil of a year record ("Schüler"), a pupil ("Schüler") or a
    // teacher ("Lehrer"); nullptr for any other node.
    static TPerson* PersonDesKnotens(const TObjectTreeNode* node, QString* artWort = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm& FForm;
    IFotoFenster* FFenster = nullptr;
    IBildKomprimierung* FKomprimierung = nullptr;
};
