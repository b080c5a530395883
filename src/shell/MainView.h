#pragma once
// IMainView: what a hosted frame relies on of the main window that shows it. The main window outlives its frames.
#include <QtCore/QString>

class IDetailView;
class TStringList;

class IMainView {
public:
    virtual ~IMainView() = default;

    // After the frame saved an object that was new: the host shows it in its navigation.
    virtual void NewContentStored(IDetailView* detailView) = 0;
    // After the frame saved an object that existed: the host updates caption, order and visibility of its node.
    virtual void ContentStored(IDetailView* detailView) = 0;
    virtual void SetClientCaption(const QString& value) = 0;
    virtual QString GetClientCaption() = 0;
    // Name=value page memory of the frames; lives as long as the host, never stored.
    virtual TStringList& GetActiveColumns() = 0;
    // The user switched automatic saving on and holds right 3.
    virtual bool GetAutoSave() = 0;
    // Asks the shown frame to settle its changes; true when it may be left.
    virtual bool CheckDetailViewModified() = 0;
    // The main window's Save command (with right 3 the shown frame's changes are saved). A host without that
    // command, as a frame's test double, does nothing.
    virtual void SpeichernAusfuehren() {}
};
