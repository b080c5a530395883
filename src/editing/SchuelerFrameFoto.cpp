// The pupil frame's photo box on page 0: the pupil's photo, its commands (from a file, delete, export, from the
// webcam), files dropped onto the box, and the coupling with the one shared webcam dialog.
#include "editing/SchuelerFrame.h"

#include "base/UserInteraction.h"
#include "editing/FotoAblage.h"
#include "editing/SchuelerFrameRegeln.h"
#include "editing/WebcamKopplung.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/ExportOrdner.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "shell/BildKomprimierungDialog.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <functional>
#include <utility>

namespace {

// One pointer serves all pupil frames in the program. It is not owned here and may be null, so
// FotoVonWebcam, WebcamKoppeln, WebcamLoesen and the menu update test it before use.
IWebcamKopplung* gWebcamKopplung = nullptr;

// The photo's extension is added by the export itself.
QString OhneBildEndung(const QString& pfad) {
    // The suffix is what follows the last dot, compared without regard to case. "Klasse.5a.JPG"
    // gives "jpg", so four characters go and "Klasse.5a" remains. "Klasse.5a" alone has the suffix
    // "5a", which is no photo extension, and keeps its full name.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == QLatin1String("jpg") || endung == QLatin1String("jpeg") || endung == QLatin1String("bmp"))
        return pfad.left(pfad.size() - endung.size() - 1);
    return pfad;
}

// A double click on the photo box: the box and the labels on it.
class TFotoDoppelklick : public QObject {
public:
    // The filter is a child of the box and is destroyed with it. Labels are found once, at
    // construction, so it must be created after the labels; one added later would not react.
    TFotoDoppelklick(QWidget& box, std::function<void()> doppelklick)
        : QObject(&box), FDoppelklick(std::move(doppelklick)) {
        box.installEventFilter(this);
        for (QWidget* kind : box.findChildren<QWidget*>())
            kind->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt passes an unhandled mouse event from a label up to its parent. Returning true
        // consumes it at the label, so the filter on the box does not run the command a second
        // time.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FDoppelklick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FDoppelklick;
};

} // namespace

// Ownership stays with the caller, who must pass nullptr before the object goes away. With nullptr
// the webcam command is disabled at the next opening of the menu.
void TSchuelerFrame::SetWebcamKopplung(IWebcamKopplung* kopplung) {
    gWebcamKopplung = kopplung;
}

IWebcamKopplung* TSchuelerFrame::WebcamKopplung() {
    return gWebcamKopplung;
}

// Builds the box, its menu and the two file choosers. The order matters in two places: the actions
// exist before they are connected individually, and the double-click filter comes after the labels
// it watches.
void TSchuelerFrame::BuildFoto(QWidget* parent) {
    pnlFoto = new QFrame(parent);
    pnlFoto->setObjectName("pnlFoto");
    pnlFoto->setFrameShape(QFrame::Box);
    pnlFoto->setFrameShadow(QFrame::Plain);
    pnlFoto->setFixedSize(120, 156);
    auto* layout = new QGridLayout(pnlFoto);
    layout->setContentsMargins(1, 1, 1, 1);
    lblKeinFoto = new QLabel(QStringLiteral("Foto wählen\n(300*400 Pixel)"), pnlFoto);
    lblKeinFoto->setObjectName("lblKeinFoto");
    lblKeinFoto->setAlignment(Qt::AlignCenter);
    lblKeinFoto->setWordWrap(true);
    imgFoto = new QLabel(pnlFoto);
    imgFoto->setObjectName("imgFoto");
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->hide();
    // Both labels share one grid cell. FotoAnzeigen shows one and hides the other, so they do not
    // overlap.
    layout->addWidget(lblKeinFoto, 0, 0);
    layout->addWidget(imgFoto, 0, 0);

    pmFoto = new QMenu(pnlFoto);
    pmFoto->setObjectName("pmFoto");
    struct TFotoBefehl {
        QAction** action;
        const char* name;
        const char* caption;
        void (TSchuelerFrame::*ausfuehren)();
    };
    // A null method marks a command that needs a file name first; those two are connected
    // separately below the loop.
    const TFotoBefehl befehle[] = {
        {&FotoWaehlenAction, "FotoWaehlenAction", "Foto auswählen...", nullptr},
        {&FotoLoeschenAction, "FotoLoeschenAction", "Foto löschen", &TSchuelerFrame::FotoLoeschen},
        {&FotoExportierenAction, "FotoExportierenAction", "Foto exportieren ...", nullptr},
        {&actFotoWebcam, "actFotoWebcam", "Foto von Webcam...", &TSchuelerFrame::FotoVonWebcam}};
    for (const TFotoBefehl& b : befehle) {
        *b.action = new QAction(QString::fromUtf8(b.caption), this);
        (*b.action)->setObjectName(QString::fromLatin1(b.name));
        (*b.action)->setProperty("Tag", 3);
        pmFoto->addAction(*b.action);
        if (b.ausfuehren)
            connect(*b.action, &QAction::triggered, this, b.ausfuehren);
    }
    // The pupil is checked before the dialog opens, so nobody chooses a file that could not be
    // assigned. An empty name means the dialog was cancelled.
    connect(FotoWaehlenAction, &QAction::triggered, this, [this] {
        if (!GetSchueler() || !FotoDateiWaehlen)
            return;
        const QString datei = FotoDateiWaehlen();
        if (datei.isEmpty())
            return;
        // A file that is no photo is refused with the formats a photo may have; the pupil stays as he was.
        try {
            FotoLaden(datei);
        } catch (const EInvalidGraphic& e) {
            // FotoLaden has already restored the previous photo when this message appears.
            // Exceptions of other types are not handled here and travel on.
            User().Error(QString(), e.Message());
        }
    });
    connect(FotoExportierenAction, &QAction::triggered, this, [this] {
        TSchueler* schueler = GetSchueler();
        if (!schueler || !FotoExportDateiWaehlen)
            return;
        // The suggested name is built from the pupil's data; the user may change it, including its
        // extension, which is cut off before the export.
        const QString pfad = FotoExportDateiWaehlen(
            SchuelerFotoDateiname(schueler->AkadTitel(), schueler->Namenszusatz(), schueler->Nachname(),
                                  schueler->Rufname(), schueler->Geburtsdatum(), schueler->Geschlecht()));
        if (!pfad.isEmpty())
            FotoExportieren(OhneBildEndung(pfad));
    });
    // aboutToShow is emitted before the menu appears, so the commands reflect the current pupil
    // and camera without being updated on each change.
    connect(pmFoto, &QMenu::aboutToShow, this, &TSchuelerFrame::FotoAktionenAktualisieren);
    pnlFoto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlFoto, &QWidget::customContextMenuRequested, this, &TSchuelerFrame::FotoMenueZeigen);

    // The choosers are held as functions, so the commands do not depend on a concrete dialog. They
    // are called when a command is triggered, which is why they may be set after the connections.
    FotoDateiWaehlen = [this] {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("opdFoto"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(TBildHelper::FotoDateiFilter());
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    FotoExportDateiWaehlen = [this](const QString& vorschlag) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("svdFoto"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(TBildHelper::FotoDateiFilter());
        dialog.selectFile(SpeicherVorschlag(vorschlag, QStringLiteral("Foto"), Options().FotoExportDir()));
        // The export asks itself before it overwrites the file with its extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };

    // Files dropped from the desktop.
    new TFotoAblage(*pnlFoto, [this](const QStringList& dateien) { FotoDateienAbgelegt(dateien); });
    // A double click on the box is "Foto auswählen...", under the command's right.
    new TFotoDoppelklick(*pnlFoto, [this] {
        // A double click can come without the menu having been opened, so the right is applied
        // here, right before the state is tested.
        SetzeRecht(*FotoWaehlenAction);
        if (FotoWaehlenAction->isEnabled() && FotoWaehlenAction->isVisible())
            FotoWaehlenAction->trigger();
    });
}

// The position arrives in the coordinates of the box, while the menu needs screen coordinates.
void TSchuelerFrame::FotoMenueZeigen(const QPoint& pos) {
    pmFoto->exec(pnlFoto->mapToGlobal(pos));
}

// A compression set from elsewhere takes precedence. Otherwise the frame's own dialog is created
// on first need and reused afterwards.
IBildKomprimierung& TSchuelerFrame::BildKomprimierung() {
    if (FBildKomprimierung)
        return *FBildKomprimierung;
    if (!FEigeneKomprimierung)
        FEigeneKomprimierung = std::make_unique<TBildKomprimierungDialog>(this);
    return *FEigeneKomprimierung;
}

// A null image stands for "no photo" and brings back the placeholder text.
void TSchuelerFrame::FotoAnzeigen(const QImage& bild) {
    if (bild.isNull()) {
        imgFoto->clear();
        imgFoto->hide();
        lblKeinFoto->show();
        return;
    }
    // The image is fitted without distortion. With a one-pixel frame the box leaves 118 x 154, so
    // a 300 x 400 photo becomes 115 x 154: the height is the limit, and 154 * 300 / 400 is cut to
    // 115.
    imgFoto->setPixmap(QPixmap::fromImage(bild.scaled(pnlFoto->contentsRect().size(), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation)));
    lblKeinFoto->hide();
    imgFoto->show();
}

void TSchuelerFrame::FotoZeigen() {
    TSchueler* schueler = GetSchueler();
    TBild* bild = schueler ? schueler->Bild() : nullptr;
    FotoAnzeigen(bild && bild->HasData() ? bild->Image() : QImage());
}

// Loads the file into the current pupil or leaves his photo as it was. Callers must expect
// exceptions: the chooser command and the drop handler each turn EInvalidGraphic into their own
// message.
void TSchuelerFrame::FotoLaden(const QString& datei) {
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    TBild* bild = schueler->Bild();
    // A file that cannot be loaded must not cost the pupil the photo it has.
    const TBild::TStand vorher = bild ? bild->Stand() : TBild::TStand{};
    // The callback may have drawn an image by the time loading fails. FotoZeigen therefore redraws
    // from the pupil's photo on both paths, and the plain rethrow keeps the exception's type for
    // the callers.
    try {
        AppData().LoadFoto(datei, *schueler, User(), &BildKomprimierung(),
                           [this](const QImage& image) { FotoAnzeigen(image); });
    } catch (...) {
        // Also a pupil without photo: the failed load must not leave him marked changed.
        if (bild)
            bild->Zuruecklegen(vorher);
        FotoZeigen();
        throw;
    }
    FotoZeigen();
}

// The display is emptied even without a pupil. Clear is called just for a photo with data, so an
// empty one is not touched.
void TSchuelerFrame::FotoLoeschen() {
    FotoAnzeigen(QImage());
    TSchueler* schueler = GetSchueler();
    if (TBild* bild = schueler ? schueler->Bild() : nullptr; bild && bild->HasData())
        bild->Clear();
}

void TSchuelerFrame::FotoExportieren(const QString& pfadOhneEndung) {
    if (TSchueler* schueler = GetSchueler())
        AppData().ExportFoto(pfadOhneEndung, *schueler, User());
}

// Two or more files are refused as a whole instead of taking the first, since it would be unclear
// which one was meant.
void TSchuelerFrame::FotoDateienAbgelegt(const QStringList& dateien) {
    if (!GetSchueler() || dateien.isEmpty())
        return;
    if (dateien.size() >= 2) {
        User().Inform(QString(), QStringLiteral("Es kann nur ein Bild eingefügt werden!\r\nSie haben %1 Dateien gewählt!")
                                     .arg(dateien.size()));
        return;
    }
    try {
        FotoLaden(dateien.first());
    } catch (const EInvalidGraphic&) {
        User().Inform(QString(), QStringLiteral("Dateityp wird nicht unterstützt!"));
    }
}

void TSchuelerFrame::FotoAktionenAktualisieren() {
    TSchueler* schueler = GetSchueler();
    const bool mitFoto = schueler && schueler->Bild() && schueler->Bild()->HasData();
    // Visibility and enabling are set from scratch first; SetzeRecht comes last so that the user's
    // right has the final word over the photo's presence.
    for (QAction* action : {FotoLoeschenAction, FotoExportierenAction}) {
        action->setVisible(true);
        action->setEnabled(mitFoto);
        SetzeRecht(*action);
    }
    // The webcam command stays visible; it needs the right and a camera.
    actFotoWebcam->setVisible(true);
    // The camera count is asked last, after the right and the coupling are established, so a null
    // coupling is not called.
    actFotoWebcam->setEnabled(RechtErlaubt(RechteProvider(), RechtTag(*actFotoWebcam)) && gWebcamKopplung &&
                              gWebcamKopplung->WebcamListeCount() > 0);
}

void TSchuelerFrame::FotoVonWebcam() {
    if (!GetSchueler() || !gWebcamKopplung)
        return;
    // Must be read before Zeigen, after which a newly created dialog could not be told from an
    // existing one. A dialog already there is just brought up and keeps its coupling.
    const bool neu = !gWebcamKopplung->DialogVorhanden();
    gWebcamKopplung->Zeigen();
    if (neu)
        WebcamKoppeln();
}

// The title is fixed at coupling time, so another pupil needs a new call. The callback instead
// looks up the pupil when a photo arrives. Without a pupil an empty callback is registered.
void TSchuelerFrame::WebcamKoppeln() {
    if (!gWebcamKopplung || !gWebcamKopplung->DialogVorhanden())
        return;
    TSchueler* schueler = GetSchueler();
    if (schueler)
        gWebcamKopplung->Koppeln(
            this, [this](const QString& datei) { WebcamFotoUebernehmen(datei); },
            QStringLiteral("Webcam [%1]").arg(schueler->Caption()));
    else
        gWebcamKopplung->Koppeln(this, {}, QStringLiteral("Webcam"));
}

// The pupil may have gone between coupling and taking the photo. Load errors pass through to the
// caller.
void TSchuelerFrame::WebcamFotoUebernehmen(const QString& datei) {
    if (GetSchueler())
        FotoLaden(datei);
}

// The registered callback refers to this frame, so the coupling must be released before the frame
// is destroyed.
void TSchuelerFrame::WebcamLoesen() {
    if (gWebcamKopplung)
        gWebcamKopplung->Loesen(this);
}
