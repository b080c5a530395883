/*
 * Shows the enrolments of one course in a sortable, searchable list with counts by sex, and prints
 * them. The list is built by Fuellen from the course's references held in memory, and each row
 * keeps a pointer to its reference, on which sorting and searching work. Header clicks pass
 * through KopfGeklickt to Sortieren, which remembers column and direction so that a refill can
 * restore them. Printing takes another path: it queries the database again and hands the open
 * query to a report. The course has to outlive the dialog.
 */
#include "operations/KursbelegungAnzeigenForm.h"

#include "base/Exception.h"
#include "base/NamensOrdnung.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Kurs.h"
#include "model/KursBelegungRefListe.h"
#include "model/ObjectHelpers.h"
#include "reports/FreierReport.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ResDataModule.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// The values are the column positions: header labels, cell texts and the section numbers of header
// clicks rely on this order.
enum TBelegungSpalte { bsGeschlecht, bsNachname, bsRufname, bsGruppe, bsVon, bsBis, bsNiveau };

// Works only on rows to which Fuellen has attached a reference. The row does not own it, so the
// course's list must keep it as long as the row exists.
const TKursBelegungRef* RefVon(const QTreeWidgetItem& eintrag) {
    return static_cast<const TKursBelegungRef*>(eintrag.data(0, Qt::UserRole).value<void*>());
}

int Vergleich(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The order of two enrolments by a column: its value, then the surname (the names: each other).
int BelegungVergleich(const TKursBelegungRef& a, const TKursBelegungRef& b, int spalte) {
    // Worked out in advance because it breaks ties for the other columns: of two enrolments that
    // both start in half-year 1, Ahrens comes before Meier.
    const int nachname = NamensVergleich(a.Nachname(), b.Nachname());
    int ergebnis = 0;
    switch (spalte) {
    case bsGeschlecht:
        ergebnis = Vergleich(int(a.Geschlecht()), int(b.Geschlecht()));
        break;
    case bsNachname:
        // Leaves early, since the surname cannot break its own tie; Meier Anna comes before Meier
        // Bernd through the first name.
        return nachname != 0 ? nachname : NamensVergleich(a.Rufname(), b.Rufname());
    case bsRufname:
        ergebnis = NamensVergleich(a.Rufname(), b.Rufname());
        break;
    case bsGruppe:
        ergebnis = AnsiCompareText(a.GruppenName(), b.GruppenName());
        break;
    case bsVon:
        ergebnis = Vergleich(a.Von(), b.Von());
        break;
    case bsBis:
        ergebnis = Vergleich(a.Bis(), b.Bis());
        break;
    default:
        ergebnis = AnsiCompareText(a.NiveauBezeichnungKurz(), b.NiveauBezeichnungKurz());
        break;
    }
    return ergebnis != 0 ? ergebnis : nachname;
}

class TBelegungEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the references instead of the cell texts, so half-years sort as numbers and the sex
    // column, which has only an icon, sorts at all. In descending order Qt swaps the two operands,
    // which reverses the surname tie-break as well.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : bsNachname;
        return BelegungVergleich(*RefVon(*this), *RefVon(other), spalte) < 0;
    }
};

// The list with the incremental search over surname and first name written together.
class TBelegungListe : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Replaces Qt's search in the current column. Keys typed in quick succession add up to one
    // search text, and the first row from the top that matches becomes current; without a match
    // the selection stays.
    void keyboardSearch(const QString& search) override {
        // The timer is invalid before the first key; later a pause longer than Qt's input interval
        // starts a new search text.
        if (!FZeit.isValid() || FZeit.elapsed() > QApplication::keyboardInputInterval())
            FSuche.clear();
        FZeit.restart();
        FSuche += search;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            const TKursBelegungRef* ref = RefVon(*topLevelItem(i));
            const QString name = ref->Nachname() + ref->Rufname();
            // Both sides are cut to the shorter length: "mei" finds "MeierAnna", and typing on
            // past the end of a full name still matches that name.
            const int laenge = int(qMin(name.size(), FSuche.size()));
            if (AnsiSameText(name.left(laenge), FSuche.left(laenge))) {
                setCurrentItem(topLevelItem(i));
                return;
            }
        }
    }

private:
    QString FSuche;
    QElapsedTimer FZeit;
};

} // namespace

TKursbelegungAnzeigenForm::TKursbelegungAnzeigenForm(QWidget* owner, TKurs& AKurs, TAssistentUmgebung umgebung)
    : TModalDialog(owner), FKurs(AKurs), FUmgebung(std::move(umgebung)) {
    setObjectName("KursbelegungAnzeigenForm");
    setWindowTitle(QStringLiteral("Kursbelegung "));
    // Has to come before Fuellen, which goes through this same reference list.
    ReadIfEmpty(*FKurs.BelegungsReferenzen());

    lvBelegung = new TBelegungListe(this);
    lvBelegung->setObjectName("lvBelegung");
    lvBelegung->setRootIsDecorated(false);
    lvBelegung->setHeaderLabels({QString(), QStringLiteral("Nachname"), QStringLiteral("Rufname"),
                                 QStringLiteral("Gruppe"), QStringLiteral("von"), QStringLiteral("bis"),
                                 QStringLiteral("Niveau")});
    lvBelegung->header()->setSectionsClickable(true);
    // Needed for more than the arrow: sortColumn() gives -1 while the indicator is hidden, and the
    // comparison of the rows would then fall through to the level.
    lvBelegung->header()->setSortIndicatorShown(true);
    lvBelegung->setColumnWidth(bsGeschlecht, 28);
    lvBelegung->setColumnWidth(bsNachname, 140);
    lvBelegung->setColumnWidth(bsRufname, 110);
    lvBelegung->setColumnWidth(bsGruppe, 80);
    lvBelegung->setColumnWidth(bsVon, 40);
    lvBelegung->setColumnWidth(bsBis, 40);
    // The coloured background tells the user that a record filter is active.
    if (AppData().FilterAktiv()) {
        QPalette farben = lvBelegung->palette();
        farben.setColor(QPalette::Base, TResDataModule::FilterColor());
        lvBelegung->setPalette(farben);
    }

    const auto bild = [this](TResDataModule::TCommonImage nummer, const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setPixmap(TResDataModule::Common(nummer).pixmap(16, 16));
        return label;
    };
    lblWeiblich = new QLabel(this);
    lblWeiblich->setObjectName("lblWeiblich");
    lblMaennlich = new QLabel(this);
    lblMaennlich->setObjectName("lblMaennlich");
    lblAnzahl = new QLabel(this);
    lblAnzahl->setObjectName("lblAnzahl");
    auto* lblAnzahlText = new QLabel(QStringLiteral("Anzahl Schüler:"), this);
    lblAnzahlText->setObjectName("lblAnzahlText");

    auto* drucken = new QPushButton(QStringLiteral("Drucken"), this);
    drucken->setObjectName("btnDrucken");
    QPushButton* schliessen = AddResultButton(QStringLiteral("Schliessen"), "btnSchliessen", mrOk);
    // Closing is the only way out, so Escape and Enter both lead to the same button.
    SetCancelButton(schliessen);
    SetDefaultButton(schliessen);
    SetInitialFocus(lvBelegung);
    connect(drucken, &QPushButton::clicked, this, &TKursbelegungAnzeigenForm::Drucken);
    connect(lvBelegung->header(), &QHeaderView::sectionClicked, this, &TKursbelegungAnzeigenForm::KopfGeklickt);

    auto* zaehler = new QHBoxLayout();
    zaehler->addWidget(bild(TResDataModule::cImgSchuelerin, "imgWeiblich"));
    zaehler->addWidget(lblWeiblich);
    zaehler->addSpacing(12);
    zaehler->addWidget(bild(TResDataModule::cImgSchueler, "imgMaennlich"));
    zaehler->addWidget(lblMaennlich);
    zaehler->addSpacing(12);
    zaehler->addWidget(lblAnzahlText);
    zaehler->addWidget(lblAnzahl);
    zaehler->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvBelegung, 1);
    layout->addLayout(zaehler);
    layout->addLayout(ButtonRow({drucken, schliessen}));
    resize(560, 420);
    // Last, because it writes to the list and to the three count labels created above.
    Fuellen();
}

TKursbelegungAnzeigenForm::~TKursbelegungAnzeigenForm() = default;

void TKursbelegungAnzeigenForm::showEvent(QShowEvent* event) {
    // Composed at each showing, so it follows the course's current caption and level. The three
    // texts are inserted in one pass, so a percent sign in the caption is not taken for a
    // placeholder.
    setWindowTitle(QStringLiteral("%1 %2 (%3)")
                       .arg(QStringLiteral("Kursbelegung "), FKurs.Caption(), FKurs.NiveauBezeichnungKurz()));
    TModalDialog::showEvent(event);
}

// Rebuilds all rows from the references in their list order and counts as it goes. It can be
// called again at any time; clear() deletes the old rows but not the references.
void TKursbelegungAnzeigenForm::Fuellen() {
    lvBelegung->clear();
    int weiblich = 0;
    int maennlich = 0;
    for (TKursBelegungRef* ref : *FKurs.BelegungsReferenzen()) {
        // References marked as deleted are still in the course's list, but appear neither as rows
        // nor in the counts.
        if (ref->Deleted())
            continue;
        if (ref->Geschlecht() == gWeiblich)
            ++weiblich;
        else if (ref->Geschlecht() == gMaennlich)
            ++maennlich;
        auto* eintrag = new TBelegungEintrag(lvBelegung);
        eintrag->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(ref)));
        eintrag->setIcon(bsGeschlecht, TResDataModule::Common(ref->Geschlecht() == gWeiblich
                                                                  ? TResDataModule::cImgSchuelerin
                                                                  : TResDataModule::cImgSchueler));
        eintrag->setText(bsNachname, ref->Nachname());
        eintrag->setText(bsRufname, ref->Rufname());
        eintrag->setText(bsGruppe, ref->GruppenName());
        eintrag->setText(bsVon, QString::number(ref->Von()));
        eintrag->setText(bsBis, QString::number(ref->Bis()));
        eintrag->setText(bsNiveau, ref->NiveauBezeichnungKurz());
    }
    lblWeiblich->setText(QString::number(weiblich));
    lblMaennlich->setText(QString::number(maennlich));
    lblAnzahl->setText(QString::number(weiblich + maennlich));
    // New rows arrive in list order, so a sorting chosen earlier has to be applied again.
    if (FSortSpalte >= 0)
        Sortieren(FSortSpalte, FAbsteigend);
}

void TKursbelegungAnzeigenForm::Sortieren(int spalte, bool absteigend) {
    FSortSpalte = spalte;
    FAbsteigend = absteigend;
    // Also sets the header's indicator to this column, which the row comparison reads to know what
    // to compare. Sorting happens only on this call; the list does not keep itself sorted.
    lvBelegung->sortItems(spalte, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QColor grau(0xF7, 0xF7, 0xF7);
    // The sorted column is shaded. The empty brush removes the shade from the column sorted
    // before.
    for (int i = 0; i < lvBelegung->topLevelItemCount(); ++i)
        for (int c = 0; c < lvBelegung->columnCount(); ++c)
            lvBelegung->topLevelItem(i)->setBackground(c, c == spalte ? QBrush(grau) : QBrush());
}

void TKursbelegungAnzeigenForm::KopfGeklickt(int spalte) {
    // The level column acts as a reset instead of a sort key. The remembered column must be
    // cleared before Fuellen runs, or the refill would sort again.
    if (spalte == bsNiveau) {
        // The list order of the references again, without a sorted column.
        FSortSpalte = -1;
        FAbsteigend = false;
        lvBelegung->header()->setSortIndicator(-1, Qt::AscendingOrder);
        Fuellen();
        return;
    }
    // A new column starts ascending, a repeated click turns the direction: surname, surname, first
    // name gives ascending, descending, ascending.
    Sortieren(spalte, spalte == FSortSpalte ? !FAbsteigend : false);
}

// Ends with a complete WHERE condition so that Drucken can append the leavers' restriction. The
// names delivered, such as the alias Gruppe, are those the report asks for as columns.
QString TKursbelegungAnzeigenForm::DruckSQL() {
    return QStringLiteral("SELECT b.Id, b.UpdateCount, b.KursId, b.von, b.bis, b.Niveau, \r\n  g.Bezeichnung as "
                          "Gruppe, g.id as GruppeID, p.Nachname, p.Rufname, p.Vornamen, p.Geschlecht, j.id as JGDID ") +
           QStringLiteral("FROM   belegung b INNER JOIN jahrgangsdaten j ON (b.JahrgangsdatenId=j.Id)              "
                          "INNER JOIN gruppe g ON (j.GruppeId=g.Id)              INNER JOIN person p ON "
                          "(j.SchuelerId=p.Id) WHERE   (b.KursId = :KursId)");
}

// Prints what the database holds, so changes still only in memory and the sorting of the list do
// not reach the report.
void TKursbelegungAnzeigenForm::Drucken() {
    TMessageBoxUserInteraction eigene(this);
    // The environment's message handler is used if there is one; the local one on this dialog
    // serves otherwise and therefore lives outside the try block.
    IUserInteraction& ui = FUmgebung.Ui ? *FUmgebung.Ui : eigene;
    try {
        const std::unique_ptr<TSqlConnection> verbindung =
            OpenDirectConnection(FUmgebung.Params ? FUmgebung.Params() : CurrentDirectConnectionParams());
        TSqlQuery query(*verbindung);
        TApplicationData& appData = AppData();
        // The filter comes first and brings a complete statement of its own; hidden leavers only
        // count without it, and the plain statement is the last choice.
        const bool gefiltert = appData.FilterAktiv();
        if (gefiltert)
            query.SetSQL(appData.GetFilterKursJahrgangsdaten());
        else if (appData.AbgaengerAusblenden())
            query.SetSQL(DruckSQL() + QStringLiteral("\r\n") + TApplicationData::GetFilterBefristeteVorgaenge_Kurs());
        else
            query.SetSQL(DruckSQL());
        // Only after SetSQL, and only for the filter's statement, which alone contains the
        // filter's parameters. The course number is bound in all three cases.
        if (gefiltert)
            appData.Filter().BindParams(query);
        query.SetParamAsInt64(QStringLiteral("KursID"), FKurs.OID().AsInteger());
        query.Open();
        // The report works on the open query. Being declared after the query and the connection,
        // it is destroyed before them.
        tFreierReport bericht(QStringLiteral("Kursbelegung %1").arg(FKurs.Caption()), true,
                              {QStringLiteral("Nachname"), QStringLiteral("Rufname"), QStringLiteral("Gruppe"),
                               QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Niveau")},
                              query, this);
        // If set, this function receives the finished report in place of the normal display.
        if (FBerichtZeigen)
            FBerichtZeigen(bericht);
        else
            bericht.Show();
    } catch (const std::exception& e) {
        // Reached by a failed connection, query or report alike; the dialog stays open.
        ui.Inform(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
    }
}
