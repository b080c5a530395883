// The module's teacher import from the statistics program's teacher file (LVEXP*.TXT): the file dialog, the header
// with its version, and per line the teacher found or created and brought up to date.
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Dienstbezeichnung.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Konfession.h"
#include "model/Lehramt.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "reports/StatistikFileReader.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/ProgressDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>
#include <array>

namespace {

// The hour columns of a version, each a pair of 1-based columns holding tenths.
struct TStundenSpalten {
    // Five separate reductions per teacher; UebernehmeLvexpZeile adds them up, because TLehrer
    // takes one total through SetErmaessigung.
    std::array<std::pair<int, int>, 5> ermaessigungen;
    std::pair<int, int> andereSchule, mehrunterricht, kontoPlus, kontoMinus;
};

const TStundenSpalten kVersion0 = {
    {{{72, 74}, {77, 79}, {82, 84}, {87, 89}, {92, 94}}}, {95, 97}, {98, 100}, {101, 103}, {104, 106}};
// Used for versions 11 and 13 alike. The reductions start six columns apart here instead of five,
// which moves all the later fields: the hours at another school begin at column 100 instead of 95.
const TStundenSpalten kVersion11 = {
    {{{73, 75}, {79, 81}, {85, 87}, {91, 93}, {97, 99}}}, {100, 102}, {103, 105}, {106, 108}, {109, 111}};

// Rounding instead of truncating matters: a stored 25.5 that comes back as 25.499999 still gives
// 255, where a plain cast would give 254.
int Zehntel(double stunden) {
    return qRound(stunden * 10.0);
}

// Hours are compared in tenths, as whole numbers: a value read back from the database is no change.
template <typename Setter> void SetzeStunden(TLehrer& lehrer, double alt, int neu, Setter setter) {
    // With 25.5 stored and 255 in the file the setter is not called, so an unchanged value gives
    // the teacher no reason to become dirty. With 260 in the file the setter receives 26.0.
    if (Zehntel(alt) != neu)
        (lehrer.*setter)(neu / 10.0);
}

// The catalogue entry of exactly this code; none for an empty code.
template <typename T> T* SucheEintrag(TKennzahlBezeichnungenListe* liste, const QString& kennzahl) {
    // Null tells the caller to leave the teacher's present value alone, so an empty column in the
    // file does not erase anything.
    if (!liste || kennzahl.isEmpty())
        return nullptr;
    // The cast also gives null when the entry found is not a T, so the caller has one case to
    // check for both misses.
    return qobject_cast<T*>(liste->FindByKennzahl(kennzahl, false));
}

} // namespace

// Leads the user from the file choice to the closing message. Cancelling, a missing file, any
// answer but Yes and a rejected header each end the import before a teacher is touched; an
// exception from a bad line passes through to the caller.
void TStatistikDatenModul::LvexpImport() {
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = OpenDialog1(QStringLiteral("Lehrerdaten aus Quendra  importieren..."), dokumente);
    if (name.isEmpty())
        return;
    if (!QFileInfo::exists(name)) {
        FUser->Error(QString(), QStringLiteral("Die Datei ") + name + QStringLiteral(" wurde nicht gefunden!"));
        return;
    }
    if (FUser->Ask(QString(),
                   QStringLiteral("Die Lehrerdaten werden aus der Datei ") + name +
                       QStringLiteral(" eingelesen.\rDurch diesen Vorgang werden Lehrerdaten im System verändert.\r"
                                      "Möchten Sie fortfahren?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
        return;
    bool importiert = false;
    {
        // The block ends the reader's life before the closing message is shown and the refresh is
        // posted.
        TStatistikFileReader reader(name);
        importiert = PruefeLvexpDatei(reader);
    }
    if (!importiert)
        return;
    // With 12 teachers saved and 3 created the message ends in ", davon wurden 3 neu angelegt.";
    // with none created it ends in a full stop.
    const QString angelegt = AngelegteLehrer == 0
                                 ? QStringLiteral(".")
                                 : QStringLiteral(", davon wurden %1 neu angelegt.").arg(AngelegteLehrer);
    FUser->Inform(
        QString(),
        QStringLiteral("Die Daten von %1 Lehrkräften wurden importiert%2").arg(ImportierteLehrer).arg(angelegt));
    PostAktualisieren();
}

// Checks the header against the school's own number, then reads the lines. False means that the
// header was rejected and the user has already been told, so the caller stays silent.
bool TStatistikDatenModul::PruefeLvexpDatei(TStatistikFileReader& reader) {
    // The answer "yes to all" holds for one file. Without this reset it would carry over into the
    // next import, and the counters would go on from the last one.
    LehrerAnlegen = false;
    ImportierteLehrer = 0;
    AngelegteLehrer = 0;
    // The header is not counted: a file of 41 lines gives a maximum of 40, which matches the
    // CurrentLine() - 1 set after each teacher.
    FProgress->SetMax(reader.LineCount() - 1);
    FProgress->SetPosition(0);
    FProgress->SetModus(pmImport);
    FProgress->show();

    const QString schulnummer = GetSchulnummer();
    // An empty file has no header: it is rejected as one with an invalid header.
    const QString kopf15 = reader.Eof() ? QString() : reader.ReadText(1, 15);
    // "HDR.LVEXP." has 10 characters and "HDR.LVEXP11." has 12, so 15 and 17 columns both leave
    // five for the school number.
    const QString kopf17 = reader.Eof() ? QString() : reader.ReadText(1, 17);
    int version = -1;
    if (kopf15 == QStringLiteral("HDR.LVEXP.") + schulnummer)
        version = 0;
    else if (kopf17 == QStringLiteral("HDR.LVEXP11.") + schulnummer)
        version = 11;
    else if (kopf17 == QStringLiteral("HDR.LVEXP13.") + schulnummer)
        version = 13;
    if (version < 0) {
        // Only the part before the school number is compared now, to tell a file of another school
        // from one that is no teacher file at all.
        const QString kennung10 = reader.Eof() ? QString() : reader.ReadText(1, 10);
        const QString kennung12 = reader.Eof() ? QString() : reader.ReadText(1, 12);
        FProgress->hide();
        if (kennung10 == QStringLiteral("HDR.LVEXP.") || kennung12 == QStringLiteral("HDR.LVEXP11.") ||
            kennung12 == QStringLiteral("HDR.LVEXP13."))
            FUser->Error(QString(), QStringLiteral("Die in der Datei ") + reader.FileName() +
                                        QStringLiteral(" angegebene Schulnummer stimmt nicht mit der Schulnummer von "
                                                       "Verko überein.\rDie Daten werden nicht importiert."));
        else
            FUser->Error(QString(), QStringLiteral("Die Datei ") + reader.FileName() +
                                        QStringLiteral(" hat einen ungültigen Vorspann."));
        return false;
    }

    try {
        LiesLvexpZeilen(reader, version);
    } catch (...) {
        // Teachers saved before the bad line stay saved.
        FProgress->hide();
        // The exception goes on past LvexpImport, so after a bad line there is neither a success
        // message nor a refresh. The progress dialog has to be hidden first, or it would stay
        // open.
        throw;
    }
    FProgress->hide();
    return true;
}

// Handles one teacher per line. The first NextLine() steps over the header that PruefeLvexpDatei
// has checked, so a file with nothing but a header imports no one and is still a success.
void TStatistikDatenModul::LiesLvexpZeilen(TStatistikFileReader& reader, int version) {
    for (reader.NextLine(); !reader.Eof();) {
        const QString nachname = reader.ReadText(1, 20);
        const QString rufname = reader.ReadText(21, 40);
        const TDateTime geburtsdatum = reader.ReadDate(41);
        const QString geschlechtText = reader.ReadText(49, 49);
        // Checked before the teacher is looked up, so a line with another value neither creates
        // nor changes anyone. The exception carries column 49 and the line for the message.
        if (geschlechtText != QStringLiteral("1") && geschlechtText != QStringLiteral("2"))
            throw EInvalidRecord(QStringLiteral("Ungültiges Geschlecht"), 49, reader.CurrentLine());
        const int geschlecht = geschlechtText.toInt();
        // Null means that the user declined to create the teacher. Such a line is skipped without
        // being counted, and so is one that changed nothing.
        if (TLehrer* lehrer = FindeOderLegeLehrerAn(nachname, rufname, geschlecht, geburtsdatum))
            if (UebernehmeLvexpZeile(*lehrer, reader, version))
                ++ImportierteLehrer;
        reader.NextLine();
        FProgress->SetPosition(reader.CurrentLine() - 1);
        // The loop keeps the event loop from running, so the progress dialog could not repaint
        // without this call.
        QCoreApplication::processEvents();
    }
}

// A teacher matches when last name, first name, date of birth and sex all agree; a changed surname
// therefore counts as an unknown teacher. Returns null when the user does not want the teacher
// created.
TLehrer* TStatistikDatenModul::FindeOderLegeLehrerAn(const QString& nachname, const QString& rufname, int geschlecht,
                                                     TDateTime geburtsdatum) {
    TLehrerListe& liste = *AppData().LehrerListe();
    // The list is filled on first use; searching it while empty would make every teacher in the
    // file look new.
    if (liste.Count() == 0)
        AppData().ReadLehrerListe();
    for (int i = 0; i < liste.Count(); ++i) {
        TLehrer* lehrer = liste.Items(i);
        // A teacher marked as deleted does not match, so the same person in the file leads to the
        // question below.
        if (lehrer->Deleted())
            continue;
        if (lehrer->Nachname() == nachname && lehrer->Rufname() == rufname &&
            lehrer->Geburtsdatum().ToDate() == geburtsdatum.ToDate() && int(lehrer->Geschlecht()) == geschlecht) {
            // UebernehmeLvexpZeile compares many fields with the file, so the teacher's data are
            // completed before it is returned.
            ReadIfIncomplete(*lehrer);
            return lehrer;
        }
    }
    // Asked for each unknown teacher until the user answers "yes to all"; from then on the rest of
    // the file is created without questions.
    if (!LehrerAnlegen) {
        const QString wen =
            geschlecht == gWeiblich ? QStringLiteral("diese Lehrerin") : QStringLiteral("dieserr Lehrer");
        const TUserAnswer antwort =
            FUser->Ask(QString(),
                       QStringLiteral("%1, %2, geboren %3 ist an dieser Schule noch nicht erfasst.\rSoll %4 angelegt "
                                      "werden?")
                           .arg(nachname, rufname, geburtsdatum.ToGermanDate(), wen),
                       TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::YesToAll, TUserAnswer::Yes);
        if (antwort == TUserAnswer::YesToAll)
            LehrerAnlegen = true;
        else if (antwort != TUserAnswer::Yes)
            return nullptr;
    }
    std::unique_ptr<TLehrer> neu = TtiObject::CreateNew<TLehrer>();
    neu->SetNachname(nachname.trimmed());
    neu->SetRufname(rufname.trimmed());
    neu->SetGeburtsdatum(geburtsdatum);
    neu->SetGeschlecht(geschlecht);
    neu->SetNeuaufnahme(false);
    // The abbreviation is requested after the names are set, because the new teacher is passed
    // along, and before the teacher joins the list in which it has to be unique.
    neu->SetKuerzel(liste.GetGeneratedUniqueKuerzel(neu.get(), *FUser));
    // The plain pointer is taken before the move, since neu is empty afterwards. The list owns the
    // teacher from then on.
    TLehrer* lehrer = neu.get();
    liste.Add(std::move(neu));
    // Counted here although nothing is saved yet; saving is left to UebernehmeLvexpZeile.
    ++AngelegteLehrer;
    return lehrer;
}

// Brings the teacher up to date from the current line and saves if something changed; true means
// saved. All columns are read before the first setter runs, so an exception while reading leaves
// the teacher as it was.
bool TStatistikDatenModul::UebernehmeLvexpZeile(TLehrer& lehrer, const TStatistikFileReader& reader, int version) {
    auto* konfession = SucheEintrag<TKonfession>(AppData().Konfessionen(), reader.ReadText(53, 53));
    auto* dienstbezeichnung =
        SucheEintrag<TDienstbezeichnung>(AppData().Dienstbezeichnungen(), reader.ReadText(54, 58));
    auto* lehramt = SucheEintrag<TLehramt>(AppData().Lehraemter(), reader.ReadText(59, 60));
    TFach* faecher[] = {SucheFachNachKennzahl(reader.ReadText(61, 62)), SucheFachNachKennzahl(reader.ReadText(63, 64)),
                        SucheFachNachKennzahl(reader.ReadText(65, 66))};

    const TStundenSpalten& spalten = version == 0 ? kVersion0 : kVersion11;
    auto zahl = [&reader](std::pair<int, int> spalte) { return reader.ReadNumber(spalte.first, spalte.second); };
    // The regular hours stand before the reductions and have the same columns in each version, so
    // they are not part of the table.
    const int r = reader.ReadNumber(67, 69);
    const int a = zahl(spalten.andereSchule);
    const int m = zahl(spalten.mehrunterricht);
    const int p = zahl(spalten.kontoPlus);
    const int n = zahl(spalten.kontoMinus);
    int e = 0;
    for (const auto& spalte : spalten.ermaessigungen)
        e += zahl(spalte);
    // The hours taught at this school are derived, not read. In tenths: 255 regular, 20 extra, 0
    // from the account, less 30 reduction, 10 into the account and 40 elsewhere gives 195, that is
    // 19.5 hours.
    const int u = r + m + p - e - n - a;

    // The setters run only for a known code that differs from the present one; setting an equal
    // value could mark an unchanged teacher for saving.
    if (konfession && lehrer.KonfessionId() != konfession->OID())
        lehrer.SetKonfession(konfession);
    if (dienstbezeichnung && lehrer.DienstbezeichnungId() != dienstbezeichnung->OID())
        lehrer.SetDienstbezeichnung(dienstbezeichnung);
    if (lehramt && lehrer.LehramtId() != lehramt->OID())
        lehrer.SetLehramt(lehramt);
    if (faecher[0] && lehrer.Fach1() != faecher[0])
        lehrer.SetFach1(faecher[0]);
    if (faecher[1] && lehrer.Fach2() != faecher[1])
        lehrer.SetFach2(faecher[1]);
    if (faecher[2] && lehrer.Fach3() != faecher[2])
        lehrer.SetFach3(faecher[2]);

    SetzeStunden(lehrer, lehrer.Regelstunden(), r, &TLehrer::SetRegelstunden);
    SetzeStunden(lehrer, lehrer.StdAndereSchule(), a, &TLehrer::SetStdAndereSchule);
    SetzeStunden(lehrer, lehrer.Mehrunterricht(), m, &TLehrer::SetMehrunterricht);
    SetzeStunden(lehrer, lehrer.ArbZeitKontoPlus(), p, &TLehrer::SetArbZeitKontoPlus);
    SetzeStunden(lehrer, lehrer.ArbZeitKontoMinus(), n, &TLehrer::SetArbZeitKontoMinus);
    SetzeStunden(lehrer, lehrer.Ermaessigung(), e, &TLehrer::SetErmaessigung);
    SetzeStunden(lehrer, lehrer.StdUnterrichtHier(), u, &TLehrer::SetStdUnterrichtHier);

    // An unchanged teacher is not written and does not count as imported, so importing the same
    // file twice can report 0 the second time.
    if (!lehrer.Dirty())
        return false;
    lehrer.Save();
    return true;
}

// Takes the first subject of the school with exactly this code. Null makes the caller keep the
// teacher's present subject.
TFach* TStatistikDatenModul::SucheFachNachKennzahl(const QString& kennzahl) {
    TFaecherListe* faecher = AppData().Schule()->Faecher();
    for (int i = 0; i < faecher->Count(); ++i)
        if (faecher->Items(i)->Kennzahl() == kennzahl)
            return faecher->Items(i);
    return nullptr;
}

void TStatistikDatenModul::PostAktualisieren() {
    // The main window refreshes its tree on F5: its refresh command, run once the import's dialogs are gone.
    for (QWidget* fenster : QApplication::topLevelWidgets())
        if (auto* aktualisieren = fenster->findChild<QAction*>(QStringLiteral("AktualisierenAction"))) {
            // Queued, so the refresh runs from the event loop after LvexpImport has returned, not
            // in the middle of it.
            QMetaObject::invokeMethod(aktualisieren, &QAction::trigger, Qt::QueuedConnection);
            return;
        }
}
