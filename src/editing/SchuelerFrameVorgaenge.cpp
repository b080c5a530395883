// The pupil frame's time-limited procedures (page 1) and the leaver change a save brings.
#include "editing/SchuelerFrame.h"

#include "editing/FormSuchenErsetzen.h"

#include "base/AktualisierenEvent.h"
#include "editing/AdressenGrid.h"
#include "editing/DatumFelder.h"
#include "editing/KontakteGrid.h"
#include "editing/SchuelerGrids.h"
#include "editing/VerantwortlicheGrid.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/CurrEdit.h"
#include "controls/CxHelper.h"
#include "controls/DateEdit.h"
#include "editing/BelegungenEditFrame.h"
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"
#include "editing/JahrgangsdatenEditFrame.h"
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/BelegungenListe.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/HelperLernmittel.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/Lehrer.h"
#include "model/ModelHelpers.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/PersonenListe.h"
#include "model/Profil.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/Sonderpaed.h"
#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModalDialog.h"
#include "shell/SetzeRecht.h"
#include "shell/FrameBerichtePopup.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Procedures' dates: earlier ones (and the day itself) are shown empty.
TDateTime VorgangSchwelle() {
    // The comparison in VorgangDatumText is strict, so the first date shown is 02.01.1960.
    return TDateTime::ParseGermanDate(QStringLiteral("01.01.1960"));
}

// Turns a stored date into cell text. A default date from an emptied cell falls below the
// threshold and shows as blank instead of as some early day.
QString VorgangDatumText(TDateTime datum) {
    return datum > VorgangSchwelle() ? datum.ToGermanDate() : QString();
}

QString AbgaengerText(const TBefristeterVorgang& vorgang) {
    // The current relevance is asked first. A procedure that meets both tests would otherwise stop
    // at "relevant" and never show "Akt. rel.".
    if (vorgang.IstAktuellAbgaengerRelevant())
        return QStringLiteral("Akt. rel.");
    return vorgang.IstAbgaengerRelevant() ? QStringLiteral("relevant") : QStringLiteral("n. rel.");
}

} // namespace

// Packs the state before and after editing into one number: 0 for never a leaver, 1 for has become
// one, 2 for is no longer one, 3 for still one. The 2 comes from the copy, the 1 from the pupil. A
// missing copy or pupil counts as no leaver.
int TSchuelerFrame::AbgaengerWechselErmitteln() const {
    const TSchueler* schueler = GetSchueler();
    const auto* kopie = Kopie();
    const bool warAbgaenger = kopie && kopie->BefristeteVorgaenge()->IstAktuellAbgaenger();
    const bool istAbgaenger = schueler && schueler->BefristeteVorgaenge()->IstAktuellAbgaenger();
    return (warAbgaenger ? 2 : 0) + (istAbgaenger ? 1 : 0);
}

void TSchuelerFrame::FillGridVorgaenge() {
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    // Filling changes items, and VorgangBearbeitet must not take these changes for the user's
    // input. The flag is dropped again before the first row is selected.
    FVorgaengeFuellen = true;
    TcxHelper::DeleteRecords(*ViewVorgang);
    TBefristeteVorgaengeListe* vorgaenge = schueler->BefristeteVorgaenge();
    // Deleted procedures get no row, so a row number is not a list index. The pointer in the last
    // column provides the link back.
    for (int i = 0; i < vorgaenge->Count(); ++i) {
        TBefristeterVorgang* vorgang = vorgaenge->Items(i);
        if (vorgang->Deleted())
            continue;
        auto* text = new QStandardItem(vorgang->Vorgang());
        auto* abgaenger = new QStandardItem(AbgaengerText(*vorgang));
        abgaenger->setEditable(false);
        // This replaces the whole flag set: the cell remains enabled but can be neither selected
        // nor edited, as its text is derived from the procedure.
        abgaenger->setFlags(Qt::ItemIsEnabled);
        auto* von = new QStandardItem(VorgangDatumText(vorgang->Von()));
        auto* bis = new QStandardItem(VorgangDatumText(vorgang->Bis()));
        auto* ptr = new QStandardItem();
        // VorgangAn reads this pointer back from column 4 under the same role. Column and role
        // must stay the same in both places.
        ptr->setData(QVariant::fromValue<QObject*>(vorgang), Qt::UserRole);
        ViewVorgang->appendRow({text, abgaenger, von, bis, ptr});
    }
    FVorgaengeFuellen = false;
    if (ViewVorgang->rowCount() > 0)
        GridVorgang->setCurrentIndex(ViewVorgang->index(0, 0));
}

// An unknown row, such as the -1 of an invalid index, has no item and gives nullptr. Callers rely
// on this and pass the current row without checking it.
TBefristeterVorgang* TSchuelerFrame::VorgangAn(int row) const {
    QStandardItem* ptr = ViewVorgang->item(row, 4);
    return ptr ? qobject_cast<TBefristeterVorgang*>(ptr->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

// Takes an edited cell into the procedure and then rewrites the row from the procedure. The cells
// therefore show what the model kept, whether the input was accepted, shortened or rejected.
void TSchuelerFrame::VorgangBearbeitet(int row, int column) {
    // Changes made by the code itself end here: those of a fill or the write-back below, and those
    // while the pupil is being put into the form.
    if (FVorgaengeFuellen || bSchuelerToForm)
        return;
    TBefristeterVorgang* vorgang = VorgangAn(row);
    if (!vorgang)
        return;
    const QString text = ViewVorgang->item(row, column)->text();
    // An unreadable date is ignored: the cell shows the stored one again.
    try {
        switch (column) {
        case 0:
            // The text is cut to 100 characters before it is stored, and the write-back shows the
            // shortened form.
            vorgang->SetVorgang(text.left(100));
            break;
        case 2:
        case 3: {
            // An emptied cell skips the parsing and passes on this default date. Text that cannot
            // be parsed leaves the switch before any setter is called.
            TDateTime datum;
            if (!text.trimmed().isEmpty() && !TDateTime::TryParseGermanDate(text, datum))
                break;
            // A start moved behind the end pulls the end along. With an end of 01.05. and a new
            // start of 10.05., both become 10.05.
            if (column == 2) {
                vorgang->SetVon(datum);
                if (vorgang->Bis() < vorgang->Von())
                    vorgang->SetBis(vorgang->Von());
            } else {
                vorgang->SetBis(datum);
            }
            break;
        }
        default:
            break;
        }
    } catch (const Exception&) {
    }
    // All four cells are rewritten, not just the edited one, because a new start can move the end
    // and a date can change the leaver text. The flag keeps setText from calling this method
    // again. Errors thrown by the setters are dropped, and the stored values reappear here.
    FVorgaengeFuellen = true;
    ViewVorgang->item(row, 0)->setText(vorgang->Vorgang());
    ViewVorgang->item(row, 1)->setText(AbgaengerText(*vorgang));
    ViewVorgang->item(row, 2)->setText(VorgangDatumText(vorgang->Von()));
    ViewVorgang->item(row, 3)->setText(VorgangDatumText(vorgang->Bis()));
    FVorgaengeFuellen = false;
}

// Adds a procedure and opens its name for typing at once. The list takes over the object; the grid
// is then rebuilt from the list.
void TSchuelerFrame::VorgangHinzufuegen() {
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    // From today, without an end.
    auto vorgang = TtiObject::CreateNew<TBefristeterVorgang>();
    schueler->BefristeteVorgaenge()->Add(std::move(vorgang));
    FillGridVorgaenge();
    // The fill has just selected row 0. The new procedure is looked for in the last row, as the
    // rows follow the list's order.
    const QModelIndex zelle = ViewVorgang->index(ViewVorgang->rowCount() - 1, 0);
    GridVorgang->setCurrentIndex(zelle);
    GridVorgang->setFocus();
    GridVorgang->edit(zelle);
}

// The procedure is only marked as deleted; its row goes because the refill skips marked ones.
// Without a current row nothing happens.
void TSchuelerFrame::VorgangEntfernen() {
    if (TBefristeterVorgang* vorgang = VorgangAn(GridVorgang->currentIndex().row())) {
        vorgang->SetDeleted(true);
        FillGridVorgaenge();
    }
}

void TSchuelerFrame::BefristeteVorgaengeInfo() {
    User().Inform(QString(),
                  QStringLiteral("Folgende Wörter in einem befristeten Vorgang beeinflussen für die Dauer der "
                                 "Befristung die Anzeige und somit auch die Berichte:\r\rSchüleraustausch, Ausland, "
                                 "Abwesenheit, Beurlaubung\r\rDas heißt, Schüler(innen) mit solchen Einträgen werden "
                                 "nur angezeigt bzw. gezählt, wenn die Option \"Nicht Aktive einblenden\" aktiviert "
                                 "ist!"));
}
