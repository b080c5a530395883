/*
 * Links the tree of the main form with the photo window. The command opens the window, hovering
 * over a node fills the floating panel with the person's photo, and a drop stores the viewer's
 * selected file with the person. All of this hangs on FFenster: as long as none is set, the
 * command returns at once and hints, drags and drops are refused. One lookup turns a node into a
 * person for hint, drag check and drop, so the three agree on which nodes count. When the window
 * hides, the event filter takes the panel down with it.
 */
#include "shell/FotoZuordnung.h"

#include "base/UserInteraction.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrer.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schueler.h"
#include "shell/BefehlsSchritte.h"
#include "shell/DetailView.h"
#include "shell/FotoFenster.h"
#include "shell/MainForm.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace {

// The photo panel: dragged with the mouse, released with "Verschieben Ende".
class TFotoPanel : public QFrame {
public:
    TFotoPanel(QWidget* parent, IUserInteraction& user) : QFrame(parent), FUser(user) {}

    // Keeps the press in screen coordinates, next to the panel's place in its parent. Coordinates
    // relative to the panel would shift under the mouse while the panel itself moves.
    void Druecken(const QPoint& global) {
        FStart = global;
        FPosition = pos();
        FZiehen = true;
    }
    // The place is worked out from the press, not from the previous move, so no rounding adds up.
    // A panel at (10, 20), pressed at (500, 300) and dragged to (530, 290), lands at (40, 10).
    void Ziehen(const QPoint& global) {
        if (FZiehen)
            move(FPosition + global - FStart);
    }
    void Loslassen() {
        if (!FZiehen)
            return;
        // Cleared before the message, so a move or release arriving while Inform runs finds no
        // drag in progress.
        FZiehen = false;
        FUser.Inform(QString(), QStringLiteral("Verschieben Ende"));
    }

protected:
    // The button is not examined, so a press of any mouse button starts the drag. The base
    // handlers are not called: QWidget's would ignore the event and let it travel on to the
    // parent.
    void mousePressEvent(QMouseEvent* event) override { Druecken(event->globalPosition().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override { Ziehen(event->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { Loslassen(); }

private:
    IUserInteraction& FUser;
    QPoint FStart, FPosition;
    bool FZiehen = false;
};

} // namespace

TFotoZuordnung::TFotoZuordnung(TMainForm& form) : QObject(&form), FForm(form) {
    acFotosZuordnen = form.NewAction(QStringLiteral("acFotosZuordnen"), QStringLiteral("&Fotos zuordnen..."), 3);
    connect(acFotosZuordnen, &QAction::triggered, this, &TFotoZuordnung::FotosZuordnen);

    // The form is the parent and no layout takes the panel, so move() places it freely in the
    // form's coordinates.
    auto* panel = new TFotoPanel(&form, form.User());
    pnlFoto = panel;
    pnlFoto->setObjectName("pnlFoto");
    pnlFoto->setFrameShape(QFrame::Panel);
    pnlFoto->setFrameShadow(QFrame::Raised);
    pnlFoto->setAutoFillBackground(true);
    pnlFoto->setFixedSize(120, 156);
    auto* layout = new QVBoxLayout(pnlFoto);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* caption = new QLabel(QStringLiteral("Foto wählen (300*400 Pixel)"), pnlFoto);
    caption->setObjectName("lblFotoWaehlen");
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    imgFoto = new QLabel(pnlFoto);
    imgFoto->setObjectName("imgFoto");
    imgFoto->setAlignment(Qt::AlignCenter);
    // With Ignored the label's size hint does not count: the layout gives it the room the caption
    // leaves, whatever the size of the pixmap.
    imgFoto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(caption);
    layout->addWidget(imgFoto, 1);
    // The panel and its image move it alike.
    imgFoto->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    pnlFoto->hide();
}

// The window is not owned but is used here, so it must outlive this object or be taken away before
// with SetFotoFenster(nullptr).
TFotoZuordnung::~TFotoZuordnung() {
    if (FFenster && FFenster->FotoFenster())
        FFenster->FotoFenster()->removeEventFilter(this);
}

// The filter leaves the old window before the pointer is replaced, since afterwards the old window
// can no longer be reached from here. Passing nullptr just detaches.
void TFotoZuordnung::SetFotoFenster(IFotoFenster* fenster) {
    if (FFenster && FFenster->FotoFenster())
        FFenster->FotoFenster()->removeEventFilter(this);
    FFenster = fenster;
    if (FFenster && FFenster->FotoFenster())
        FFenster->FotoFenster()->installEventFilter(this);
}

// No interface, no widget and a hidden widget count alike as not visible. Qt still reports a
// window as visible when others cover it or it is minimised.
bool TFotoZuordnung::FotoFensterSichtbar() const {
    return FFenster && FFenster->FotoFenster() && FFenster->FotoFenster()->isVisible();
}

bool TFotoZuordnung::eventFilter(QObject* watched, QEvent* event) {
    if (FFenster && watched == FFenster->FotoFenster() && event->type() == QEvent::Hide) {
        // The tree forgets its hint, and the panel goes with the window.
        QToolTip::hideText();
        pnlFoto->hide();
        FForm.Tree().Model().AllNodesChanged();
    }
    // The hide event is only observed; the base result lets it go on to the window.
    return QObject::eventFilter(watched, event);
}

void TFotoZuordnung::FotosZuordnen() {
    if (!FFenster)
        return;
    // The detail view is asked to give way only while the form is active; if it refuses, the
    // window stays as it is.
    if (FForm.Active() && !DetailViewFreigeben(FForm))
        return;
    FFenster->FotoFenster()->show();
    FFenster->FotoFenster()->raise();
    FFenster->Aktualisieren();
    FForm.Tree().Model().AllNodesChanged();
}

// A year record is first swapped for its pupil, then pupil and teacher are tried in turn. artWort
// is written only on a hit, so with nullptr as the result the caller's string keeps its old value.
TPerson* TFotoZuordnung::PersonDesKnotens(const TObjectTreeNode* node, QString* artWort) {
    TtiObject* object = node ? node->Object() : nullptr;
    // The pupil comes through the Qt property "Schueler". If it is missing or empty the cast gives
    // nullptr, both tests below fail and the node counts as having no person.
    if (qobject_cast<TJahrgangsdaten*>(object))
        object = qobject_cast<TtiObject*>(object->property("Schueler").value<QObject*>());
    if (auto* schueler = qobject_cast<TSchueler*>(object)) {
        if (artWort)
            *artWort = QStringLiteral("Schüler");
        return schueler;
    }
    if (auto* lehrer = qobject_cast<TLehrer*>(object)) {
        if (artWort)
            *artWort = QStringLiteral("Lehrer");
        return lehrer;
    }
    return nullptr;
}

// The panel follows the window's visibility even over nodes without a person; it then shows its
// caption alone, because the picture is cleared whenever no photo was set.
void TFotoZuordnung::HinweisFuer(TObjectTreeNode* node) {
    pnlFoto->setVisible(FotoFensterSichtbar());
    if (!FotoFensterSichtbar())
        return;
    bool gezeigt = false;
    if (TPerson* person = PersonDesKnotens(node)) {
        ReadIfIncomplete(*person);
        if (const TBild* bild = person->Bild()) {
            pnlFoto->show();
            pnlFoto->raise();
            if (bild->HasData()) {
                const QImage image = bild->Image();
                // KeepAspectRatio fits the photo into 116*130 without distortion: one of 300*400
                // is limited by its height and becomes about 97*130.
                imgFoto->setPixmap(
                    QPixmap::fromImage(image).scaled(116, 130, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                imgFoto->show();
                gezeigt = true;
            } else {
                imgFoto->hide();
            }
        }
    }
    // Without this the photo of the person hovered over before would stay under the new node.
    if (!gezeigt)
        imgFoto->clear();
}

bool TFotoZuordnung::DragErlaubt(QObject* source, TObjectTreeNode* node) const {
    // The order of the tests matters: the first one guarantees that FFenster is set before it is
    // used. The test of source keeps a null source from matching a null viewer.
    return FotoFensterSichtbar() && source && source == FFenster->FotoBetrachter() && PersonDesKnotens(node);
}

void TFotoZuordnung::FotoAblegen(QObject* source, TObjectTreeNode* node) {
    QString art;
    TPerson* person = PersonDesKnotens(node, &art);
    if (!person || !FFenster || source != FFenster->FotoBetrachter())
        return;
    // State and file name are taken before anything is read or asked. The state must be the one
    // from before the photo was touched, and a selection that changes while the question is open
    // does not change which file is stored.
    const TPerObjectState zustand = person->ObjectState();
    const QString datei = FFenster->AusgewaehlteDatei();
    // A failure leaves the person as it left it: a photo that was not stored must not look stored.
    ReadIfIncomplete(*person);
    if (person->Bild() && person->Bild()->HasData() &&
        FForm.User().Ask(QString(),
                         QStringLiteral("Dem %1 \"%2\" ist schon ein Foto zugeordnet.\r\nSoll dieses ersetzt werden?")
                             .arg(art, person->Caption()),
                         TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                         TUserMessageKind::Confirmation) != TUserAnswer::Yes) {
        AenderungZuruecknehmen(*person, zustand);
        return;
    }
    AppData().LoadFoto(datei, *person, FForm.User(), FKomprimierung);
    person->Save();
    // Compared by OID, so another instance of the same record counts as well. The node's object is
    // compared, not the person: for a year record the view shows the record, whose OID differs
    // from the pupil's.
    if (IDetailView* view = FForm.DetailViewHost().DetailView())
        if (TtiObject* inhalt = view->GetContent(); inhalt && node->Object() && inhalt->OID() == node->Object()->OID())
            if (QWidget* frame = FForm.DetailViewHost().Frame())
                frame->update();
    AenderungZuruecknehmen(*person, zustand);
    FForm.Tree().Model().NodeChanged(const_cast<TObjectTreeNode*>(node));
}
