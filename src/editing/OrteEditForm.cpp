#include "editing/OrteEditForm.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/OrtEditFrame.h"
#include "model/OrteListe.h"

#include <QtCore/QEvent>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>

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
        // The list's own first selection (it selects its first place when it takes the focus) is no choice; every
        // later change is.
        FSelbstGewaehlt = FErsteAuswahl ? FFrame->AusgewaehlterOrt() : nullptr;
        FErsteAuswahl = false;
    });
}

bool TOrteEditForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        // The user's own click or key: what is selected now is chosen.
        FSelbstGewaehlt = nullptr;
        FErsteAuswahl = false;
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
