/*
 * Keeps a single status window that ShowDBStatus creates on demand and HideDBStatus destroys. Both
 * reach it through the guarded pointer in Open, and later calls only change the text.
 */
#include "shell/DBStatusForm.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// QPointer becomes null when the form is deleted, also by its parent, so the next ShowDBStatus
// creates a new one instead of using a dead pointer.
QPointer<TDBStatusForm>& Open() {
    static QPointer<TDBStatusForm> form;
    return form;
}

// Returns nullptr while no main window is visible; the status form then has no parent and is not
// centred.
QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QMainWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

TDBStatusForm::TDBStatusForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("DBStatusForm");
    setWindowTitle(QStringLiteral("Verko-Datenbank"));
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* icon = new QLabel(panel);
    icon->setObjectName("imgIcon");
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    FStatus = new QLabel(panel);
    FStatus->setObjectName("lblStatus");
    auto* row = new QHBoxLayout(panel);
    row->addWidget(icon);
    row->addWidget(FStatus, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    setMinimumWidth(320);
}

QString TDBStatusForm::Status() const {
    return FStatus->text();
}

TDBStatusForm* TDBStatusForm::Current() {
    return Open().data();
}

void TDBStatusForm::ShowDBStatus(const QString& text) {
    if (!Open()) {
        QWidget* owner = MainWindow();
        Open() = new TDBStatusForm(owner);
    }
    TDBStatusForm* form = Open();
    form->FStatus->setText(text);
    // Resized to the new text before centring, because the position depends on the form's own
    // size.
    form->adjustSize();
    if (QWidget* owner = form->parentWidget())
        form->move(owner->geometry().center() - form->rect().center());
    form->show();
    // Paints now, since the caller may block before returning to the event loop. User input is
    // excluded so that no click starts another action meanwhile.
    form->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDBStatusForm::HideDBStatus() {
    if (TDBStatusForm* form = Open()) {
        form->close();
        delete form;
    }
}
