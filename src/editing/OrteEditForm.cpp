#include "editing/OrteEditForm.h"

#include "editing/OrtEditFrame.h"
#include "model/OrteListe.h"

#include <QtCore/QEvent>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

TOrteEditForm::TOrteEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TOrtEditFrame(user, this)) {
    setObjectName(QStringLiteral("OrteEditForm"));
    setWindowTitle(QStringLiteral("Orte bearbeiten"));
    SetFrame(FFrame);
    resize(442, 343);
    setMinimumSize(400, 300);
    FFrame->Ansicht().installEventFilter(this);
    if (QWidget* viewport = FFrame->Tree().viewport())
        viewport->installEventFilter(this);
    connect(FFrame->Tree().selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Any change after the list's own first selection is the user's.
        if (!FErsterFokus)
            FSelbstGewaehlt = nullptr;
    });
}

bool TOrteEditForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == &FFrame->Ansicht() && FErsterFokus) {
            const bool schonGewaehlt = FFrame->AusgewaehlterOrt() != nullptr;
            // The list selects its first place once the focus arrived.
            QTimer::singleShot(0, this, [this, schonGewaehlt] {
                FSelbstGewaehlt = schonGewaehlt ? nullptr : FFrame->AusgewaehlterOrt();
                FErsterFokus = false;
            });
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        FSelbstGewaehlt = nullptr;
        break;
    default:
        break;
    }
    return TKatalogEditForm::eventFilter(watched, event);
}

bool TOrteEditForm::OrtGewaehlt() const {
    TOrt* ort = FFrame->AusgewaehlterOrt();
    return ort && ort != FSelbstGewaehlt;
}

TOrt* TOrteEditForm::Anzeigen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TOrteEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetOrteListe(AValue);
    const int result = form.exec();
    QPointer<TOrt> kandidat = result == mrOk && form.OrtGewaehlt() ? form.FFrame->AusgewaehlterOrt() : nullptr;
    // The closing question runs now; what it discards or fails to save is no result.
    form.InhaltAbschliessen();
    if (!kandidat || kandidat->ObjectState() != posClean)
        return nullptr;
    return kandidat.data();
}
