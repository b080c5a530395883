/*
 * Edits two sets of proxy settings, one for all users and one for the administrators' role, on a
 * single group of fields. fProxy holds the sets and fprArt says which one is on screen; fields go
 * into that set before a switch, a test or a save, and are filled from it afterwards when the set
 * changes. Laden must come before the sets mean anything, and without admin mode the fields are
 * neither enabled nor taken over. Because the radio buttons also change from code, fbLoading tells
 * the handlers to ignore such changes.
 */
#include "shell/FrameProxyConf.h"

#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/ConfigStores.h"
#include "shell/UpdaterModul.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel* ErgebnisLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setMinimumWidth(160);
    return label;
}

// Inside a QDialog a push button is auto-default, so Enter in a text field could start a
// connection test; false prevents that.
QPushButton* TestKnopf(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TframeProxyConf::TframeProxyConf(QWidget* owner) : QWidget(owner) {
    setObjectName("frameProxyConf");
    auto* layout = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    lblFestlegen = new QLabel(QStringLiteral("Festlegen der Proxy-Einstellungen für "), this);
    lblFestlegen->setObjectName("lblFestlegen");
    rbAlleBenutzer = new QRadioButton(QStringLiteral("alle Benutzer"), this);
    rbAlleBenutzer->setObjectName("rbAlleBenutzer");
    // Set before the signals are connected further down, so it does not start a change of set.
    rbAlleBenutzer->setChecked(true);
    rbAdministratoren = new QRadioButton(QStringLiteral("Administratoren "), this);
    rbAdministratoren->setObjectName("rbAdministratoren");
    kopf->addWidget(lblFestlegen);
    kopf->addWidget(rbAlleBenutzer);
    kopf->addWidget(rbAdministratoren);
    kopf->addStretch();
    layout->addLayout(kopf);

    pnlCaption = new QLabel(QStringLiteral("   alle Benutzer:"), this);
    pnlCaption->setObjectName("pnlCaption");
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Raised);
    pnlCaption->setMargin(3);
    QFont fett = pnlCaption->font();
    fett.setBold(true);
    pnlCaption->setFont(fett);
    layout->addWidget(pnlCaption);

    pnlArt = new QGroupBox(this);
    pnlArt->setObjectName("pnlArt");
    auto* art = new QGridLayout(pnlArt);
    // Must exist before ArtRadio runs, as must pnlArt: ArtRadio puts each button into both.
    FArtGruppe = new QButtonGroup(this);
    // The last argument is the value kept in ProxyArt: -1, 0, 1 or 2.
    rbDeaktiviert = ArtRadio(QStringLiteral("Internetverbindung in Verko deaktivieren"), "rbDeaktiviert", -1);
    rbKeinProxy = ArtRadio(QStringLiteral("Kein Proxy"), "rbKeinProxy", 0);
    rbIE = ArtRadio(QStringLiteral("Proxy-Einstellungen des Internet-Explorers benutzen"), "rbIE", 1);
    rbManuell = ArtRadio(QStringLiteral("Manuellen Proxy verwenden"), "rbManuell", 2);
    btnTest = TestKnopf(QStringLiteral("Test"), "btnTest", pnlArt);
    btnProxyTestIE = TestKnopf(QStringLiteral("Proxy-Test"), "btnProxyTestIE", pnlArt);
    lblTestKeinProxy = ErgebnisLabel("lblTestKeinProxy", pnlArt);
    lblTestIE = ErgebnisLabel("lblTestIE", pnlArt);
    art->addWidget(rbDeaktiviert, 0, 0, 1, 3);
    art->addWidget(rbKeinProxy, 1, 0);
    art->addWidget(btnTest, 1, 1);
    art->addWidget(lblTestKeinProxy, 1, 2);
    art->addWidget(rbIE, 2, 0);
    art->addWidget(btnProxyTestIE, 2, 1);
    art->addWidget(lblTestIE, 2, 2);
    art->addWidget(rbManuell, 3, 0, 1, 3);
    art->setColumnStretch(2, 1);
    layout->addWidget(pnlArt);

    pnlManuell = new QGroupBox(this);
    pnlManuell->setObjectName("pnlManuell");
    auto* manuell = new QGridLayout(pnlManuell);
    // Puts the label in the given column and the field in the next, so a pair takes two columns:
    // "Port" at column 2 has its field in column 3.
    auto feld = [this, manuell](const QString& caption, const char* name, int zeile, int spalte) {
        auto* edit = new QLineEdit(pnlManuell);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, pnlManuell);
        label->setBuddy(edit);
        manuell->addWidget(label, zeile, spalte);
        manuell->addWidget(edit, zeile, spalte + 1);
        return edit;
    };
    edtProxy = feld(QStringLiteral("Proxy"), "edtProxy", 0, 0);
    edtPort = feld(QStringLiteral("Port"), "edtPort", 0, 2);
    edtPort->setMaximumWidth(80);
    edtBenutzername = feld(QStringLiteral("Benutzername"), "edtBenutzername", 1, 0);
    edtPasswort = feld(QStringLiteral("Passwort"), "edtPasswort", 2, 0);
    edtPasswort->setEchoMode(QLineEdit::Password);
    auto* hinweis = new QLabel(QStringLiteral("Bitte lassen Sie Benutzername und Passwort leer, \nfalls Sie sich am "
                                              "Proxy nicht anmelden müssen."),
                               pnlManuell);
    hinweis->setObjectName("lblHinweis");
    manuell->addWidget(hinweis, 3, 0, 1, 4);
    btnProxyTestManuell = TestKnopf(QStringLiteral("Proxy-Test"), "btnProxyTestManuell", pnlManuell);
    lblTestManuell = ErgebnisLabel("lblTestManuell", pnlManuell);
    manuell->addWidget(btnProxyTestManuell, 4, 0);
    manuell->addWidget(lblTestManuell, 4, 1, 1, 3);
    manuell->setColumnStretch(1, 1);
    layout->addWidget(pnlManuell);
    layout->addStretch();

    // buttonClicked comes from the user's clicks and not from setChecked, so filling the form does
    // not get here.
    connect(FArtGruppe, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* radio) { ArtGeklickt(radio->property("Tag").toInt()); });
    // A switch toggles both radio buttons, one off and one on; reacting to the one going on gives
    // a single change of set. Unlike buttonClicked, toggled also follows setChecked, hence the
    // fbLoading test in SatzGewechselt.
    connect(rbAlleBenutzer, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            SatzGewechselt(prAlle);
    });
    connect(rbAdministratoren, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            SatzGewechselt(prAdmin);
    });
    connect(btnTest, &QPushButton::clicked, this, [this] { Testen(lblTestKeinProxy); });
    connect(btnProxyTestIE, &QPushButton::clicked, this, [this] { Testen(lblTestIE); });
    connect(btnProxyTestManuell, &QPushButton::clicked, this, [this] { Testen(lblTestManuell); });
    // Admin mode is still off here, so the frame starts with its controls disabled.
    Freigabe();
}

QRadioButton* TframeProxyConf::ArtRadio(const QString& caption, const char* name, int art) {
    auto* radio = new QRadioButton(caption, pnlArt);
    radio->setObjectName(QString::fromLatin1(name));
    // The kind is kept as a property because QButtonGroup takes the id -1 as a request to assign
    // one itself, and -1 is a kind here.
    radio->setProperty("Tag", art);
    FArtGruppe->addButton(radio);
    return radio;
}

void TframeProxyConf::OptionenBeschriftung() {
    rbIE->setText(QStringLiteral("Proxy-Einstellungen des Internet-Explorers benutzen (empfohlen)"));
    rbDeaktiviert->setText(QStringLiteral("Internetverbindung in Verko deaktivieren (keine Update-Suche)"));
}

TUpdaterModul& TframeProxyConf::Updater() const {
    return FUpdater ? *FUpdater : UpdaterModul();
}

// A role set by SetBenutzerRolle wins, 0 included; the default -1 leads to the application data's
// store.
tConfig& TframeProxyConf::RollenStore() const {
    return FBenutzerRolle >= 0 ? RolleConfig(FBenutzerRolle) : AppData().ConfigRolle();
}

// Reads both sets and finds out whether the user has role 1, from the role handed in or from the
// application data's user. No user means no administrators' role.
void TframeProxyConf::Laden() {
    fbLoading = true;
    try {
        fProxy[prAlle] = LeseProxySatz(AppData().Config());
        fProxy[prAdmin] = LeseProxySatz(RollenStore());
        if (FBenutzerRolle >= 0) {
            FAdminRolle = FBenutzerRolle == 1;
        } else {
            const tBenutzer* benutzer = AppData().Benutzer();
            FAdminRolle = benutzer && benutzer->RolleOID().AsInteger() == 1;
        }
    } catch (...) {
        // A failed read must not leave the flag set, or the frame would ignore clicks from then
        // on.
        fbLoading = false;
        throw;
    }
    fprArt = prAlle;
    // If the administrators' set was on screen, this emits toggled. Without fbLoading the handler
    // would write the old fields into the freshly loaded set for all users, as fprArt already
    // points there.
    rbAlleBenutzer->setChecked(true);
    pnlCaption->setText(QStringLiteral("   alle Benutzer:"));
    fbLoading = false;
    Anzeigen();
    // The copies keep the sets as loaded; nothing else in this class writes them, so they can be
    // compared with the edited sets through Satz.
    fProxy[prAlleKopie] = fProxy[prAlle];
    fProxy[prAdminKopie] = fProxy[prAdmin];
}

void TframeProxyConf::SetAdminModus(bool value) {
    fbAdminModus = value;
    Freigabe();
}

void TframeProxyConf::Anzeigen() {
    // The former value is restored at the end, so a call during loading does not end the loading
    // early.
    const bool warLoading = fbLoading;
    fbLoading = true;
    const tProxyRec& satz = fProxy[fprArt];
    // A kind without radio (a value no version wrote) leaves none checked.
    FArtGruppe->setExclusive(false);
    // The group is not exclusive during the loop because an exclusive group does not let its
    // checked button be unchecked.
    for (QAbstractButton* radio : FArtGruppe->buttons())
        radio->setChecked(radio->property("Tag").toInt() == satz.ProxyArt);
    FArtGruppe->setExclusive(true);
    edtProxy->setText(satz.ProxyIP);
    edtPort->setText(QString::number(satz.ProxyPort));
    edtBenutzername->setText(satz.ProxyBenutzer);
    edtPasswort->setText(satz.ProxyPasswort);
    // A test result belongs to the set that was shown, so it goes when the fields are refilled.
    lblTestKeinProxy->clear();
    lblTestIE->clear();
    lblTestManuell->clear();
    fbLoading = warLoading;
    Freigabe();
}

// Sets the enabled state from admin mode, the kind chosen and the role. The loops switch whole
// groups first; the test buttons come after them, because the loop over pnlArt has just enabled
// them with the rest and because they ask whether their radio button is enabled.
void TframeProxyConf::Freigabe() {
    const bool manuell = rbManuell->isChecked() && fbAdminModus;
    for (QWidget* control : pnlManuell->findChildren<QWidget*>())
        control->setEnabled(manuell);
    for (QWidget* control : pnlArt->findChildren<QWidget*>())
        control->setEnabled(fbAdminModus);
    btnTest->setEnabled(rbKeinProxy->isChecked() && rbKeinProxy->isEnabled());
    btnProxyTestIE->setEnabled(rbIE->isChecked() && rbIE->isEnabled());
    lblFestlegen->setEnabled(fbAdminModus);
    rbAlleBenutzer->setEnabled(fbAdminModus);
    rbAdministratoren->setEnabled(fbAdminModus && FAdminRolle);
    pnlCaption->setEnabled(fbAdminModus);
}

// Moves the fields into the set on screen. Outside admin mode it does nothing, so the loaded sets
// stay untouched.
void TframeProxyConf::Uebernehmen() {
    if (!fbAdminModus)
        return;
    tProxyRec& satz = fProxy[fprArt];
    // With a kind that has no radio button nothing is checked and the stored kind survives: a set
    // loaded with 7 keeps 7.
    if (const QAbstractButton* radio = FArtGruppe->checkedButton())
        satz.ProxyArt = radio->property("Tag").toInt();
    satz.ProxyIP = edtProxy->text();
    satz.ProxyBenutzer = edtBenutzername->text();
    satz.ProxyPasswort = edtPasswort->text();
    bool ok = false;
    const int port = edtPort->text().toInt(&ok);
    // Text that is not a number, an empty field included, keeps the previous port: with 8080 in
    // the set, "abc" leaves 8080.
    if (ok)
        satz.ProxyPort = port;
}

void TframeProxyConf::ArtGeklickt(int art) {
    if (fbLoading)
        return;
    fProxy[fprArt].ProxyArt = art;
    Freigabe();
}

void TframeProxyConf::SatzGewechselt(prArten art) {
    if (fbLoading)
        return;
    pnlCaption->setText(art == prAlle ? QStringLiteral("   alle Benutzer:") : QStringLiteral("   Administratoren:"));
    // Has to run before fprArt changes, since it writes to the set fprArt names; the other way
    // round, the old set's fields would overwrite the new set.
    Uebernehmen();
    fprArt = art;
    Anzeigen();
}

void TframeProxyConf::Speichern() {
    Uebernehmen();
    // Runs before the test of admin mode, so it also happens when no set is written below.
    ProxyEinstellungenLoeschen();
    if (!fbAdminModus)
        return;
    SchreibeProxySatz(AppData().Config(), fProxy[prAlle]);
    // The updater follows the set that applies to this user. Kind 1 selects ucIE, each other kind
    // ucIndy.
    if (FAdminRolle) {
        SchreibeProxySatz(RollenStore(), fProxy[prAdmin]);
        Updater().SetUpdaterComp(fProxy[prAdmin].ProxyArt == 1 ? ucIE : ucIndy);
    } else {
        // Without rows of their own, administrators use the set for all users.
        Updater().SetUpdaterComp(fProxy[prAlle].ProxyArt == 1 ? ucIE : ucIndy);
    }
}

// Takes the fields over first, so the check sees what is on screen, typed but unsaved values
// included. The three results are cleared together, so that no older one stands beside the new
// one.
void TframeProxyConf::Testen(QLabel* ergebnis) {
    Uebernehmen();
    lblTestKeinProxy->clear();
    lblTestIE->clear();
    lblTestManuell->clear();
    QString text;
    Updater().PruefeInternetVerbindung(text, &fProxy[fprArt]);
    ergebnis->setText(text);
}
