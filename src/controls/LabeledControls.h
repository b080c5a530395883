#pragma once
// The labelled controls: one member for each kind of base control, each carrying a caption label (TBoundLabel)
// that belongs to the control. The label is a QLabel beside the control (same parent), made and deleted by the
// control, with the control as its buddy (so its accelerator focuses the control; not for the display label). It
// is placed on the side LabelPosition names, LabelSpacing pixels away, whenever the control moves or resizes or
// the position or spacing change; it follows the control's enabled state, visibility and layout direction.
//
// A frame that puts a labelled control into a Qt layout leaves the label its room (a margin or spacer on the
// label's side), because the layout places only the control.
//
// TCustomLabeled<Base> adds the label to a base control; the published classes (TLabeledElEdit ...) are the ones
// the object-aware controls and the dialogs use.
#include "controls/CurrEdit.h"
#include "controls/DateEdit.h"
#include "controls/FloatEdit.h"
#include "controls/IntEdit.h"
#include "controls/SortedComboBox.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <functional>

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// The caption label of a labelled control. It sizes itself to its text and font; for the members whose label is
// placed again after such a resize (the combo box, the float and the integer edit) it tells its control.
class TBoundLabel : public QLabel {
    Q_OBJECT

public:
    explicit TBoundLabel(QWidget* parent = nullptr);

    // The caption; the label takes the size of the text.
    void setText(const QString& text);
    // Called after the label changed its size (not owned by the label).
    std::function<void()> OnResized;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The label and its placement on top of a base control.
template <class TBase> class TCustomLabeled : public TBase {
public:
    ~TCustomLabeled() override { delete FLabel.data(); }

    // nullptr once the label was destroyed before the control; every label operation does nothing then.
    TBoundLabel* EditLabel() const { return FLabel.data(); }
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    // Stored only while a label exists.
    void SetLabelPosition(TLabelPosition value) {
        if (!FLabel)
            return;
        FLabelPosition = value;
        PlaceLabel();
    }
    int LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(int value) {
        FLabelSpacing = value;
        SetLabelPosition(FLabelPosition);
    }

protected:
    // labelFocusesControl: the label's accelerator focuses the control; replaceAfterLabelResize: the label is
    // placed again when its caption or font change its size (otherwise it keeps its top-left point).
    explicit TCustomLabeled(QWidget* parent, bool labelFocusesControl = true, bool replaceAfterLabelResize = false)
        : TBase(parent) {
        SetupInternalLabel(labelFocusesControl, replaceAfterLabelResize);
    }

    bool event(QEvent* event) override {
        const bool result = TBase::event(event);
        if (!FLabel)
            return result;
        switch (event->type()) {
        case QEvent::ParentChange:
            FLabel->setParent(this->parentWidget());
            FLabel->setVisible(this->parentWidget() && !this->isHidden());
            PlaceLabel();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            PlaceLabel();
            break;
        case QEvent::EnabledChange:
            FLabel->setEnabled(this->isEnabled());
            break;
        case QEvent::LayoutDirectionChange:
            FLabel->setLayoutDirection(this->layoutDirection());
            break;
        case QEvent::ShowToParent:
            FLabel->setVisible(true);
            break;
        case QEvent::HideToParent:
            FLabel->setVisible(false);
            break;
        default:
            break;
        }
        return result;
    }

private:
    void SetupInternalLabel(bool labelFocusesControl, bool replaceAfterLabelResize) {
        if (FLabel)
            return;
        FLabel = new TBoundLabel(this->parentWidget());
        if (labelFocusesControl)
            FLabel->setBuddy(this);
        if (replaceAfterLabelResize)
            FLabel->OnResized = [this] { SetLabelPosition(FLabelPosition); };
        FLabel->setEnabled(this->isEnabled());
        if (this->parentWidget())
            FLabel->setVisible(true);
        SetLabelPosition(lpAbove);
    }

    void PlaceLabel() {
        if (!FLabel)
            return;
        const int left = this->x();
        const int top = this->y();
        const int width = this->width();
        const int height = this->height();
        const int labelWidth = FLabel->width();
        const int labelHeight = FLabel->height();
        switch (FLabelPosition) {
        case lpAbove:
            FLabel->move(left, top - labelHeight - FLabelSpacing);
            break;
        case lpBelow:
            FLabel->move(left, top + height + FLabelSpacing);
            break;
        case lpLeft:
            FLabel->move(left - labelWidth - FLabelSpacing, top + (height - labelHeight) / 2);
            break;
        case lpRight:
            FLabel->move(left + width + FLabelSpacing, top + (height - labelHeight) / 2);
            break;
        }
    }

    QPointer<TBoundLabel> FLabel;
    TLabelPosition FLabelPosition = lpAbove;
    int FLabelSpacing = 3;
};

using TCustomLabeledElEdit = TCustomLabeled<QLineEdit>;
using TCustomLabeledCombobox = TCustomLabeled<TSortedComboBox>;
using TCustomLabeledDateTimePicker1 = TCustomLabeled<TDateEdit>;
using TCustomLabeledMemo = TCustomLabeled<QPlainTextEdit>;
using TCustomLabeledFloatEdit = TCustomLabeled<TCustomFloatEdit>;
using TCustomLabeledIntEdit = TCustomLabeled<TCustomIntEdit>;
using TCustomLabeledCurrEdit = TCustomLabeled<TCustomCurrEdit>;
using TCustomLabeledLabel = TCustomLabeled<QLabel>;

class TLabeledElEdit : public TCustomLabeledElEdit {
    Q_OBJECT

public:
    explicit TLabeledElEdit(QWidget* parent = nullptr) : TCustomLabeledElEdit(parent) {}
};

// Sorted is off and the auto-completion on unless set otherwise.
class TLabeledCombobox : public TCustomLabeledCombobox {
    Q_OBJECT

public:
    explicit TLabeledCombobox(QWidget* parent = nullptr) : TCustomLabeledCombobox(parent, true, true) {
        SetAutoCompletion(true);
    }
};

class TLabeledDateTimePicker1 : public TCustomLabeledDateTimePicker1 {
    Q_OBJECT

public:
    explicit TLabeledDateTimePicker1(QWidget* parent = nullptr) : TCustomLabeledDateTimePicker1(parent) {}
};

class TLabeledMemo : public TCustomLabeledMemo {
    Q_OBJECT

public:
    // Tab moves on to the next control, as everywhere in the frames; a remark holds no tab characters.
    explicit TLabeledMemo(QWidget* parent = nullptr) : TCustomLabeledMemo(parent) { setTabChangesFocus(true); }
};

class TLabeledFloatEdit : public TCustomLabeledFloatEdit {
    Q_OBJECT

public:
    explicit TLabeledFloatEdit(QWidget* parent = nullptr) : TCustomLabeledFloatEdit(parent, true, true) {}
};

class TLabeledIntEdit : public TCustomLabeledIntEdit {
    Q_OBJECT

public:
    explicit TLabeledIntEdit(QWidget* parent = nullptr) : TCustomLabeledIntEdit(parent, true, true) {}
};

class TLabeledCurrEdit : public TCustomLabeledCurrEdit {
    Q_OBJECT

public:
    explicit TLabeledCurrEdit(QWidget* parent = nullptr) : TCustomLabeledCurrEdit(parent) {}
};

// A display label with a caption label; the caption does not take the focus.
class TLabeledLabel : public TCustomLabeledLabel {
    Q_OBJECT

public:
    explicit TLabeledLabel(QWidget* parent = nullptr) : TCustomLabeledLabel(parent, false) {}
};
