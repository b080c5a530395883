#pragma once
// TMessageBoxUserInteraction: IUserInteraction with message boxes and input dialogs, for the main program. Button
// texts are German whatever translations are installed; an empty caption shows the program's title.
#include "base/UserInteraction.h"

class QWidget;

class TMessageBoxUserInteraction : public IUserInteraction {
public:
    // `parent` (may be null) is the window the boxes belong to.
    explicit TMessageBoxUserInteraction(QWidget* parent = nullptr) : FParent(parent) {}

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
