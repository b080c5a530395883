/*
 * Runs the places frame as a modal dialog, either as catalogue editor or as picker. Both static
 * entry points build the form on the stack, hand the list to the frame, run exec and then settle
 * the changes with InhaltAbschliessen. A choice travels as the result code mrUebernehmen, set by
 * the button or by a double click caught in the event filter. The picker notes the selected place
 * before settling and checks it again afterwards.
 */
#include "editing/OrteEditForm.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/OrtEditFrame.h"
#include "model/Ort.h"
#include "model/OrteListe.h"

#include <QtCore/QEvent>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

TOrteEditForm::TOrteEditForm(IUserInteraction* user, QWidget* parent, bool auswahl)
    : TKatalogEditForm(user, parent), FFrame(new TOrtEditFrame(user, this)), FAuswahl(auswahl) {
    setObjectName(QStringLiteral("OrteEditForm"));
    setWindowTitle(QStringLiteral("Orte bearbeiten"));
    SetFrame(FFrame);
    btnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnUebernehmen->setObjectName(QStringLiteral("btnUebernehmen"));
    btnUebernehmen->setAutoDefault(false);
    btnUebernehmen->setVisible(FAuswahl);
    // Beside "Schließen" in the button row the frame's dialog built.
    for (int i = 0; layout() && i < layout()->count(); ++i)
        if (auto* reihe = qobject_cast<QBoxLayout*>(layout()->itemAt(i)->layout());
            reihe && reihe->indexOf(btnClose) >= 0) {
            reihe->insertWidget(reihe->indexOf(btnClose), btnUebernehmen);
            break;
        }
    setTabOrder(btnZuruecksetzen, btnUebernehmen);
    setTabOrder(btnUebernehmen, btnClose);
    connect(btnUebernehmen, &QPushButton::clicked, this, &TOrteEditForm::Uebernehmen);
    resize(442, 343);
    setMinimumSize(400, 300);
    // An item view receives its mouse events on the viewport, so a filter on the tree itself would
    // miss the double click.
    if (QWidget* viewport = FFrame->Tree().viewport())
        viewport->installEventFilter(this);
    connect(FFrame->Tree().selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TOrteEditForm::AktualisiereUebernehmen);
    AktualisiereUebernehmen();
}

void TOrteEditForm::AktualisiereUebernehmen() {
    btnUebernehmen->setEnabled(FFrame->AusgewaehlterOrt() != nullptr);
}

void TOrteEditForm::Uebernehmen() {
    // Editing ends before the selection is read, so the test below sees the state that remains
    // after it.
    FFrame->EditEnde();
    if (FAuswahl && FFrame->AusgewaehlterOrt())
        done(mrUebernehmen);
}

bool TOrteEditForm::eventFilter(QObject* watched, QEvent* event) {
    // In the picker a double click on a place chooses it, instead of opening its cell.
    if (FAuswahl && event->type() == QEvent::MouseButtonDblClick && watched == FFrame->Tree().viewport()) {
        auto* maus = static_cast<QMouseEvent*>(event);
        const QModelIndex index = FFrame->Tree().indexAt(maus->position().toPoint());
        // A double click beside the rows gives an invalid index and goes on to the base class, as
        // does one with another button.
        if (maus->button() == Qt::LeftButton && index.isValid() && FFrame->AusgewaehlterOrt()) {
            Uebernehmen();
            return true;
        }
    }
    return TKatalogEditForm::eventFilter(watched, event);
}

void TOrteEditForm::Anzeigen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TOrteEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetOrteListe(AValue);
    form.exec();
    form.InhaltAbschliessen();
}

TOrt* TOrteEditForm::Auswaehlen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TOrteEditForm form(user, nullptr, true);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetOrteListe(AValue);
    const int result = form.exec();
    // The QPointer turns null if settling deletes the place, so the state check below never
    // touches a dead object.
    QPointer<TOrt> kandidat = result == mrUebernehmen ? form.FFrame->AusgewaehlterOrt() : nullptr;
    // The closing question runs now; what it discards or fails to save is no result.
    form.InhaltAbschliessen();
    if (!kandidat || kandidat->ObjectState() != posClean)
        return nullptr;
    return kandidat.data();
}
