#pragma once
// TframeProxyConf: how the program reaches the internet, for all users (the global settings rows) and for the
// administrators' role (its rows): not at all, directly, through the system's proxy settings, or through a manual
// proxy with optional login. Only a user with rights 1 and 11 (admin mode) changes anything; everybody else sees
// the set for all users read-only. The sets change in memory until Speichern. The test buttons check the
// connection with the set on screen, handed to the check directly, so no settings row is written for a test.
//
// An administrator whose role is not the administrators' has no rows of his own (his role store is the global
// one): "Administratoren " stays disabled for him and only the set for all users is saved.
#include "network/ProxyEinstellungen.h"

#include <QtWidgets/QWidget>

class QButtonGroup;
class tConfig;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TUpdaterModul;

enum prArten : int { prAlle, prAdmin, prAlleKopie, prAdminKopie, prKein };

class TframeProxyConf : public QWidget {
    Q_OBJECT

public:
    explicit TframeProxyConf(QWidget* owner = nullptr);

    // Loads both sets and shows the set for all users.
    void Laden();
    bool AdminModus() const { return fbAdminModus; }
    void SetAdminModus(bool value);
    // Stores both sets in admin mode, after the individual users' proxy rows were removed.
    void Speichern();
    // The captions the two radio buttons carry on the options dialog's page.
    void OptionenBeschriftung();

    // The logged-in user's role, for a program that logs its users in without the application data (the
    // maintenance tool); by default (-1) the application data's user gives it.
    void SetBenutzerRolle(int rolleId) { FBenutzerRolle = rolleId; }

    // The updater that tests the connection and takes the transport (default: the program's).
    void SetUpdater(TUpdaterModul* updater) { FUpdater = updater; }
    const tProxyRec& Satz(prArten art) const { return fProxy[art]; }

private:
    QRadioButton* ArtRadio(const QString& caption, const char* name, int art);
    void Anzeigen();
    void Freigabe();
    void Uebernehmen();
    void ArtGeklickt(int art);
    void SatzGewechselt(prArten art);
    void Testen(QLabel* ergebnis);
    TUpdaterModul& Updater() const;
    // The role's settings store of the administrators' set.
    tConfig& RollenStore() const;

    tProxyRec fProxy[prKein + 1];
    prArten fprArt = prAlle;
    bool fbLoading = false;
    bool fbAdminModus = false;
    bool FAdminRolle = false;
    int FBenutzerRolle = -1;
    TUpdaterModul* FUpdater = nullptr;

    QLabel* lblFestlegen;
    QRadioButton* rbAlleBenutzer;
    QRadioButton* rbAdministratoren;
    QLabel* pnlCaption;
    QWidget* pnlArt;
    QButtonGroup* FArtGruppe;
    QRadioButton* rbDeaktiviert;
    QRadioButton* rbKeinProxy;
    QRadioButton* rbIE;
    QRadioButton* rbManuell;
    QPushButton* btnTest;
    QPushButton* btnProxyTestIE;
    QLabel* lblTestKeinProxy;
    QLabel* lblTestIE;
    QWidget* pnlManuell;
    QLineEdit* edtProxy;
    QLineEdit* edtPort;
    QLineEdit* edtBenutzername;
    QLineEdit* edtPasswort;
    QPushButton* btnProxyTestManuell;
    QLabel* lblTestManuell;
};
