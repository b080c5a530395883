#pragma once
// The in-place editor links of the object-aware list trees. A frame's editor-creation callback creates, for the
// cell's column, one link with the row's element and the name of one of its published properties; the tree drives
// it (PrepareEdit, SetBounds, BeginEdit, then EndEdit or CancelEdit) and the link writes the edited value into the
// element by name when the edit ends. A link is shared: the tree holds it while the edit runs, and its editor
// control holds it (FRefLink) until the edit is over.
//
// Keys in an editor (EditKeyDown, an event filter that sees them before focus navigation does): Escape cancels,
// Enter ends, Tab and Shift+Tab end and open the next or previous cell the editing permission allows, or leave the
// tree at its ends. Each edit ends once: committed (EndEdit) or cancelled (CancelEdit). A value the link refuses
// raises from EndEdit and the editor stays open with its text selected.
#include "controls/DateEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "model/InEditing.h"
#include "model/ModelTypes.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <memory>
#include <utility>
#include <vector>

class TIOEditLink;
class TtiObjectList;

// Implemented by the five editor controls.
class IEditCtrl {
public:
    virtual ~IEditCtrl() = default;
    virtual void SetEditLink(TIOEditLink* link) = 0;
    virtual void SetEditRefLink(std::shared_ptr<TIOEditLink> link) = 0;
};

// The plain and the counted reference of an editor to its link.
class TEditCtrlLinks : public IEditCtrl {
public:
    void SetEditLink(TIOEditLink* link) override { FLink = link; }
    void SetEditRefLink(std::shared_ptr<TIOEditLink> link) override { FRefLink = std::move(link); }
    TIOEditLink* Link() const { return FLink; }

private:
    TIOEditLink* FLink = nullptr;
    std::shared_ptr<TIOEditLink> FRefLink;
};

class TMyEdit : public QLineEdit, public TEditCtrlLinks {
    Q_OBJECT

public:
    explicit TMyEdit(QWidget* parent = nullptr);
};

// The spin edit of the marks: MinValue and MaxValue bound the arrow steps only, so that a typed value outside them
// reaches the link, which refuses it with its text.
class TMySpinEdit : public QSpinBox, public TEditCtrlLinks {
    Q_OBJECT

public:
    explicit TMySpinEdit(QWidget* parent = nullptr);
    int MinValue() const { return FMinValue; }
    int MaxValue() const { return FMaxValue; }
    void SetMinValue(int value) { FMinValue = value; }
    void SetMaxValue(int value) { FMaxValue = value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    void SelectAll() { selectAll(); }
    void stepBy(int steps) override;

private:
    int FMinValue = 0;
    int FMaxValue = 100;
    bool FModified = false;
};

// Editable, completing the typed text inline from the items.
class TMyComboBox : public QComboBox, public TEditCtrlLinks {
    Q_OBJECT

public:
    explicit TMyComboBox(QWidget* parent = nullptr);
    // The width of the drop-down list (at least the box's).
    void SetDropDownWidth(int width);
};

class TMyComboListBox : public TMyComboBox {
    Q_OBJECT

public:
    explicit TMyComboListBox(QWidget* parent = nullptr);
};

// The date of a cell, typed as into the frames' date fields ("dd.mm.yyyy", "1.8.27", "010827"); the empty text is
// no date. Leaving it with a bad text raises nothing here: the link refuses the text when the edit ends.
class TMyDateTime : public TDateEdit, public TEditCtrlLinks {
    Q_OBJECT

public:
    explicit TMyDateTime(QWidget* parent = nullptr);
    bool Unassigned() const;
    void SetUnassigned();
};

class TIOEditLink : public QObject, public IVTEditLink, public std::enable_shared_from_this<TIOEditLink> {
    Q_OBJECT

public:
    TIOEditLink(TtiObject* AObject, const QString& AFieldName);
    ~TIOEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;
    QRect GetBounds() const override;
    void ProcessMessage(QEvent* message) override;
    void SetBounds(const QRect& rect) override;
    QWidget* GetEditor() const override { return FEdit.data(); }

    // The editor's keys; true when the key was taken.
    bool EditKeyDown(int key, Qt::KeyboardModifiers shift);
    // The editor lost the focus to another widget (the object-combo and mark links attach it).
    void MyExit();

    TtiObject* Object() const { return FObject.data(); }
    const QString& FieldName() const { return FFieldName; }
    TObjectAwareVirtualStringTree* Tree() const { return FTree; }
    bool Stopping() const { return FStopping; }

protected:
    enum class TEditorKind { Edit, SpinEdit, ComboBox, ComboListBox, DateTime };
    virtual TEditorKind GetEditorClass() const = 0;
    virtual bool DoEndEdit() = 0;
    virtual bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) = 0;
    // Run by CancelEdit before the editor goes (the sequence and mark links restore their values).
    virtual void DoCancelEdit() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The editor's exit calls MyExit from now on.
    void AttachExit() { FExitAttached = true; }
    void DetachExit() { FExitAttached = false; }
    // Hides the editor and clears its two references to this link.
    void ReleaseEditor();
    // The common frame of the text links: once, converting and writing when the editor was modified.
    bool EndTextEdit(const std::function<void()>& write);
    bool EditorModified() const;
    QString EditorText() const;
    void SelectEditorText();
    void RepaintNode();

    QPointer<QWidget> FEdit;
    TObjectAwareVirtualStringTree* FTree = nullptr;
    PVirtualNode FNode = nullptr;
    int FColumn = -1;
    bool FStopping = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    QRect FTextBounds;
    int FMinWidth = 0;
    int FMaxRight = 10000;
    QPointer<TtiObject> FObject;
    QString FFieldName;

private:
    // Tab forwards or backwards: the next cell the permission allows, or nothing (null node).
    std::pair<PVirtualNode, int> FindCell(bool forwards);
    // The widget is the editor or belongs to it (its drop-down list included).
    bool ImEditor(const QWidget* widget) const;
    void LeaveTree(bool forwards);
    bool FExitAttached = false;
};

class TStringEditLink : public TIOEditLink {
    Q_OBJECT

public:
    using TIOEditLink::TIOEditLink;

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::Edit; }
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;
    // The typed text into the property by its kind (integer, floating point with ",", string).
    void WriteByKind(const QString& text);
};

class TStringAsZahlEditLink : public TStringEditLink {
    Q_OBJECT

public:
    // "\n\rEingabe-Editor nur für Strings definiert." unless the property is a string.
    TStringAsZahlEditLink(TtiObject* AObject, const QString& AFieldName);

protected:
    bool DoEndEdit() override;
    // Tests and writes the typed text; nothing in this class.
    virtual void CheckAndSetValue(const QString& text);
};

class TStringAsFloatEditLink : public TStringAsZahlEditLink {
    Q_OBJECT

public:
    using TStringAsZahlEditLink::TStringAsZahlEditLink;

protected:
    void CheckAndSetValue(const QString& text) override;
};

class TStringAsIntegerEditLink : public TStringAsZahlEditLink {
    Q_OBJECT

public:
    using TStringAsZahlEditLink::TStringAsZahlEditLink;

protected:
    void CheckAndSetValue(const QString& text) override;
};

class TStringAsFachfolgeEditLink : public TStringEditLink {
    Q_OBJECT

public:
    TStringAsFachfolgeEditLink(TtiObject* AObject, const QString& AFieldName, int lAlteFachfolge, int lMax);

protected:
    bool DoEndEdit() override;
    void DoCancelEdit() override;

private:
    int FAlteFachfolge;
    int FMax;
};

// The items of the list by the text of their property AQueryFieldName (an empty name: their Caption).
class TQueryComboEditLink : public TIOEditLink {
    Q_OBJECT

public:
    TQueryComboEditLink(TtiObjectList* AObjectList, const QString& AQueryFieldName, TtiObject* AObject,
                        const QString& AFieldName, bool cAddNull);

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::ComboBox; }
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;
    // For a subclass that picks the item itself on a key: that pick is the user's choice as well.
    void AlsGewaehltMerken() { FGewaehlt = true; }

private:
    QPointer<TtiObjectList> FObjectList;
    QString FQueryFieldName;
    bool FAddNull;
    // Without a current object the first item is shown selected; that is no choice of the user's, so an edit that
    // only passes through the cell (Tab) writes nothing. -1 when the current object is shown.
    int FErsatzIndex = -1;
    bool FGewaehlt = false;
};

class TQueryComboListEditLink : public TQueryComboEditLink {
    Q_OBJECT

public:
    using TQueryComboEditLink::TQueryComboEditLink;

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::ComboListBox; }
};

// The items of an index combo: texts with their integer codes.
using TIndexComboItems = std::vector<std::pair<QString, int>>;

class TIndexComboEditLink : public TIOEditLink {
    Q_OBJECT

public:
    TIndexComboEditLink(const TIndexComboItems& AItems, TtiObject* AObject, const QString& AFieldName, bool bSorted);

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::ComboBox; }
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;

private:
    TIndexComboItems FItems;
    bool FSorted;
};

class TBoolComboEditLink : public TIOEditLink {
    Q_OBJECT

public:
    TBoolComboEditLink(const QString& sTrue, const QString& sFalse, TtiObject* AObject, const QString& AFieldName,
                       bool StrSave);

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::ComboBox; }
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;

private:
    // The property's state as an item index: -1 (empty string), 0 (true), 1 (false or another text).
    int CurrentState() const;
    QString FTrue;
    QString FFalse;
    bool FStrSave;
};

class TDateTimeComboEditLink : public TIOEditLink {
    Q_OBJECT

public:
    using TIOEditLink::TIOEditLink;

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::DateTime; }
    // A typed text that is no date raises "<row>, <column>: Ungültiges Datum: "<text>"" and the property keeps
    // its value.
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;

private:
    QString Ort() const;
};

class TNoteEditLink : public TIOEditLink {
    Q_OBJECT

public:
    // Sets InEditing, and remembers the mark (-1 when it cannot be read).
    TNoteEditLink(TtiObject* AObject, const QString& AFieldName, int cNoteVon, int cNoteBis,
                  const QString& AFieldNameForBewertungsArt, TBewertungsArt cBewertungsArtOld, TInEditing* InEditing);
    ~TNoteEditLink() override;

protected:
    TEditorKind GetEditorClass() const override { return TEditorKind::SpinEdit; }
    bool DoEndEdit() override;
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override;
    // RestoreOldValues: the kind of assessment and the mark from before the edit.
    void DoCancelEdit() override;

private:
    int FNoteVon;
    int FNoteBis;
    QString FFieldNameForBewertungsArt;
    TBewertungsArt FBewertungsArtOld;
    TInEditing* FInEditing;
    qint64 FOldNote = -1;
};
