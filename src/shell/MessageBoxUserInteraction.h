#pragma once
// TMessageBoxUserInteraction: IUserInteraction with message boxes and input dialogs, for the main program. Button
// texts are German whatever translations are installed; an empty caption shows the program's title. The boxes
// belong to the modal dialog that runs when they open (see DialogOwner), else to the given window.
#include "base/UserInteraction.h"

#include <QtCore/QString>

class QWidget;

class TMessageBoxUserInteraction : public IUserInteraction {
public:
    // `parent` (may be null) is the window the boxes belong to.
    explicit TMessageBoxUserInteraction(QWidget* parent = nullptr) : FParent(parent) {}

    // The program's title for boxes without a caption (the main window's caption); the application name until set.
    // Not Qt's application display name, which the platform would append to every window title.
    static void SetApplicationTitle(const QString& title);
    static const QString& ApplicationTitle();

    void Inform(const QString& caption, const QString& text) override;
    void Warn(const QString& caption, const QString& text) override;
    void Error(const QString& caption, const QString& text) override;
    int PickItem(const QString& caption, const QString& prompt, const QStringList& items, int preselected) override;
    bool AskText(const QString& caption, const QString& prompt, QString& value) override;

protected:
    TUserAnswer DoAsk(const QString& caption, const QString& text, TUserButtons buttons, TUserAnswer defaultButton,
                      TUserMessageKind kind) override;

private:
    QWidget* FParent;
};
