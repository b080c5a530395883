/*
 * Edits a filter of up to four conditions, each a row of field, operator and content, joined by
 * one AND or OR. ShowModal loads the filter into the boxes, runs the dialog and writes the boxes
 * back only on Ok. Choosing a field drives the rest of its row: it sets the type, rebuilds the
 * content box as a list or as free text, and refills the operators. Whether the content box is
 * editable then decides how its content is checked, loaded and stored. The flag FPruefungLaeuft
 * keeps the focus changes caused by a check from starting another one.
 */
#include "operations/FilterForm.h"

#include "base/StringList.h"
#include "controls/SortedComboBox.h"
#include "model/Filter.h"
#include "model/VergleichsTypeHelper.h"
#include "operations/FilterFelder.h"
#include "reports/ReportDatenModul.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The plain pointers FKatalog and FUi are taken from the owning ones, so the owning members must
// be initialised first, which depends on their order of declaration in the class.
TFilterForm::TFilterForm(QWidget* owner)
    : TModalDialog(owner), FModul(ReportDatenModul()), FEigenerKatalog(std::make_unique<TAppDataFilterKatalog>()),
      FEigeneMeldungen(std::make_unique<TMessageBoxUserInteraction>(this)), FKatalog(FEigenerKatalog.get()),
      FUi(FEigeneMeldungen.get()) {
    Aufbauen();
}

// The owning pointers stay empty here; the dialog keeps only references and pointers, so module,
// catalogue and interaction must outlive it.
TFilterForm::TFilterForm(QWidget* owner, TReportDatenModul& modul, const IFilterKatalog& katalog, IUserInteraction& ui)
    : TModalDialog(owner), FModul(modul), FKatalog(&katalog), FUi(&ui) {
    Aufbauen();
}

TFilterForm::~TFilterForm() = default;

void TFilterForm::Aufbauen() {
    setObjectName("FilterForm");
    setWindowTitle(QStringLiteral("Filter"));
    setProperty("HelpContext", 94);

    // The view is initialised before its columns are read, since the field list is built from
    // them; FeldGewaehlt later classifies against the columns of the same module.
    FModul.InitVerkoSQLView();
    const QStringList felder = FilterFeldNamen(FModul.VerkoSpalten());

    auto* grid = new QGridLayout;
    const char* const kopf[] = {"Datenfeld", "Vergleich", "Inhalt"};
    for (int spalte = 0; spalte < 3; ++spalte) {
        auto* label = new QLabel(QString::fromUtf8(kopf[spalte]), this);
        label->setObjectName(QStringLiteral("lblSpalte%1").arg(spalte + 1));
        grid->addWidget(label, 0, spalte);
    }
    for (int i = 0; i < 4; ++i) {
        TZeile& z = FZeilen[i];
        z.Feld = new TSortedComboBox(this);
        z.Feld->setObjectName(QStringLiteral("cbFeld%1").arg(i + 1));
        z.Feld->SetSorted(true);
        for (const QString& feld : felder)
            z.Feld->AddItem(feld);
        // No field chosen marks an unused row; Zurueckschreiben clears its clause.
        z.Feld->setCurrentIndex(-1);
        z.Feld->setMinimumWidth(240);
        z.Feld->setMaxVisibleItems(20);
        z.Operation = new TSortedComboBox(this);
        z.Operation->setObjectName(QStringLiteral("cbOperation%1").arg(i + 1));
        z.Operation->setMinimumWidth(150);
        z.Operand = new TSortedComboBox(this);
        z.Operand->setObjectName(QStringLiteral("cbOperand%1").arg(i + 1));
        z.Operand->setEditable(true);
        // Typed text must not become an entry of the list, which holds only the suggestions.
        z.Operand->setInsertPolicy(QComboBox::NoInsert);
        z.Operand->setMinimumWidth(220);
        // Lets eventFilter see when the box loses the focus and check its content then.
        z.Operand->installEventFilter(this);
        for (QWidget* w :
             {static_cast<QWidget*>(z.Feld), static_cast<QWidget*>(z.Operation), static_cast<QWidget*>(z.Operand)})
            w->setProperty("Tag", i);
        // The signal activated comes only from a choice of the user, not from setCurrentIndex.
        // Code that sets a field itself, as Fuellen does, must call FeldGewaehlt on its own.
        connect(z.Feld, &QComboBox::activated, this, [this, i] { FeldGewaehlt(i); });
        connect(z.Operation, &QComboBox::activated, this, [this, i] { OperationGewaehlt(i); });
        grid->addWidget(z.Feld, i + 1, 0);
        grid->addWidget(z.Operation, i + 1, 1);
        grid->addWidget(z.Operand, i + 1, 2);
    }
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    auto* gbVerknuepfung = new QGroupBox(QStringLiteral("Verknüpfung"), this);
    gbVerknuepfung->setObjectName("gbVerknuepfung");
    rbUnd = new QRadioButton(QStringLiteral("alle Bedingungen müssen erfüllt sein (&UND)"), gbVerknuepfung);
    rbUnd->setObjectName("rbUnd");
    rbOder =
        new QRadioButton(QStringLiteral("mindestens eine der Bedingungen muss erfüllt sein (&ODER)"), gbVerknuepfung);
    rbOder->setObjectName("rbOder");
    rbUnd->setChecked(true);
    auto* gbLayout = new QVBoxLayout(gbVerknuepfung);
    gbLayout->addWidget(rbUnd);
    gbLayout->addWidget(rbOder);
    cbAbgaenger = new QCheckBox(QStringLiteral("Abgänger berücksichtigen"), this);
    cbAbgaenger->setObjectName("cbAbgaenger");

    btnAllesLoeschen = new QPushButton(QStringLiteral("Alles &Löschen"), this);
    btnAllesLoeschen->setObjectName("btnAllesLoeschen");
    // Otherwise this button would become the default while it has the focus, and Enter would empty
    // the dialog instead of confirming it.
    btnAllesLoeschen->setAutoDefault(false);
    connect(btnAllesLoeschen, &QPushButton::clicked, this, &TFilterForm::AllesLoeschen);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName("btnOk");
    // A click leaves the focus where it is, so that "Ok" itself runs the check of the box being left once.
    btnOk->setFocusPolicy(Qt::TabFocus);
    connect(btnOk, &QPushButton::clicked, this, &TFilterForm::OkGeklickt);
    SetDefaultButton(btnOk);
    SetInitialFocus(FZeilen[0].Feld);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gbVerknuepfung);
    layout->addWidget(cbAbgaenger);
    layout->addLayout(ButtonRow({btnAllesLoeschen, btnOk}));

    // setTabOrder links pairs, so the last widget is carried along to form one chain: row by row
    // from field to content, then the two radio buttons, the check box and the buttons.
    QWidget* vorher = nullptr;
    for (const TZeile& z : FZeilen) {
        for (QWidget* w :
             {static_cast<QWidget*>(z.Feld), static_cast<QWidget*>(z.Operation), static_cast<QWidget*>(z.Operand)}) {
            if (vorher)
                setTabOrder(vorher, w);
            vorher = w;
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(rbUnd), static_cast<QWidget*>(rbOder), static_cast<QWidget*>(cbAbgaenger),
                       static_cast<QWidget*>(btnAllesLoeschen), static_cast<QWidget*>(btnOk)}) {
        setTabOrder(vorher, w);
        vorher = w;
    }
}

// Rebuilds the row for its field and discards the previous operator and content, so it has to run
// before either of them is set.
void TFilterForm::FeldGewaehlt(int zeile) {
    TZeile& z = FZeilen[zeile];
    // An earlier field of unknown type may have left both boxes disabled.
    z.Operation->setEnabled(true);
    z.Operand->setEnabled(true);
    if (z.Feld->currentIndex() < 0)
        return;
    const QString feld = z.Feld->currentText();
    z.Operand->clear();
    z.Operand->setCompleter(nullptr);
    // The type is kept in the row because InhaltPruefen checks by it and Zurueckschreiben stores
    // it in the clause.
    z.Typ = FilterFeldKlassifizieren(feld, FModul);
    TFilterVorgaben vorgaben;
    bool liste = true;
    switch (z.Typ) {
    case fftUnbekannt:
        z.Operand->setEnabled(false);
        z.Operation->setEnabled(false);
        liste = false;
        break;
    case fftBoolean:
        vorgaben = FilterWahrheitswerte();
        break;
    case fftAufzaehlung:
        vorgaben = FilterVorgabewerte(feld);
        break;
    case fftReferenz:
        vorgaben = FKatalog->Katalogwerte(feld);
        break;
    default:
        liste = false;
        break;
    }
    // From here on, editable means that the content is text, and not editable that it is the value
    // of a list entry. InhaltPruefen, Fuellen and Zurueckschreiben all rely on this.
    z.Operand->setEditable(!liste);
    if (!liste) {
        z.Operand->setInsertPolicy(QComboBox::NoInsert);
        if (z.Typ == fftRefUndString) {
            for (const QString& vorschlag : FKatalog->Vorschlaege(feld))
                z.Operand->AddItem(vorschlag);
        }
        z.Operand->setCurrentIndex(-1);
        z.Operand->setEditText(QString());
    } else {
        for (const TFilterVorgabe& v : vorgaben)
            z.Operand->AddItem(v.Text, v.Wert);
        // The first value is preselected, so a list field has a content at once unless its list is
        // empty.
        z.Operand->setCurrentIndex(z.Operand->count() > 0 ? 0 : -1);
    }

    z.Operation->clear();
    // The operators depend on the module's comparison type for the field, not on z.Typ. With
    // vglNone the box stays empty without a selection, and Zurueckschreiben then clears the clause
    // even though a field is chosen.
    const TVergleichsType vgl = FModul.FindVergleichsType(feld);
    if (vgl != vglNone) {
        TStringList operatoren;
        TVergleichsTypeHelper::FillOperatoren(operatoren, vgl);
        // Each operator carries its number as item data, by which Fuellen finds it again and
        // Zurueckschreiben stores it.
        for (int i = 0; i < operatoren.Count(); ++i)
            z.Operation->AddItem(operatoren.Get(i), operatoren.Objects(i));
    }
    z.Operation->setCurrentIndex(z.Operation->count() > 0 ? 0 : -1);
}

void TFilterForm::OperationGewaehlt(int zeile) {
    TZeile& z = FZeilen[zeile];
    if (z.Feld->currentIndex() < 0) {
        FUi->Error(QString(), QStringLiteral("Der Feldname ist leer."));
        z.Operation->setCurrentIndex(-1);
        return;
    }
    const int op = z.Operation->currentData().toInt();
    // Tests for empty and not empty compare with nothing, so a content left in the box is removed.
    if (op == opLeer || op == opNichtLeer)
        InhaltLeeren(zeile);
}

void TFilterForm::InhaltLeeren(int zeile) {
    TSortedComboBox* operand = FZeilen[zeile].Operand;
    operand->setCurrentIndex(-1);
    if (operand->isEditable())
        operand->setEditText(QString());
}

// Returns whether the box may be left. Lists always pass, and so does a call made while another
// check is showing its message.
bool TFilterForm::InhaltPruefen(int zeile) {
    TZeile& z = FZeilen[zeile];
    if (!z.Operand->isEditable() || FPruefungLaeuft)
        return true;
    const QString fehler = FilterInhaltFehler(z.Typ, z.Operand->currentText());
    if (fehler.isEmpty())
        return true;
    // The message takes the focus away and setFocus brings it back. Without the flag, the focus
    // loss in between would start the check again and show a second message.
    FPruefungLaeuft = true;
    z.Operand->lineEdit()->selectAll();
    FUi->Error(QString(), fehler);
    z.Operand->setFocus(Qt::OtherFocusReason);
    // Selected again because the change of focus can drop the first selection; the user can then
    // type over the refused text directly.
    z.Operand->lineEdit()->selectAll();
    FPruefungLaeuft = false;
    return false;
}

bool TFilterForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !FPruefungLaeuft) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window does not count as leaving the box, so
        // neither brings up a message.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // A refused content keeps the box from seeing its focus loss, which would drop the selection.
            for (int i = 0; i < 4; ++i) {
                if (watched == FZeilen[i].Operand && !InhaltPruefen(i))
                    return true;
            }
        }
    }
    return TModalDialog::eventFilter(watched, event);
}

void TFilterForm::OkGeklickt() {
    // The box being left is checked first; only when the focus can stay on "Ok" does the dialog close.
    for (int i = 0; i < 4; ++i) {
        // The focus may be on the line edit inside the combo box rather than on the box itself,
        // hence the ancestor test. A refused content keeps the dialog open.
        QWidget* fokus = focusWidget();
        if (fokus && (fokus == FZeilen[i].Operand || FZeilen[i].Operand->isAncestorOf(fokus)) && !InhaltPruefen(i))
            return;
    }
    // The content has just been checked, so moving the focus to the button must not check it a
    // second time.
    FPruefungLaeuft = true;
    btnOk->setFocus(Qt::OtherFocusReason);
    FPruefungLaeuft = false;
    if (focusWidget() == btnOk || !isActiveWindow())
        done(mrOk);
}

// Setting the index by code does not trigger FeldGewaehlt, so operator, content and type are reset
// here one by one. The content box goes back to editable because a list field may have switched
// that off.
void TFilterForm::AllesLoeschen() {
    for (TZeile& z : FZeilen) {
        z.Feld->setCurrentIndex(-1);
        z.Operation->clear();
        z.Operation->setEnabled(true);
        z.Operand->clear();
        z.Operand->setEnabled(true);
        z.Operand->setEditable(true);
        z.Operand->setInsertPolicy(QComboBox::NoInsert);
        z.Operand->setEditText(QString());
        z.Typ = fftUnbekannt;
    }
}

// Returns the attribute's name for its short name, empty when the field is no attribute. The part
// before the first semicolon is compared and all the rest returned: from "A;B;C" the field "a"
// gets "B;C".
QString TFilterForm::AttributName(const QString& feld) const {
    if (FModul.FindAttributTyp(feld) < 0)
        return QString();
    for (const QString& eintrag : FModul.EigenschaftenListe().Items()) {
        if (eintrag.section(QLatin1Char(';'), 0, 0).compare(feld, Qt::CaseInsensitive) == 0)
            return eintrag.section(QLatin1Char(';'), 1);
    }
    return QString();
}

void TFilterForm::Fuellen(const TFilter& filter) {
    // Rows whose field is empty or not offered are skipped below, so they must be blank beforehand
    // and not show the previous filter.
    AllesLoeschen();
    rbUnd->setChecked(filter.Und());
    rbOder->setChecked(!filter.Und());
    cbAbgaenger->setChecked(filter.MitAbgaengern());
    for (int i = 0; i < 4; ++i) {
        const TFilterKlausel& klausel = filter.GetFilterKlausel(i);
        TZeile& z = FZeilen[i];
        // For an attribute the clause holds a longer name than the box, so the short name is
        // looked up first; any other field comes back empty and is searched under its own name.
        QString name = FModul.FindEigenSchaftsKurzname(klausel.Feldname());
        if (name.isEmpty())
            name = klausel.Feldname();
        const int index = name.isEmpty() ? -1 : z.Feld->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0)
            continue;
        z.Feld->setCurrentIndex(index);
        // Must follow the selection of the field, whose text it reads, and precede operator and
        // content, which it resets.
        FeldGewaehlt(i);
        const int op = z.Operation->findData(int(klausel.Vergleich()));
        // An operator the field does not offer leaves the first one selected.
        if (op >= 0)
            z.Operation->setCurrentIndex(op);
        if (z.Operand->isEditable()) {
            z.Operand->setEditText(klausel.Inhalt());
        } else {
            bool ok = false;
            // A list content is stored as a number: "2" for SchuelerGeschlecht selects "weiblich".
            // An empty or non-numeric content, or a value not in the list, leaves nothing
            // selected.
            const int wert = klausel.Inhalt().toInt(&ok);
            z.Operand->setCurrentIndex(ok ? z.Operand->findData(wert) : -1);
        }
    }
}

void TFilterForm::Zurueckschreiben(TFilter& filter) const {
    filter.SetUnd(rbUnd->isChecked());
    filter.SetMitAbgaengern(cbAbgaenger->isChecked());
    for (int i = 0; i < 4; ++i) {
        const TZeile& z = FZeilen[i];
        TFilterKlausel& klausel = filter.GetFilterKlausel(i);
        // A clause needs both field and operator; a row lacking either is stored as an empty
        // clause.
        if (z.Feld->currentIndex() < 0 || z.Operation->currentIndex() < 0) {
            klausel.Clear();
            continue;
        }
        const QString feld = z.Feld->currentText();
        const QString attribut = AttributName(feld);
        // An attribute is stored under its full name, for instance as Eigenschaft: "B", the form
        // that Fuellen translates back into the short name.
        klausel.SetFeldname(attribut.isEmpty() ? feld : QStringLiteral("Eigenschaft: \"%1\"").arg(attribut));
        klausel.SetFeldTyp(z.Typ);
        klausel.SetVergleich(TOperation(z.Operation->currentData().toInt()));
        if (z.Operand->isEditable() || z.Operand->count() == 0)
            klausel.SetInhalt(z.Operand->currentText());
        else if (z.Operand->currentIndex() < 0)
            klausel.SetInhalt(QString());
        else
            klausel.SetInhalt(QString::number(z.Operand->currentData().toInt()));
        // The visible text is stored beside the content: for a truth field set to "Ja" the content
        // is "1" and the display value "Ja".
        klausel.SetAnzeigeWert(z.Operand->currentText());
    }
}

int TFilterForm::ShowModal(TFilter& filter) {
    Fuellen(filter);
    const int ergebnis = exec();
    // Any other way of closing leaves the caller's filter as it was.
    if (ergebnis == mrOk)
        Zurueckschreiben(filter);
    return ergebnis;
}
