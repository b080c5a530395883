/*
 * Keeps one reusable window over a message list that belongs to the caller. The model never
 * reorders that list: it holds a vector of list indexes, rebuilt on each bind or sort, and every
 * row lookup goes through it. The static functions work on the shared FInstance and do nothing
 * harmful when no window exists. A run that changes the list must call Loesen first and then
 * NeuBinden or MyDoShow, because the model reads the list's items directly. User actions flow from
 * the tree through the current row to the FOnSelect callback.
 */
#include "exchange/ui/CSVSchuelerSelectForm.h"

#include "exchange/CSVSchueler.h"
#include "exchange/ui/ZarvHeader.h"
#include "model/Schueler.h"
#include "shell/ResDataModule.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>

#include <algorithm>

// A QPointer, so it turns null by itself when the owner widget destroys the window; the next
// MyDoShow then creates a new one instead of using a dangling pointer.
QPointer<TCSVSchuelerSelectForm> TCSVSchuelerSelectForm::FInstance;

namespace {

// The window's own pictures: 3 a female pupil, 4 any other.
QIcon MeldungsBild(const TSchueler* s) {
    // A message without a pupil gets the general picture, because the null check comes before the
    // gender is read.
    return TResDataModule::Common(s && s->Geschlecht() == gWeiblich ? TResDataModule::cImgSchuelerin
                                                                     : TResDataModule::cImgSchueler);
}

QString NameText(const TSchueler* s) {
    return s ? s->Nachname() + QStringLiteral(", ") + s->Rufname() : QString();
}

// Three-way comparison for one column: negative, zero or positive as a sorts before, with or after
// b. A missing pupil counts as having empty names, so in ascending order such messages come first.
int VergleicheMeldungen(const TCSVSchueler& a, const TCSVSchueler& b, int spalte) {
    switch (spalte) {
    case TCSVMeldungenModell::cSpalteName: {
        const TSchueler* x = a.Schueler();
        const TSchueler* y = b.Schueler();
        const int n = QString::compare(x ? x->Nachname() : QString(), y ? y->Nachname() : QString(),
                                       Qt::CaseInsensitive);
        // The first name decides only between equal surnames: "Adam, Eva" comes before "Adam,
        // Tom", but after "Abel, Tom".
        if (n != 0)
            return n;
        return QString::compare(x ? x->Rufname() : QString(), y ? y->Rufname() : QString(), Qt::CaseInsensitive);
    }
    case TCSVMeldungenModell::cSpalteArt:
        return QString::compare(a.MeldungsartAsString(), b.MeldungsartAsString(), Qt::CaseInsensitive);
    case TCSVMeldungenModell::cSpalteMeldung:
        return QString::compare(a.Meldung(), b.Meldung(), Qt::CaseInsensitive);
    // Any other column makes all messages equal, so the stable sort leaves them in list order.
    default:
        return 0;
    }
}

} // namespace

TCSVMeldungenModell::TCSVMeldungenModell(QObject* parent) : QAbstractTableModel(parent) {}

// Stores the pointer, so the list must stay alive and unchanged until the next Binden. The sort
// column and direction survive, so a new list appears in the order the user chose last. Null
// empties the model. The reset pair tells the view to drop its indexes, which would otherwise
// point to rows of the previous list.
void TCSVMeldungenModell::Binden(const TCSVSchuelerListe* liste) {
    beginResetModel();
    FListe = liste;
    Ordnen();
    endResetModel();
}

// The order is rebuilt inside a model reset, so the view loses its current row and selection.
void TCSVMeldungenModell::Sortieren(int spalte, Qt::SortOrder richtung) {
    beginResetModel();
    FSortSpalte = spalte;
    FRichtung = richtung;
    Ordnen();
    endResetModel();
    // The shading of the sorted column comes from headerData, so the header must be told to read
    // it again.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, cSpaltenAnzahl - 1);
}

// Fills FReihenfolge so that position r holds the list index shown in row r. With the surnames
// Weber, Adam, Weber and equal first names, the ascending order is 1, 0, 2 and the descending one
// 0, 2, 1: the two Webers keep their list order both ways.
void TCSVMeldungenModell::Ordnen() {
    FReihenfolge.clear();
    if (!FListe)
        return;
    for (int i = 0; i < FListe->Count(); ++i)
        FReihenfolge.push_back(i);
    // A negative sort column leaves the plain sequence 0, 1, 2 and so on, which is the list order.
    if (FSortSpalte < 0)
        return;
    // Stable: two messages of one pupil both stay in the list, in the order the run found them.
    std::stable_sort(FReihenfolge.begin(), FReihenfolge.end(), [this](int a, int b) {
        const int c = VergleicheMeldungen(*FListe->Items(a), *FListe->Items(b), FSortSpalte);
        // Descending tests c > 0 and not the negation of c < 0: equal items must compare false in
        // both directions, or std::stable_sort would get an invalid ordering.
        return FRichtung == Qt::AscendingOrder ? c < 0 : c > 0;
    });
}

// Translates a shown row into the list's own object. It returns null for an unbound model and for
// a row out of range, so callers can pass a row from any index without checking it first.
const TCSVSchueler* TCSVMeldungenModell::Meldung(int zeile) const {
    if (!FListe || zeile < 0 || zeile >= static_cast<int>(FReihenfolge.size()))
        return nullptr;
    return FListe->Items(FReihenfolge.at(zeile));
}

// The names are joined without the comma and space that the grid shows. For "AdamEva" the text
// "adame" compares 5 characters and matches. A text longer than the name also matches if it begins
// with the whole name.
int TCSVMeldungenModell::Suche(const QString& text) const {
    for (int r = 0; r < rowCount(); ++r) {
        // Rows exist only while a list is bound, so Meldung passes its own checks for every r in
        // this loop.
        const TSchueler* s = Meldung(r)->Schueler();
        const QString name = s ? s->Nachname() + s->Rufname() : QString();
        const qsizetype n = std::min(name.size(), text.size());
        // An empty text or a row without a pupil gives n = 0 and is skipped; otherwise two empty
        // strings would count as a hit.
        if (n > 0 && QStringView(name).left(n).compare(QStringView(text).left(n), Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

// A valid parent has no children. The tree view asks this for each row, and any other answer would
// make the rows expandable.
int TCSVMeldungenModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FReihenfolge.size());
}

int TCSVMeldungenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cSpaltenAnzahl;
}

QVariant TCSVMeldungenModell::data(const QModelIndex& index, int role) const {
    const TCSVSchueler* m = Meldung(index.row());
    if (!m)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case cSpalteName:
            return NameText(m->Schueler());
        case cSpalteArt:
            return m->MeldungsartAsString();
        // Works on a copy, since replace changes the string it is called on.
        case cSpalteMeldung:
            // One line in the grid; the hint shows the whole message.
            return QString(m->Meldung()).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        default:
            return {};
        }
    case Qt::DecorationRole:
        // The picture is delivered with the name column, which is why the separate picture column
        // can stay hidden.
        return index.column() == cSpalteName ? QVariant(MeldungsBild(m->Schueler())) : QVariant();
    case Qt::ToolTipRole:
        return QString(m->Meldung()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    default:
        return {};
    }
}

QVariant TCSVMeldungenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const char* const titel[] = {"", "Name", "Art", "Meldung"};
        // The range check protects the array access; titel needs exactly one entry per column of
        // TSpalte, so both must change together.
        return section >= 0 && section < cSpaltenAnzahl ? QString::fromLatin1(titel[section]) : QString();
    }
    // With the sort column at -1 no section matches and no header is shaded.
    if (role == Qt::BackgroundRole && section == FSortSpalte)
        return QColor(247, 247, 247);
    return {};
}

// Replaces the view's own search with Suche, which covers surname and first name together. Keys
// typed within the system's input interval add up: "a" and then "d" searches for "ad". After a
// longer pause the text starts afresh.
void TCSVMeldungenBaum::keyboardSearch(const QString& search) {
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    if (jetzt - FLetzteTaste > QApplication::keyboardInputInterval())
        FSuchtext.clear();
    // The time is stored for every key, so the interval runs from the last key and not from the
    // start of the word.
    FLetzteTaste = jetzt;
    FSuchtext += search;
    auto* modell = qobject_cast<TCSVMeldungenModell*>(model());
    const int zeile = modell ? modell->Suche(FSuchtext) : -1;
    // Without a hit the current row stays, but the typed text is kept until the pause has passed.
    if (zeile >= 0) {
        const QModelIndex index = modell->index(zeile, TCSVMeldungenModell::cSpalteName);
        setCurrentIndex(index);
        scrollTo(index);
    }
}

TCSVSchuelerSelectForm::TCSVSchuelerSelectForm(QWidget* AOwner, const TCSVSchuelerListe* liste)
    : QDialog(AOwner, Qt::Window) {
    setObjectName(QStringLiteral("CSVSchuelerSelectForm"));
    setWindowTitle(QStringLiteral("CSV-Import Meldungen"));
    setModal(false);

    ZarvHeader1 = new TZarvHeader(this);
    ZarvHeader1->setObjectName(QStringLiteral("ZarvHeader1"));
    ZarvHeader1->setMinimumHeight(81);
    ZarvHeader1->SetHeaderText(
        {QStringLiteral("Bei der Validierung sind bei folgenden Datensätzen Probleme aufgetreten:")});
    ZarvHeader1->SetCaptionText(
        {QStringLiteral("<b><font color=\"#8080FF\">Übergehen</font></b> bedeutet: Der Schüler kann importiert werden, "
                        "unvollständige Daten werden übergangen"),
         QStringLiteral("<b><font color=\"#8080FF\">Fehler</font></b> bedeutet: Der Schüler kann nicht importiert "
                        "werden")});

    FModell = new TCSVMeldungenModell(this);
    vst = new TCSVMeldungenBaum(this);
    vst->setObjectName(QStringLiteral("vst"));
    vst->setRootIsDecorated(false);
    vst->setUniformRowHeights(true);
    vst->setAllColumnsShowFocus(true);
    vst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vst->setSelectionBehavior(QAbstractItemView::SelectRows);
    vst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst->setModel(FModell);
    // The header gets its sections from the model, so hiding and resizing columns must come after
    // setModel.
    vst->setColumnHidden(TCSVMeldungenModell::cSpalteBild, true);
    // A tree view's header is not clickable by default, and without this sectionClicked would not
    // reach Kopfklick.
    vst->header()->setSectionsClickable(true);
    // The sorted column is marked by its background colour from headerData instead of an arrow.
    vst->header()->setSortIndicatorShown(false);
    vst->header()->resizeSection(TCSVMeldungenModell::cSpalteName, 200);
    vst->header()->resizeSection(TCSVMeldungenModell::cSpalteArt, 90);
    vst->header()->setStretchLastSection(true);
    connect(vst->header(), &QHeaderView::sectionClicked, this, &TCSVSchuelerSelectForm::Kopfklick);
    connect(vst, &QAbstractItemView::doubleClicked, this, &TCSVSchuelerSelectForm::GeheZu);

    btGeheZu = new QPushButton(QStringLiteral("Gehe zu"), this);
    btGeheZu->setObjectName(QStringLiteral("btGeheZu"));
    btGeheZu->setDefault(true);
    connect(btGeheZu, &QPushButton::clicked, this, &TCSVSchuelerSelectForm::GeheZu);
    btAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));
    // Only hides the window; it stays in FInstance with its list, sort order and callback.
    connect(btAbbrechen, &QPushButton::clicked, this, &QWidget::hide);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btGeheZu);
    knoepfe->addWidget(btAbbrechen);
    auto* inhalt = new QVBoxLayout;
    inhalt->setContentsMargins(9, 6, 9, 9);
    inhalt->addWidget(vst, 1);
    inhalt->addLayout(knoepfe);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    aussen->addWidget(ZarvHeader1);
    aussen->addLayout(inhalt, 1);
    resize(760, 420);
    FModell->Binden(liste);
}

// The owner matters only when the window is created; an existing window keeps its first parent and
// gets just the new list and callback.
void TCSVSchuelerSelectForm::MyDoShow(QWidget* AOwner, const TCSVSchuelerListe* ACSVSchuelerenListe,
                                      TOnSelectCSVSchueler cOnSelectCSVSchueler) {
    // Detaches the previous list before the callback changes, so no row of the old list can be
    // handed to the new callback.
    if (FInstance)
        FInstance->FModell->Binden(nullptr);
    else
        FInstance = new TCSVSchuelerSelectForm(AOwner, ACSVSchuelerenListe);
    // The event of the window that shows the list now (a window created for an earlier import window is gone).
    FInstance->FOnSelect = std::move(cOnSelectCSVSchueler);
    FInstance->FModell->Binden(ACSVSchuelerenListe);
    FInstance->show();
    FInstance->raise();
    // The caption follows the current list also when the window was visible already.
    FInstance->ZeigeAnzahl();
}

// Replaces the title set in the constructor. Three messages give "CSV-Validierung: Meldungen (3)",
// and an unbound model counts as 0.
void TCSVSchuelerSelectForm::ZeigeAnzahl() {
    const TCSVSchuelerListe* liste = FModell->Liste();
    setWindowTitle(QStringLiteral("%1 (%2)")
                       .arg(QStringLiteral("CSV-Validierung: Meldungen"))
                       .arg(liste ? liste->Count() : 0));
}

// The hidden window stays bound, so the list must still be detached with Loesen before it changes.
void TCSVSchuelerSelectForm::MyDoClose() {
    if (FInstance)
        FInstance->hide();
}

// Deletes at once and not through the event loop, so it must not be called from the selection
// callback or another handler of this window, which would still be running. Deleting null does
// nothing.
void TCSVSchuelerSelectForm::DoRelease() {
    delete FInstance.data();
    FInstance = nullptr;
}

// The title keeps the old count until NeuBinden or MyDoShow renews it.
void TCSVSchuelerSelectForm::Loesen() {
    if (FInstance)
        FInstance->FModell->Binden(nullptr);
}

void TCSVSchuelerSelectForm::NeuBinden(const TCSVSchuelerListe* liste) {
    if (!FInstance)
        return;
    FInstance->FModell->Binden(liste);
    FInstance->ZeigeAnzahl();
}

TCSVSchuelerSelectForm* TCSVSchuelerSelectForm::Instance() {
    return FInstance.data();
}

void TCSVSchuelerSelectForm::showEvent(QShowEvent* event) {
    ZeigeAnzahl();
    QDialog::showEvent(event);
}

// A click on the name or kind column sorts ascending, and a second click on the same column turns
// the direction. As the name column starts out ascending, the first click on it sorts descending.
// The message column returns to list order.
void TCSVSchuelerSelectForm::Kopfklick(int section) {
    if (section == TCSVMeldungenModell::cSpalteName || section == TCSVMeldungenModell::cSpalteArt) {
        const bool gleiche = FModell->SortSpalte() == section;
        const Qt::SortOrder richtung = gleiche && FModell->SortRichtung() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                                 : Qt::AscendingOrder;
        FModell->Sortieren(section, richtung);
    } else {
        FModell->Sortieren(-1, Qt::AscendingOrder);
    }
}

// Several rows may be selected, but only the current one is handed over. The callback gets a
// pointer to the list's own object, not ownership. With no current row or no callback nothing
// happens.
void TCSVSchuelerSelectForm::GeheZu() {
    const QModelIndex index = vst->currentIndex();
    const TCSVSchueler* m = index.isValid() ? FModell->Meldung(index.row()) : nullptr;
    if (m && FOnSelect)
        FOnSelect(m);
}
