// The pupil frame's school data on page 1 ("Allgemein &2"): admission and leaving, previous and next school,
// origin, qualification, career wish, first school year, health insurance, country of birth, year of moving, home
// language, and for school years before 2015 the primary school's recommendation.
#include "editing/SchuelerFrame.h"
#include "editing/DatumFelder.h"

#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "controls/IntEdit.h"
#include "model/AbschlussArt.h"
#include "model/ApplicationData.h"
#include "model/Herkunft.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/ModelHelpers.h"
#include "model/NachbarschulenListe.h"
#include "model/Schueler.h"
#include "model/Schulform.h"
#include "model/TextLaengen.h"
#include "model/Sprache.h"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Calls back when the watched widget is entered by the user; the focus that comes back when a message box or a
// popup closes is no new entry (a box shown on every focus-in would open again and again).
class TBetretenFilter : public QObject {
public:
    // The filter does not install itself; the caller does that on the widget to be watched. Making
    // the same widget the parent, as BuildSchuldaten does, lets both end together.
    TBetretenFilter(QObject* parent, std::function<void()> betreten) : QObject(parent), FBetreten(std::move(betreten)) {}

protected:
    // The event is passed on whether or not the callback ran, so the widget still takes the focus
    // normally. Focus by Tab, mouse or shortcut reaches the callback.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                FBetreten();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FBetreten;
};

// The buddy makes the letter after "&" a shortcut: "&Krankenkasse" lets Alt+K put the focus in the
// box.
QLabel* SchuldatenLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Reads back the object that KatalogFuellen stored with a row. Index -1, the empty row (which
// holds a null pointer) and an object of another class all give nullptr, which the write-back
// handlers pass to the setter as "no entry".
template <class T> T* SchuldatenEintrag(const QComboBox& box, int index) {
    return qobject_cast<T*>(index < 0 ? nullptr : box.itemData(index).value<QObject*>());
}

// Admission and leaving dates on or before this day are shown empty.
TDateTime SchuldatenSchwelle() {
    return TDateTime::ParseGermanDate(QStringLiteral("01.01.1980"));
}

// The limit for the two talk dates, later than the one for admission and leaving.
TDateTime GespraechSchwelle() {
    return TDateTime::ParseGermanDate(QStringLiteral("01.01.2000"));
}

// The limit itself counts as empty: with 01.01.1980 a date of that day shows nothing, while
// 02.01.1980 is shown. Only the display is blanked; SchuldatenToForm calls this with
// bSchuelerToForm set, so the empty date is not written back to the pupil.
void SchuldatumZeigen(TDateEdit& edit, TDateTime datum, TDateTime schwelle) {
    edit.SetDate(datum > schwelle ? datum : TDateTime());
}

// Eintrag is only pointed at, not owned, and is null for the empty row. The catalogue object has
// to live as long as a combo box row carries it.
struct TKatalogZeile {
    QString Text;
    QObject* Eintrag;
};

// An empty item first, then the rows (sorted as the Windows world's sorted combo box sorts: German collation
// without case, the empty item first).
void KatalogFuellen(QComboBox& box, QList<TKatalogZeile> zeilen, bool leer, bool sortiert) {
    // The rows arrive as a copy, so the caller's list stays unchanged and can fill a second box,
    // as happens with the two parents' boxes. Refilling drops the selection and makes the first
    // row current, so the pupil's entry has to be selected again afterwards.
    box.clear();
    if (leer)
        zeilen.prepend({QString(), nullptr});
    // A stable sort keeps rows with equal texts in catalogue order; this decides which of them a
    // later search by text finds first.
    if (sortiert)
        std::stable_sort(zeilen.begin(), zeilen.end(),
                         [](const TKatalogZeile& a, const TKatalogZeile& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
    for (const TKatalogZeile& z : zeilen)
        box.addItem(z.Text, QVariant::fromValue<QObject*>(z.Eintrag));
}

// The designations of the entries not marked deleted.
template <class TListe> QList<TKatalogZeile> Bezeichnungen(TListe* liste) {
    // A missing list gives no rows, so the box then holds at most its empty item.
    QList<TKatalogZeile> zeilen;
    if (!liste)
        return zeilen;
    for (int i = 0; i < liste->Count(); ++i)
        if (auto* eintrag = liste->Items(i); !eintrag->Deleted())
            zeilen.append({eintrag->Bezeichnung(), eintrag});
    return zeilen;
}

void EmpfehlungenFuellen(QComboBox& box) {
    box.clear();
    // Each row carries its recommendation as a number, and the handlers read that number, not the
    // row index. The empty row stores the same value as empfKeine.
    box.addItem(QString(), int(empfKeine));
    // IGS is not offered.
    for (int e = empfKeine; e <= empfGymnasium; ++e)
        box.addItem(EmpfehlungCaption(TEmpfehlung(e)), e);
}

} // namespace

// Gives the text under which an entry stands in its combo box. KatalogEintragWaehlen searches for
// this text, so a change here has to agree with the rows that SchuldatenKatalogeLaden fills in.
// The first matching type decides: an origin with Kennzahl "12" and Bezeichnung "Ausland" becomes
// "12 - Ausland", a school gives its SchulFormName, and an object of none of the three types its
// Caption.
QString TSchuelerFrame::KatalogEintragText(const TtiObject* eintrag) {
    if (!eintrag)
        return QString();
    if (const auto* herkunft = qobject_cast<const THerkunft*>(eintrag))
        return herkunft->Kennzahl() + QStringLiteral(" - ") + herkunft->Bezeichnung();
    if (const auto* schule = qobject_cast<const tNachbarschule*>(eintrag))
        return schule->SchulFormName();
    if (const auto* bezeichnung = qobject_cast<const TBezeichnung*>(eintrag))
        return bezeichnung->Bezeichnung();
    return eintrag->Caption();
}

// Selects by text, not by pointer, so the first of several rows with equal text is taken. Without
// an entry the box goes to index -1 and not to its empty row.
void TSchuelerFrame::KatalogEintragWaehlen(QComboBox& box, const TtiObject* eintrag) {
    if (!eintrag) {
        box.setCurrentIndex(-1);
        return;
    }
    TextEintragWaehlen(box, KatalogEintragText(eintrag));
}

void TSchuelerFrame::TextEintragWaehlen(QComboBox& box, const QString& text) {
    // MatchFixedString compares whole texts without regard to case. A text missing from the list,
    // as can happen with an entry marked deleted, gives -1; the box is then blank but the pupil
    // keeps the entry, because the handlers write only when the user picks a row.
    box.setCurrentIndex(text.isEmpty() ? -1 : box.findText(text, Qt::MatchFixedString));
}

// Creates the controls, lays them out and connects them to the pupil. It has to run before the
// other school data methods, which use these controls and the two layouts kept in members, and
// FDatumFelder must already exist. The catalogue boxes stay empty here; only the recommendation
// lists are filled.
void TSchuelerFrame::BuildSchuldaten(QWidget* inhalt, QVBoxLayout* layout) {
    auto* felder = new QWidget(inhalt);
    felder->setObjectName("panSchuldaten");
    FSchuldatenLayout = new QGridLayout(felder);
    FSchuldatenLayout->setContentsMargins(0, 0, 0, 0);
    const auto datum = [felder](const char* name, TDateTime von, TDateTime bis) {
        auto* edit = new TDateEdit(felder);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetMinDate(von);
        edit->SetMaxDate(bis);
        // An empty date has to be accepted in spite of the lower limit, since SchuldatumZeigen
        // puts one in for early dates.
        edit->SetZeroDateIsValid(true);
        return edit;
    };
    const auto combo = [felder](const char* name, bool editierbar) {
        auto* box = new QComboBox(felder);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editierbar);
        // By default an editable combo box adds the typed text to its list on Return; NoInsert
        // keeps the list to the known schools while free text stays possible.
        if (editierbar)
            box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    const auto text = [felder](const char* name, bool nurLesen) {
        auto* edit = new QLineEdit(felder);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(nurLesen);
        return edit;
    };
    const auto zahl = [felder](const char* name) {
        auto* edit = new TCustomIntEdit(felder);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(80);
        return edit;
    };
    const TDateTime bis2030 = TDateTime::EncodeDate(2030, 12, 31);
    edAufnahmeDatum = datum("edAufnahmeDatum", TDateTime::EncodeDate(1900, 1, 1), bis2030);
    cbVorherigeSchule = combo("cbVorherigeSchule", true);
    cbHerkunft = combo("cbHerkunft", false);
    edAbgangsdatum = datum("edAbgangsdatum", TDateTime::EncodeDate(1900, 1, 1), bis2030);
    // Leaving date, next school and its school form are for display: they are read-only and get no
    // write-back handler below.
    edAbgangsdatum->setReadOnly(true);
    edNaechsteSchule = text("edNaechsteSchule", true);
    edSchulform = text("edSchulform", true);
    cbAbschluss = combo("cbAbschluss", false);
    edBerufswunsch = text("edBerufswunsch", false);
    edErsteinschuljahr = zahl("edErsteinschuljahr");
    lblSchulbesuchsjahr = new QLabel(felder);
    lblSchulbesuchsjahr->setObjectName("lblSchulbesuchsjahr");
    cbKrankenkasse = combo("cbKrankenkasse", false);
    cbGeburtsland = combo("cbGeburtsland", false);
    edZuzugsjahr = zahl("edZuzugsjahr");
    cbVerkehrssprache = combo("cbVerkehrssprache", false);

    // Two columns of label and field; the profile group takes the place beside the career wish.
    QGridLayout* g = FSchuldatenLayout;
    g->addWidget(SchuldatenLabel(QStringLiteral("&Aufnahmedatum"), edAufnahmeDatum, felder), 0, 0);
    g->addWidget(edAufnahmeDatum, 0, 1, Qt::AlignLeft);
    g->addWidget(SchuldatenLabel(QStringLiteral("&vorherige Schule"), cbVorherigeSchule, felder), 0, 2);
    g->addWidget(cbVorherigeSchule, 0, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("&Herkunft (für Statistik)"), cbHerkunft, felder), 1, 0);
    g->addWidget(cbHerkunft, 1, 1, 1, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("A&bgangsdatum"), edAbgangsdatum, felder), 2, 0);
    g->addWidget(edAbgangsdatum, 2, 1, Qt::AlignLeft);
    g->addWidget(SchuldatenLabel(QStringLiteral("&nächste Schule"), edNaechsteSchule, felder), 2, 2);
    g->addWidget(edNaechsteSchule, 2, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("Sch&ulform"), edSchulform, felder), 3, 0);
    g->addWidget(edSchulform, 3, 1, 1, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("Ab&schluss"), cbAbschluss, felder), 4, 0);
    g->addWidget(cbAbschluss, 4, 1);
    g->addWidget(SchuldatenLabel(QStringLiteral("Berufs&wunsch"), edBerufswunsch, felder), 4, 2);
    g->addWidget(edBerufswunsch, 4, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("Ersteinschul&jahr"), edErsteinschuljahr, felder), 5, 0);
    auto* schulbesuch = new QHBoxLayout();
    schulbesuch->addWidget(edErsteinschuljahr);
    schulbesuch->addWidget(new QLabel(QStringLiteral("Schulbesuchsjahr"), felder));
    schulbesuch->addWidget(lblSchulbesuchsjahr);
    schulbesuch->addStretch();
    g->addLayout(schulbesuch, 5, 1);
    g->addWidget(SchuldatenLabel(QStringLiteral("&Krankenkasse"), cbKrankenkasse, felder), 5, 2);
    g->addWidget(cbKrankenkasse, 5, 3);
    g->addWidget(SchuldatenLabel(QStringLiteral("Geburts&land"), cbGeburtsland, felder), 6, 0);
    g->addWidget(cbGeburtsland, 6, 1);
    g->addWidget(SchuldatenLabel(QStringLiteral("&Zuzugsjahr"), edZuzugsjahr, felder), 6, 2);
    g->addWidget(edZuzugsjahr, 6, 3, Qt::AlignLeft);
    g->addWidget(SchuldatenLabel(QStringLiteral("Ve&rkehrssprache"), cbVerkehrssprache, felder), 7, 0);
    g->addWidget(cbVerkehrssprache, 7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addWidget(felder);

    // The primary-school recommendation; in its mode the profile group stands beside it.
    FEmpfehlungZeile = new QHBoxLayout();
    gbGSEmpfehlung = new QGroupBox(QStringLiteral(" &GS Empfehlung "), inhalt);
    gbGSEmpfehlung->setObjectName("gbGSEmpfehlung");
    auto* gs = new QGridLayout(gbGSEmpfehlung);
    cbTrendempfehlung = new QComboBox(gbGSEmpfehlung);
    cbTrendempfehlung->setObjectName("cbTrendempfehlung");
    cbElternWunsch = new QComboBox(gbGSEmpfehlung);
    cbElternWunsch->setObjectName("cbElternWunsch");
    gs->addWidget(SchuldatenLabel(QStringLiteral("Trendempfehlung"), cbTrendempfehlung, gbGSEmpfehlung), 0, 0);
    gs->addWidget(cbTrendempfehlung, 0, 1);
    gs->addWidget(SchuldatenLabel(QStringLiteral("Wunsch der Verantwortlichen"), cbElternWunsch, gbGSEmpfehlung), 0,
                  2);
    gs->addWidget(cbElternWunsch, 0, 3);
    panSubGSEmpfehlung = new QWidget(gbGSEmpfehlung);
    panSubGSEmpfehlung->setObjectName("panSubGSEmpfehlung");
    auto* empfehlung = new QGridLayout(panSubGSEmpfehlung);
    empfehlung->setContentsMargins(0, 0, 0, 0);
    cbEmpfehlung = new QComboBox(panSubGSEmpfehlung);
    cbEmpfehlung->setObjectName("cbEmpfehlung");
    cbElternEntscheidung = new QComboBox(panSubGSEmpfehlung);
    cbElternEntscheidung->setObjectName("cbElternEntscheidung");
    empfehlung->addWidget(SchuldatenLabel(QStringLiteral("Empfehlung"), cbEmpfehlung, panSubGSEmpfehlung), 0, 0);
    empfehlung->addWidget(cbEmpfehlung, 0, 1);
    empfehlung->addWidget(
        SchuldatenLabel(QStringLiteral("Entscheidung der Verantwortl."), cbElternEntscheidung, panSubGSEmpfehlung), 0,
        2);
    empfehlung->addWidget(cbElternEntscheidung, 0, 3);
    panSubGSGespraech = new QWidget(gbGSEmpfehlung);
    panSubGSGespraech->setObjectName("panSubGSGespraech");
    auto* gespraech = new QGridLayout(panSubGSGespraech);
    gespraech->setContentsMargins(0, 0, 0, 0);
    const TDateTime ab2000 = TDateTime::EncodeDate(2000, 1, 1);
    // The helper creates these two edits as children of `felder`; adding them to the `gespraech`
    // layout below moves them to panSubGSGespraech, so they are shown and hidden with that panel.
    edGespraechsDatum = datum("edGespraechsDatum", ab2000, bis2030);
    edGespraechsDatum2 = datum("edGespraechsDatum2", ab2000, bis2030);
    gespraech->addWidget(SchuldatenLabel(QStringLiteral("Gespräch 1, Datum"), edGespraechsDatum, panSubGSGespraech), 0,
                         0);
    gespraech->addWidget(edGespraechsDatum, 0, 1);
    gespraech->addWidget(SchuldatenLabel(QStringLiteral("Gespräch 2, Datum"), edGespraechsDatum2, panSubGSGespraech),
                         0, 2);
    gespraech->addWidget(edGespraechsDatum2, 0, 3);
    // Both panels occupy the same grid cells, so GSEmpfehlungAnzeigen gives them opposite
    // visibility.
    gs->addWidget(panSubGSEmpfehlung, 1, 0, 1, 4);
    gs->addWidget(panSubGSGespraech, 1, 0, 1, 4);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);
    // Stretch 2 here against 1 for the profile group, which GSEmpfehlungAnzeigen adds to the same
    // row: the width is shared about two to one.
    FEmpfehlungZeile->addWidget(gbGSEmpfehlung, 2);
    layout->addLayout(FEmpfehlungZeile);

    // Write-back: only what the user changes, never while the frame copies the pupil into the controls.
    const auto schreiben = [this](const std::function<void(TSchueler&)>& setzen) {
        // The pupil is fetched anew at each event, so the connections stay valid when the frame
        // changes to another pupil, and without a pupil the input is dropped. The handlers below
        // hold copies of this lambda, because the local one ends with this method.
        if (TSchueler* schueler = GetSchueler(); schueler && !bSchuelerToForm)
            setzen(*schueler);
    };
    edBerufswunsch->setMaxLength(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Berufswunsch")));
    // lineEdit() is null for a box that is not editable, so this line relies on cbVorherigeSchule
    // having been created as editable.
    cbVorherigeSchule->lineEdit()->setMaxLength(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("VonSchule")));
    // textEdited is sent for the user's typing only, not for the setText in SchuldatenToForm.
    connect(edBerufswunsch, &QLineEdit::textEdited, this,
            [schreiben](const QString& t) { schreiben([&](TSchueler& s) { s.SetBerufswunsch(t); }); });
    // Unlike textEdited, this signal also comes when a row is picked or the program sets the text.
    // Picking a school therefore needs no handler of its own, but the filling of the form is kept
    // out only by bSchuelerToForm.
    connect(cbVorherigeSchule, &QComboBox::editTextChanged, this, [schreiben](const QString& t) {
        schreiben([&](TSchueler& s) {
            if (s.VonSchule() != t)
                s.SetVonSchule(t);
        });
    });
    struct TDatum {
        TDateEdit* edit;
        const char* feld;
        void (TSchueler::*setter)(TDateTime);
    };
    // Each edit is registered with its label and a callback for the setter in its row. The
    // callback copies the setter, since the table is gone after the loop. The labels contain "ä",
    // so they are read as UTF-8 and not as Latin-1 like the object names.
    for (const TDatum& d : {TDatum{edAufnahmeDatum, "Aufnahmedatum", &TSchueler::SetAufnahmedatum},
                            TDatum{edGespraechsDatum, "Gespräch 1, Datum", &TSchueler::SetGespraechsDatum},
                            TDatum{edGespraechsDatum2, "Gespräch 2, Datum", &TSchueler::SetGespraechsDatum2}})
        FDatumFelder->Hinzufuegen(*d.edit, QString::fromUtf8(d.feld), [schreiben, setter = d.setter](TDateTime datum) {
            schreiben([&](TSchueler& s) { (s.*setter)(datum); });
        });
    struct TZahl {
        TCustomIntEdit* edit;
        int (TSchueler::*getter)() const;
        void (TSchueler::*setter)(int);
    };
    // Both year edits share one handler; the getter is there to compare with the stored number.
    // `z` is captured by value, as the handler runs long after the loop.
    for (const TZahl& z : {TZahl{edErsteinschuljahr, &TSchueler::ErstEinschulJahr, &TSchueler::SetErstEinschulJahr},
                           TZahl{edZuzugsjahr, &TSchueler::Zuzugsjahr, &TSchueler::SetZuzugsjahr}}) {
        // The edit reports its exit also when the user only passed through it: an unchanged number is no change.
        const auto zahlSchreiben = [this, schreiben, z] {
            schreiben([&](TSchueler& s) {
                // With 2012 stored, leaving the edit at 2012 calls no setter, while 2013 does.
                if (z.edit->Value() != (s.*z.getter)())
                    (s.*z.setter)(z.edit->Value());
                // Read after the setter, so that the label shows the pupil's value for the new
                // number and not the one before.
                lblSchulbesuchsjahr->setText(QString::number(s.Schulbesuchsjahr()));
            });
        };
        connect(z.edit, &TCustomNumberEdit::OnExit, this, zahlSchreiben);
        // Return writes at once without leaving the edit. The exit that follows later finds the
        // same number and only refreshes the label.
        connect(z.edit, &QLineEdit::returnPressed, this, zahlSchreiben);
    }
    // activated is sent only when the user picks a row, not by setCurrentIndex, so neither loading
    // the catalogues nor showing a pupil writes through this handler or the similar ones below.
    // Picking the empty row, where a box has one, passes nullptr and so removes the pupil's entry.
    connect(cbHerkunft, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetHerkunft(SchuldatenEintrag<THerkunft>(*cbHerkunft, i)); });
    });
    connect(cbAbschluss, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetAbschluss(SchuldatenEintrag<TAbschlussArt>(*cbAbschluss, i)); });
    });
    connect(cbKrankenkasse, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetKrankenkasse(SchuldatenEintrag<TKrankenkasse>(*cbKrankenkasse, i)); });
    });
    connect(cbGeburtsland, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetGeburtsland(SchuldatenEintrag<TLandIso>(*cbGeburtsland, i)); });
    });
    connect(cbVerkehrssprache, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetVerkehrssprache(SchuldatenEintrag<TSprache>(*cbVerkehrssprache, i)); });
    });
    connect(cbElternWunsch, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetElternWunsch(SchuldatenEintrag<tNachbarschule>(*cbElternWunsch, i)); });
    });
    connect(cbElternEntscheidung, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) {
            s.SetElternEntscheidung(SchuldatenEintrag<tNachbarschule>(*cbElternEntscheidung, i));
        });
    });
    // The recommendations are stored as plain numbers, so these two handlers take the number from
    // the row's data instead of looking for a catalogue object.
    connect(cbTrendempfehlung, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetTrendEmpfehlung(cbTrendempfehlung->itemData(i).toInt()); });
    });
    connect(cbEmpfehlung, &QComboBox::activated, this, [this, schreiben](int i) {
        schreiben([&](TSchueler& s) { s.SetEmpfehlung(cbEmpfehlung->itemData(i).toInt()); });
    });
    // The box is both the filter's parent and the widget it watches, so the filter needs no
    // deletion of its own.
    cbVerkehrssprache->installEventFilter(new TBetretenFilter(cbVerkehrssprache, [this] {
        // After the focus change is over, so that the box does not open inside it.
        QMetaObject::invokeMethod(this, &TSchuelerFrame::VerkehrsspracheBetreten, Qt::QueuedConnection);
    }));
    // These lists come from an enumeration and not from the application's catalogues, so filling
    // them once is enough.
    EmpfehlungenFuellen(*cbTrendempfehlung);
    EmpfehlungenFuellen(*cbEmpfehlung);
}

// Runs from the event loop after the home language box was entered. The hint appears when the list
// is missing or has no entries at all; entries marked deleted still count here, though the box
// does not offer them.
void TSchuelerFrame::VerkehrsspracheBetreten() {
    TSprachenListe* sprachen = AppData().Sprachen();
    if (sprachen && sprachen->Count() > 0)
        return;
    User().Inform(QString(), QStringLiteral("Bitte wählen sie im Menü \"Bearbeiten\" -> \"Sprachen bearbeiten ...\" "
                                            "die Sprachen aus, die an ihrer Schule als Verkehrssprachen benötigt "
                                            "werden."));
}

// Switches between the two arrangements of the page and remembers the choice in FGSEmpfehlung. It
// may be called repeatedly with the same value, since the profile group is taken out of one layout
// and put in the other each time. cxGroupBoxProfil has to exist before the first call.
void TSchuelerFrame::GSEmpfehlungAnzeigen(bool empfehlung) {
    FGSEmpfehlung = empfehlung;
    panSubGSEmpfehlung->setVisible(empfehlung);
    panSubGSGespraech->setVisible(!empfehlung);
    gbGSEmpfehlung->setVisible(empfehlung);
    // The profiles beside the recommendation, else beside the career wish.
    if (empfehlung) {
        // removeWidget does nothing when the layout does not hold the widget, so the first call
        // needs no special case. It leaves the parent as it is; addWidget then gives the group its
        // new one.
        FSchuldatenLayout->removeWidget(cxGroupBoxProfil);
        FEmpfehlungZeile->addWidget(cxGroupBoxProfil, 1);
    } else {
        FEmpfehlungZeile->removeWidget(cxGroupBoxProfil);
        // Row 7 has only the home language in columns 0 and 1, so columns 2 and 3 are free for the
        // group.
        FSchuldatenLayout->addWidget(cxGroupBoxProfil, 7, 2, 1, 2);
    }
    // Moving it to the other parent hid it.
    cxGroupBoxProfil->show();
}

// Refills the boxes from the application's catalogues and can be called again when these change.
// It does not restore the pupil's selections, so SchuldatenToForm has to follow. The list of
// previous schools is not touched here.
void TSchuelerFrame::SchuldatenKatalogeLaden() {
    // The old value is put back at the end instead of false, so a caller that is itself filling
    // the form keeps its protection.
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    // Origins: every entry, deleted ones included.
    QList<TKatalogZeile> herkuenfte;
    if (THerkuenfteListe* liste = AppData().Herkuenfte())
        for (int i = 0; i < liste->Count(); ++i)
            herkuenfte.append({KatalogEintragText(liste->Items(i)), liste->Items(i)});
    // No empty row and no sorting: the origins keep the order of their catalogue, and the user can
    // change the origin but not clear it.
    KatalogFuellen(*cbHerkunft, herkuenfte, false, false);
    // The qualifications get an empty row but also stay in catalogue order, while the three boxes
    // for insurance, country and language are sorted.
    KatalogFuellen(*cbAbschluss, Bezeichnungen(AppData().Abschlussarten()), true, false);
    KatalogFuellen(*cbKrankenkasse, Bezeichnungen(AppData().Krankenkassen()), true, true);
    QList<TKatalogZeile> laender;
    if (TLaenderIsoListe* liste = AppData().LaenderIso())
        for (int i = 0; i < liste->Count(); ++i)
            if (TLandIso* land = liste->Items(i); !land->Deleted())
                laender.append({land->Caption(), land});
    KatalogFuellen(*cbGeburtsland, laender, true, true);
    KatalogFuellen(*cbVerkehrssprache, Bezeichnungen(AppData().Sprachen()), true, true);

    // The parents' lists: "keine", then the schools pupils go to ("nach" in any case).
    QList<TKatalogZeile> nachSchulen;
    TNachbarschulenListe* nachbarn = AppData().NachbarschulenListe();
    if (nachbarn) {
        for (int i = 0; i < nachbarn->Count(); ++i) {
            // "keine" is left out of this loop and put back after the sort, so that it appears
            // once and at the top.
            tNachbarschule* schule = nachbarn->Items(i);
            if (AnsiSameText(schule->VonNach(), QStringLiteral("nach")) &&
                !AnsiSameText(schule->SchulFormName(), QStringLiteral("keine")))
                nachSchulen.append({schule->SchulFormName(), schule});
        }
        // Sorted here and not in KatalogFuellen, because "keine" must not take part. From
        // "Realschule", "keine" and "Gymnasium" come "keine", "Gymnasium", "Realschule"; a full
        // sort would put "keine" between the two schools.
        std::stable_sort(nachSchulen.begin(), nachSchulen.end(), [](const TKatalogZeile& a, const TKatalogZeile& b) {
            return AnsiCompareText(a.Text, b.Text) < 0;
        });
        if (tNachbarschule* keine = nachbarn->ItemKeine())
            nachSchulen.prepend({keine->SchulFormName(), keine});
    }
    // Sorting is off to keep that order; the empty row goes above "keine". The two differ: the
    // empty row stores no school, "keine" stores the school entry of that name.
    KatalogFuellen(*cbElternWunsch, nachSchulen, true, false);
    KatalogFuellen(*cbElternEntscheidung, nachSchulen, true, false);
    bSchuelerToForm = vorher;
}

// Copies the pupil into the controls. The catalogue boxes must be filled first, because a search
// in an empty box ends at -1. Without a pupil the controls keep what they show.
void TSchuelerFrame::SchuldatenToForm() {
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    // The flag must be set before the first change below: adding the first school and setting the
    // text of cbVorherigeSchule both send editTextChanged, which would otherwise write to the
    // pupil.
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    // The previous schools (exactly "von") are filled once per frame.
    if (cbVorherigeSchule->count() == 0) {
        if (TNachbarschulenListe* nachbarn = AppData().NachbarschulenListe())
            for (int i = 0; i < nachbarn->Count(); ++i)
                if (tNachbarschule* schule = nachbarn->Items(i); schule->VonNach() == QLatin1String("von"))
                    cbVorherigeSchule->addItem(schule->SchulFormName(), QVariant::fromValue<QObject*>(schule));
    }
    SchuldatumZeigen(*edAufnahmeDatum, schueler->Aufnahmedatum(), SchuldatenSchwelle());
    SchuldatumZeigen(*edAbgangsdatum, schueler->Abgangsdatum(), SchuldatenSchwelle());
    // The pupil stores the previous school as text, so the text is set directly; a school that is
    // not in the list is shown as well.
    cbVorherigeSchule->setEditText(schueler->VonSchule());
    edNaechsteSchule->setText(schueler->NachSchule());
    edBerufswunsch->setText(schueler->Berufswunsch());
    edErsteinschuljahr->SetValue(schueler->ErstEinschulJahr());
    edZuzugsjahr->SetValue(schueler->Zuzugsjahr());
    lblSchulbesuchsjahr->setText(QString::number(schueler->Schulbesuchsjahr()));
    // The school form belongs to the next school and may be missing; the field is then emptied, so
    // that it does not keep the previous pupil's text.
    TSchulform* nachSchulform = schueler->NachSchulform();
    edSchulform->setText(nachSchulform ? nachSchulform->Bezeichnung() : QString());
    KatalogEintragWaehlen(*cbHerkunft, schueler->Herkunft());
    KatalogEintragWaehlen(*cbAbschluss, schueler->Abschluss());
    KatalogEintragWaehlen(*cbKrankenkasse, schueler->Krankenkasse());
    KatalogEintragWaehlen(*cbVerkehrssprache, schueler->Verkehrssprache());
    KatalogEintragWaehlen(*cbElternWunsch, schueler->ElternWunsch());
    KatalogEintragWaehlen(*cbElternEntscheidung, schueler->ElternEntscheidung());
    TLandIso* land = schueler->Geburtsland();
    // The country is searched by its object and not by its text. The pointer has to be wrapped as
    // QObject*, the type KatalogFuellen stored, for the values to compare equal. A null country is
    // handled apart, since searching for null would find the empty row instead of giving -1.
    cbGeburtsland->setCurrentIndex(land ? cbGeburtsland->findData(QVariant::fromValue<QObject*>(land)) : -1);
    // The stored number is turned into its caption and searched by text. A caption that is not
    // offered leaves the box blank and the pupil's number unchanged.
    TextEintragWaehlen(*cbTrendempfehlung, EmpfehlungCaption(TEmpfehlung(schueler->TrendEmpfehlung())));
    TextEintragWaehlen(*cbEmpfehlung, EmpfehlungCaption(TEmpfehlung(schueler->Empfehlung())));
    SchuldatumZeigen(*edGespraechsDatum, schueler->GespraechsDatum(), GespraechSchwelle());
    SchuldatumZeigen(*edGespraechsDatum2, schueler->GespraechsDatum2(), GespraechSchwelle());
    bSchuelerToForm = vorher;
}
