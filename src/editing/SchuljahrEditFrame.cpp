/*
 * Shows one school year and, for a new one, gives it its designation and its place in the
 * application's list of years. Loading fills the designation field, the sign for the running year
 * and the pupil counts in FillContent, while BindControls decides whether the designation can be
 * typed. Saving runs through the pair BeforeSave and AfterSave, which share FWarNeu: the first
 * notes that the year is new, the second hands such a year to the list. The two must run in this
 * order around one save.
 */
#include "editing/SchuljahrEditFrame.h"

#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareLabel.h"
#include "controls/ObjectAwarenessController.h"
#include "model/ApplicationData.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/SchuljahrListe.h"
#include "shell/AnzahlPanel.h"
#include "shell/FrameBerichtePopup.h"
#include "shell/ResDataModule.h"

#include <QtCore/QDate>
#include <QtWidgets/QLabel>

#include <algorithm>

TSchuljahrEditFrame::TSchuljahrEditFrame(IUserInteraction* user) : TDetailFrame(user) {
    setObjectName(QStringLiteral("SchuljahrEditFrame"));
    resize(451, 304);
    // The main view is asked for through a function at the time of use, not passed as a pointer
    // fixed at construction.
    new TFrameBerichtePopup(*this, [this] { return GetMainView(); }, SchuljahrFrameBerichte());

    oaeBezeichnung = new TObjectAwareLabeledEdit(this);
    oaeBezeichnung->setObjectName(QStringLiteral("oaeBezeichnung"));
    oaeBezeichnung->EditLabel()->setText(QStringLiteral("&Bezeichnung"));
    oaeBezeichnung->SetLabelPosition(lpAbove);
    oaeBezeichnung->setGeometry(16, 32, 121, 23);
    oaeBezeichnung->SetFieldName(QStringLiteral("Bezeichnung"));
    // Locked from the start; BindControls opens the field for a new year, and AfterSave locks it
    // again.
    oaeBezeichnung->setEnabled(false);
    oaeBezeichnung->SetController(&ObjectAwarenessController());
    oaeBezeichnung->setToolTip(QStringLiteral("Format: JJJJ/JJ, z. B. 2026/27"));

    // Not bound: it only says whether the shown year is the running one.
    oalbLaufendesSchuljahr = new TObjectAwareLabel(this);
    oalbLaufendesSchuljahr->setObjectName(QStringLiteral("oalbLaufendesSchuljahr"));
    oalbLaufendesSchuljahr->setText(QStringLiteral("Laufendes Schuljahr"));
    QFont fett = oalbLaufendesSchuljahr->font();
    fett.setBold(true);
    oalbLaufendesSchuljahr->setFont(fett);
    oalbLaufendesSchuljahr->setForegroundRole(QPalette::Highlight);
    oalbLaufendesSchuljahr->setGeometry(152, 34, 200, 19);
    oalbLaufendesSchuljahr->hide();

    // Icons of the common image list: 10 female, 11 male.
    pnlAnzahl = new TAnzahlPanel(QStringLiteral("pnlAnzahl"), QStringLiteral("Anzahl Schüler"),
                                 QStringLiteral("lblAnzahlSchueler"), QStringLiteral("lblAnzahlWeiblich"),
                                 QStringLiteral("lblAnzahlMaennlich"), 10, 11, this);
    pnlAnzahl->setFrameShape(QFrame::NoFrame);
    panMitAbgaengern = new QLabel(QStringLiteral("mit Abgängern und \r\nbefristet Abwesenden"));
    panMitAbgaengern->setObjectName(QStringLiteral("panMitAbgaengern"));
    panMitAbgaengern->setAlignment(Qt::AlignCenter);
    panMitAbgaengern->setWordWrap(true);
    panMitAbgaengern->setMargin(4);
    panMitAbgaengern->setAutoFillBackground(true);
    QPalette farbe = panMitAbgaengern->palette();
    farbe.setColor(QPalette::Window, TResDataModule::AbgaengerColor());
    panMitAbgaengern->setPalette(farbe);
    pnlAnzahl->AddRight(panMitAbgaengern);
    pnlAnzahl->setGeometry(8, 72, 435, 72);
    pnlAnzahl->hide();
    hide();
}

TSchuljahrEditFrame::~TSchuljahrEditFrame() {
    // The year is settled here, while the frame's own steps can still run; an error of that save is dropped.
    try {
        // An exception that left a destructor would end the program, hence the catch for
        // everything.
        SetContent(nullptr);
    } catch (...) {
    }
}

TSchuljahr* TSchuljahrEditFrame::Schuljahr() const {
    return static_cast<TSchuljahr*>(Content());
}

const QMetaObject& TSchuljahrEditFrame::ContentClass() const {
    return TSchuljahr::staticMetaObject;
}

QString TSchuljahrEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Schuljahrsdaten geändert. Wollen Sie die Änderungen speichern?");
}

// Takes the highest start year among the years not deleted and adds one: with 2025 and 2026 in the
// list the result is "2027/28". The second half is padded to two digits, so a start in 2099 gives
// "2099/00". Without a usable year the month decides: 31 July 2026 gives "2025/26", 1 August 2026
// gives "2026/27".
QString TSchuljahrEditFrame::VorgeschlageneBezeichnung(const TSchuljahrListe* liste, const QDate& heute) {
    int letztes = -1;
    if (liste)
        for (int i = 0; i < liste->Count(); ++i) {
            const TSchuljahr* jahr = liste->Items(i);
            if (!jahr->Deleted())
                letztes = std::max(letztes, jahr->GetSchuljahr4());
        }
    const int anfang = letztes > 0 ? letztes + 1 : (heute.month() >= 8 ? heute.year() : heute.year() - 1);
    return QStringLiteral("%1/%2").arg(anfang).arg((anfang + 1) % 100, 2, 10, QLatin1Char('0'));
}

void TSchuljahrEditFrame::BindControls(TBaseObject* object) {
    // The base binds first, so that the enabling set below has the last word.
    TDetailFrame::BindControls(object);
    // Only a year never saved takes a designation.
    oaeBezeichnung->setEnabled(object && IstNeu());
}

void TSchuljahrEditFrame::FillContent() {
    // A designation already present is kept, so filling the frame again does not overwrite what
    // was entered.
    if (Schuljahr() && IstNeu() && Schuljahr()->Bezeichnung().isEmpty())
        Schuljahr()->SetBezeichnung(VorgeschlageneBezeichnung(AppData().SchuljahrListe(), QDate::currentDate()));
    oalbLaufendesSchuljahr->setVisible(Schuljahr() && Schuljahr()->Aktuell());
    ZeigeAnzahl();
    // The note on leavers shows only while they are not hidden and no filter is active.
    panMitAbgaengern->setVisible(!(AppData().AbgaengerAusblenden() || AppData().FilterAktiv()));
}

void TSchuljahrEditFrame::ZeigeAnzahl() {
    TSchuljahr* schuljahr = Schuljahr();
    pnlAnzahl->setVisible(schuljahr != nullptr);
    if (!schuljahr)
        return;
    // Zeroed before counting, so that the numbers of the year shown before do not stand beside
    // this one if the count fails.
    pnlAnzahl->Setze(0, 0, 0);
    int weiblich = 0;
    int maennlich = 0;
    const int gesamt = SchuelerGeschlechterSchuljahr(*schuljahr, weiblich, maennlich, User());
    pnlAnzahl->Setze(gesamt, weiblich, maennlich);
}

void TSchuljahrEditFrame::BeforeSave() {
    // Noted before the save, because AfterSave can no longer ask the saved year whether it was
    // new. The list's count can be 0 here since a new year joins it only in AfterSave.
    FWarNeu = IstNeu();
    // The first year ever saved becomes the running one.
    if (FWarNeu && AppData().SchuljahrListe()->Count() == 0) {
        // Set before the save so that the flag is written together with the year.
        Schuljahr()->SetAktuell(true);
        oalbLaufendesSchuljahr->setVisible(true);
    }
}

void TSchuljahrEditFrame::AfterSave() {
    oaeBezeichnung->setEnabled(false);
    // The list takes over ownership of the object the frame still shows. The check on FWarNeu
    // keeps a year that is already in the list from getting a second owner.
    if (FWarNeu)
        AppData().SchuljahrListe()->Add(std::unique_ptr<TSchuljahr>(Schuljahr()));
    FWarNeu = false;
}
