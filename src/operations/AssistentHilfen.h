#pragma once
// What the promotion and the admission wizard share: the services of the main window they use, the picture of a
// pupil entry, and the target side (the list of a branch's groups, the combined-class choice).
#include "base/Log.h"
#include "model/DirectConnection.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSignalBlocker>
#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class INavigationTreeHost;
class IUserInteraction;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QWidget;
class TGruppe;
class TSchulgliederung;
class TSchuljahr;
class TtiObject;

// The main window's services a wizard calls; an empty function stands for the plain default.
struct TAssistentUmgebung {
    // Messages and questions; nullptr: message boxes over the wizard.
    IUserInteraction* Ui = nullptr;
    // The wait display of the main window, on and off.
    std::function<void(bool)> Warteanzeige;
    // The list message dialog with OK (ZeigeMeldungsliste) and with OK and Cancel (ZeigeMeldungslisteOKAbbrechen);
    // each gives the modal result.
    std::function<int(QWidget*, const QStringList&, const QString&, int)> Meldungsliste;
    std::function<int(QWidget*, const QStringList&, const QString&, int)> MeldungslisteOKAbbrechen;
    // The login of the direct reads (latest end date, repeated grades); empty: the options' login.
    std::function<TSqlConnectionParams()> Params;
    // The main window's logger.
    TLogger Log = TLogger::Get(QStringLiteral("Main"));
};

// The services as the main window (the host of the navigation tree) gives them: its messages and its wait display;
// the list dialogs, the login and the logger as by default.
TAssistentUmgebung AssistentUmgebungVon(INavigationTreeHost& host);

// The wait display on for the lifetime of the object (nothing for an empty function).
class TWarteanzeigeAn {
public:
    explicit TWarteanzeigeAn(const std::function<void(bool)>& anzeige);
    ~TWarteanzeigeAn();
    TWarteanzeigeAn(const TWarteanzeigeAn&) = delete;
    TWarteanzeigeAn& operator=(const TWarteanzeigeAn&) = delete;

private:
    const std::function<void(bool)>& FAnzeige;
};

// The target group (when it is stored) and the target branch go into the wizard's save run as guarded updates
// (Id and the version read), so that the run writes nothing and fails with the concurrency message when another
// workstation deleted or changed either since the wizard read it. Null is skipped.
void ZielVersionenPruefen(TGruppe* gruppe, TSchulgliederung* gliederung);

// The picture of a pupil by gender: 0 image 17, 1 image 11, 2 image 10 of the common list.
QIcon SchuelerBild(int geschlecht);

// Fills the list with the branch's groups (read first when unread, each read when it holds its key only), ordered
// by grade, then by name without regard to case in the locale's order; each entry carries its group and shows the
// caption, " (Kombikl.)" for a combined class and " [aktuelle]" for `aktuelle`. `auslassen` (when it is no
// combined class) is left out.
void GruppenListeFuellen(QListWidget& liste, TSchulgliederung& gliederung, const TGruppe* auslassen,
                         const TGruppe* aktuelle);
// The group an entry of such a list carries; nullptr for none.
TGruppe* GruppeVon(const QListWidget& liste, int zeile);

// The panel "Kombiklassenstufe": a box of three levels around a combined class's grade, the middle one chosen.
class TKombiStufenAuswahl : public QWidget {
public:
    explicit TKombiStufenAuswahl(QWidget* parent);
    // The levels of KombiStufen for that grade, the middle one chosen.
    void SetzeStufen(int jahrgangsstufe);
    // The chosen level.
    int Stufe() const;
    // "neue Jg-Stufe des Schülers" for fewer than two pupils, else "neue Jg-Stufe der Schüler".
    void SetzeAnzahl(int schueler);

private:
    QGroupBox* FBox;
    std::array<QRadioButton*, 3> FStufen{};
};

// The target side of both wizards: the branch list "SchulgliederungListe" and the group list "GruppenListe" with
// the combined-class panel. What is chosen is the current item of each list, so a mouse click and the arrow keys
// choose alike; a new current branch lists its groups, a new current group shows or hides the panel, and every
// change of either choice is signalled as Geaendert for the wizard's buttons.
class TZielListen : public QObject {
    Q_OBJECT

public:
    // The two lists and the panel are created as children of `parent`, for the wizard to lay out.
    explicit TZielListen(QWidget* parent);

    QListWidget* Schulgliederungen() const { return FSchulgliederungen; }
    QListWidget* Gruppen() const { return FGruppen; }
    TKombiStufenAuswahl* Kombi() const { return FKombi; }

    // The groups left out and marked as the pupil's current one when a branch's groups are listed (see
    // GruppenListeFuellen); `auslassen` is asked each time, since it follows the wizard's target list.
    void SetzeGruppenRegel(std::function<const TGruppe*()> auslassen, const TGruppe* aktuelle);

    // Lists every branch not marked deleted of the years, as "<year> - <branch>" in the locale's order without
    // regard to case (branches read first when unread); no branch is chosen and the group list is emptied.
    void SchulgliederungenFuellen(const QList<TSchuljahr*>& jahre);
    // Chooses the first branch, when there is one.
    void ErsteSchulgliederungWaehlen();
    // "eine neue Gruppe" (true) empties and disables the group list; false lists the chosen branch's groups again.
    void SetzeNeueGruppe(bool neu);
    // Empties the group list and hides the panel.
    void GruppenLeeren();

    // The chosen branch and group; nullptr for none.
    TSchulgliederung* Schulgliederung() const;
    TGruppe* Gruppe() const;
    // The chosen level of the panel while it is shown, else `sonst`.
    int KombiStufe(int sonst) const;

Q_SIGNALS:
    void Geaendert();

private:
    void SchulgliederungGewechselt();
    void GruppeGewechselt();

    QListWidget* FSchulgliederungen;
    QListWidget* FGruppen;
    TKombiStufenAuswahl* FKombi;
    std::function<const TGruppe*()> FAuslassen;
    const TGruppe* FAktuelle = nullptr;
};
