// The pupil frame's attributes on page 2 ("Eigenschaften &3"): one generated control per attribute value of the
// shown pupil in the scroll box `sb`, laid out in flowing lines, each change written back into the value as text.
#include "editing/SchuelerFrame.h"

#include "base/Currency.h"
#include "base/Format.h"
#include "base/TextCase.h"
#include "controls/CurrEdit.h"
#include "controls/IntEdit.h"
#include "editing/SchuelerFrameRegeln.h"
#include "model/AttributTyp.h"
#include "model/AttributWerteListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// The scroll box's content: every resize arranges the controls again.
class TAttributFlaeche : public QWidget {
public:
    TAttributFlaeche(QWidget* parent, std::function<void()> anordnen) : QWidget(parent), FAnordnen(std::move(anordnen)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (FAnordnen)
            FAnordnen();
    }

private:
    std::function<void()> FAnordnen;
};

QString AttributName(const TAttributTyp& typ) {
    return QStringLiteral("Attrib%1").arg(typ.OID().AsString());
}

QString AttributLabelName(const TAttributTyp& typ) {
    return QStringLiteral("AttribLabel%1").arg(typ.OID().AsString());
}

struct TAttributEintrag {
    int Position;
    TAttributWert* Wert;
    TAttributTyp* Typ;
};

// The pupil's values with a known attribute: the yes/no ones, then the others, each group ordered by the
// designation (or by the designation without "#"), ignoring case.
QList<TAttributEintrag> AttributEintraege(const TAttributWerteListe& liste, bool ohneRaute) {
    QList<TAttributEintrag> eintraege;
    for (int i = 0; i < liste.Count(); ++i)
        if (TAttributTyp* typ = liste.Items(i)->Typ())
            eintraege.append({i, liste.Items(i), typ});
    const auto schluessel = [ohneRaute](const TAttributEintrag& e) {
        return ohneRaute ? AttributOhneRaute(e.Typ->Bezeichnung()) : e.Typ->Bezeichnung();
    };
    std::stable_sort(eintraege.begin(), eintraege.end(), [&](const TAttributEintrag& a, const TAttributEintrag& b) {
        const bool jaA = a.Typ->Typ() == attBoolean;
        const bool jaB = b.Typ->Typ() == attBoolean;
        if (jaA != jaB)
            return jaA;
        return AnsiCompareText(schluessel(a), schluessel(b)) < 0;
    });
    return eintraege;
}

// The class a control of the attribute's kind has.
bool AttributControlPasst(const QWidget& control, TAttributTypTyp typ) {
    switch (typ) {
    case attBoolean:
        return qobject_cast<const QCheckBox*>(&control);
    case attInteger:
        return qobject_cast<const TCustomIntEdit*>(&control);
    case attFloat:
        return qobject_cast<const TCustomCurrEdit*>(&control);
    case attString:
        return qobject_cast<const QLineEdit*>(&control) && !qobject_cast<const TCustomNumberEdit*>(&control);
    }
    return false;
}

// A control that no longer belongs to a value of the shown pupil: its Tag would point into the new pupil's list.
void AttributControlEntfernen(QWidget* control, QObject* frame) {
    control->disconnect(frame);
    control->setProperty("Tag", -1);
    control->setObjectName(QString());
    control->hide();
    control->deleteLater();
}

} // namespace

void TSchuelerFrame::BuildAttribute(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    sb = new QScrollArea(page);
    sb->setObjectName("sb");
    sb->setFrameShape(QFrame::NoFrame);
    sb->setWidgetResizable(true);
    FAttributFlaeche = new TAttributFlaeche(sb, [this] { AttributeAnordnen(); });
    FAttributFlaeche->setObjectName("sbInhalt");
    sb->setWidget(FAttributFlaeche);
    layout->addWidget(sb);
    connect(pcSchueler, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 2)
            AttributeAnordnen();
    });
}

void TSchuelerFrame::GeneriereAttribute() {
    TSchueler* schueler = GetSchueler();
    TAttributWerteListe* liste = schueler ? schueler->Attribute() : nullptr;
    if (liste)
        ReadIfIncomplete(*liste);
    const QList<TAttributEintrag> eintraege = liste ? AttributEintraege(*liste, false) : QList<TAttributEintrag>();

    // The controls of attributes the pupil has no value for go, with their labels.
    QStringList gueltig;
    for (const TAttributEintrag& e : eintraege)
        gueltig << AttributName(*e.Typ) << AttributLabelName(*e.Typ);
    for (QWidget* child : FAttributFlaeche->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith(QLatin1String("Attrib")) && !gueltig.contains(child->objectName()))
            AttributControlEntfernen(child, this);

    const auto labelFuer = [this](const TAttributTyp& typ, int tag, const QString& text) {
        auto* label = FAttributFlaeche->findChild<QLabel*>(AttributLabelName(typ), Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new QLabel(FAttributFlaeche);
            label->setObjectName(AttributLabelName(typ));
            label->show();
        }
        label->setProperty("Tag", tag);
        label->setText(text);
        label->adjustSize();
        return label;
    };
    for (const TAttributEintrag& e : eintraege) {
        const TAttributTypTyp typ = e.Typ->Typ();
        const QString bezeichnung = e.Typ->Bezeichnung();
        QWidget* control = FAttributFlaeche->findChild<QWidget*>(AttributName(*e.Typ), Qt::FindDirectChildrenOnly);
        // A kind changed in the catalogue needs another control.
        if (control && !AttributControlPasst(*control, typ)) {
            AttributControlEntfernen(control, this);
            control = nullptr;
        }
        const bool neu = !control;
        switch (typ) {
        case attString: {
            auto* edit = static_cast<QLineEdit*>(control);
            if (neu) {
                edit = new QLineEdit(FAttributFlaeche);
                edit->setFixedWidth(300);
                edit->setMaxLength(64);
                connect(edit, &QLineEdit::textEdited, this, [this, edit] { AttributEditExit(edit); });
                connect(edit, &QLineEdit::editingFinished, this, [this, edit] { AttributEditExit(edit); });
                control = edit;
            }
            edit->setText(e.Wert->Wert());
            edit->setModified(false);
            labelFuer(*e.Typ, e.Position, bezeichnung)->setBuddy(edit);
            break;
        }
        case attBoolean: {
            auto* box = static_cast<QCheckBox*>(control);
            if (neu) {
                box = new QCheckBox(FAttributFlaeche);
                connect(box, &QCheckBox::clicked, this, [this, box] { AttributEditExit(box); });
                control = box;
            }
            box->setText(AttributOhneRaute(bezeichnung));
            // CheckBoxBreiteAnpassen: the caption's width plus 12 plus the check mark.
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(box->text()) + 12 +
                               box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box));
            box->setFixedHeight(box->sizeHint().height());
            box->setChecked(AttributWertWahr(e.Wert->Wert()));
            break;
        }
        case attInteger: {
            auto* edit = static_cast<TCustomIntEdit*>(control);
            if (neu) {
                edit = new TCustomIntEdit(FAttributFlaeche);
                edit->setFixedWidth(64);
                connect(edit, &TCustomNumberEdit::OnExit, this, [this, edit] { AttributEditExit(edit); });
                connect(edit, &QLineEdit::returnPressed, this, [this, edit] { AttributEditExit(edit); });
                control = edit;
            }
            edit->SetValue(AttributWertGanzzahl(e.Wert->Wert()));
            edit->setModified(false);
            labelFuer(*e.Typ, e.Position, AttributOhneRaute(bezeichnung))->setBuddy(edit);
            break;
        }
        case attFloat: {
            auto* edit = static_cast<TCustomCurrEdit*>(control);
            if (neu) {
                edit = new TCustomCurrEdit(FAttributFlaeche);
                edit->setFixedWidth(64);
                edit->SetPrecision(2);
                connect(edit, &TCustomNumberEdit::OnExit, this, [this, edit] { AttributEditExit(edit); });
                connect(edit, &QLineEdit::returnPressed, this, [this, edit] { AttributEditExit(edit); });
                control = edit;
            }
            edit->SetValue(Currency::FromDouble(AttributWertDezimal(e.Wert->Wert())));
            edit->setModified(false);
            labelFuer(*e.Typ, e.Position, AttributOhneRaute(bezeichnung))->setBuddy(edit);
            break;
        }
        }
        if (neu) {
            control->setObjectName(AttributName(*e.Typ));
            control->show();
        }
        control->setProperty("Tag", e.Position);
        // A text field breaks no line: its "#" stays in its label.
        control->setProperty("HelpContext", typ == attString ? 0 : AttributRautePosition(bezeichnung));
    }
    AttributeAnordnen();
}

void TSchuelerFrame::AttributeAnordnen() {
    TSchueler* schueler = GetSchueler();
    TAttributWerteListe* liste = schueler ? schueler->Attribute() : nullptr;
    if (!liste)
        return;
    ReadIfIncomplete(*liste);
    if (liste->Count() == 0)
        return;
    const QList<TAttributEintrag> eintraege = AttributEintraege(*liste, true);
    QList<TAttributPlatz> plaetze;
    QList<int> labelHoehen;
    QList<QWidget*> controls;
    QList<QLabel*> labels;
    for (const TAttributEintrag& e : eintraege) {
        QWidget* control = FAttributFlaeche->findChild<QWidget*>(AttributName(*e.Typ), Qt::FindDirectChildrenOnly);
        QLabel* label = FAttributFlaeche->findChild<QLabel*>(AttributLabelName(*e.Typ), Qt::FindDirectChildrenOnly);
        TAttributPlatz platz;
        platz.JaNein = e.Typ->Typ() == attBoolean;
        platz.Vorhanden = control != nullptr;
        if (control) {
            // Every attribute control has a fixed width.
            platz.Breite = control->width();
            platz.Hoehe = control->sizeHint().height();
            platz.Raute = control->property("HelpContext").toInt() > 0;
        }
        platz.LabelBreite = label && !platz.JaNein ? label->sizeHint().width() : 0;
        plaetze.append(platz);
        labelHoehen.append(label ? label->sizeHint().height() : 0);
        controls.append(control);
        labels.append(platz.JaNein ? nullptr : label);
    }
    const QList<TAttributPosition> positionen =
        ::AttributeAnordnen(plaetze, sb->viewport()->width(), labelHoehen);
    int unten = 0;
    QWidget* vorher = nullptr;
    FErstesAttribut = nullptr;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        if (!control)
            continue;
        control->setGeometry(QRect(positionen[i].Control, QSize(plaetze[i].Breite, plaetze[i].Hoehe)));
        if (QLabel* label = labels[i])
            label->setGeometry(QRect(positionen[i].Label, label->sizeHint()));
        unten = std::max(unten, control->geometry().bottom());
        // The tab order follows the lines.
        if (vorher)
            QWidget::setTabOrder(vorher, control);
        else
            FErstesAttribut = control;
        vorher = control;
    }
    FAttributFlaeche->setMinimumHeight(unten + 10);
}

void TSchuelerFrame::AttributEditExit(QWidget* control) {
    TSchueler* schueler = GetSchueler();
    if (!schueler || !control || bSchuelerToForm)
        return;
    TAttributWerteListe* liste = schueler->Attribute();
    bool ok = false;
    const int position = control->property("Tag").toInt(&ok);
    if (!liste || !ok || position < 0 || position >= liste->Count())
        return;
    TAttributWert* wert = liste->Items(position);
    TAttributTyp* typ = wert->Typ();
    // Only the control of the value's own attribute writes into it.
    if (!typ || control->objectName() != AttributName(*typ) || !AttributControlPasst(*control, typ->Typ()))
        return;
    QString text;
    switch (typ->Typ()) {
    case attString:
        text = static_cast<QLineEdit*>(control)->text();
        break;
    case attBoolean:
        text = AttributBoolText(static_cast<QCheckBox*>(control)->isChecked());
        break;
    // A number the edit shows as stored is no change when only its form would differ (no value yet and 0, "1,5"
    // and 1,50): passing through the field must not mark the pupil changed. A stored text that is no number at all
    // shows 0 and is replaced by it on leaving.
    case attInteger: {
        const int zahl = static_cast<TCustomIntEdit*>(control)->Value();
        bool lesbar = false;
        const int gespeichert = wert->Wert().trimmed().toInt(&lesbar);
        if ((lesbar && zahl == gespeichert) || (wert->Wert().trimmed().isEmpty() && zahl == 0))
            return;
        text = QString::number(zahl);
        break;
    }
    case attFloat: {
        const Currency zahl = static_cast<TCustomCurrEdit*>(control)->Value();
        double gespeichert = 0;
        const bool lesbar = TryStrToFloatGerman(wert->Wert(), gespeichert);
        if ((lesbar && zahl == Currency::FromDouble(gespeichert)) ||
            (wert->Wert().trimmed().isEmpty() && zahl == Currency()))
            return;
        text = AttributDezimalText(zahl.ToDouble());
        break;
    }
    }
    if (text != wert->Wert())
        wert->SetWert(text);
}
