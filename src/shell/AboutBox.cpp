/*
 * Gathers the facts about the running program and shows them in a modal dialog. OfRunningProgram
 * reads the version, the date of the program file and both locales; the caller adds the user names
 * and passes the record to Execute, which builds the box on the stack, runs it and returns its
 * result. The constructor copies the texts into labels once, so a later change to the record does
 * not reach an open box.
 */
#include "shell/AboutBox.h"

#include "base/FileVersion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// The label gets its parent explicitly, because the layout it joins is not yet attached to the
// dialog and could not pass one on.
QLabel* AddLabel(QWidget* parent, QBoxLayout* layout, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    layout->addWidget(label);
    return label;
}

// LANG of the system-wide locale file, as a new login gets it.
QString SystemDefaultLocale() {
    // The first file with a LANG line wins; a file that cannot be opened or has no such line leads
    // on to the next.
    for (const char* path : {"/etc/default/locale", "/etc/locale.conf"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
            // The equals sign belongs to the test, so a LANGUAGE= line does not match.
            // LANG="de_DE.UTF-8" gives de_DE.UTF-8: mid(5) drops LANG= and the quotes are removed
            // after it.
            if (line.startsWith(QLatin1String("LANG="))) {
                QString value = line.mid(5);
                value.remove(QLatin1Char('"'));
                return value;
            }
        }
    }
    // This fallback has the form de_DE, without an encoding suffix.
    return QLocale::system().name();
}

// The locale this user's programs run with: LC_ALL, LC_MESSAGES or LANG, as the C library looks them up.
QString CurrentUserLocale() {
    // A variable that is set but empty counts as unset, so the next name is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

} // namespace

TAboutBoxInfo TAboutBoxInfo::OfRunningProgram() {
    TAboutBoxInfo info;
    info.Version = GetExeVersion(true);
    // Needs the application object to exist, since the path comes from it.
    info.ProgramDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    info.SystemLocale = SystemDefaultLocale();
    info.UserLocale = CurrentUserLocale();
    return info;
}

TAboutBox::TAboutBox(QWidget* owner, const TAboutBoxInfo& info) : TModalDialog(owner) {
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("Info über"));

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    icon->setPixmap(QGuiApplication::windowIcon().pixmap(48));
    icon->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    QLabel* product = AddLabel(this, texts, QStringLiteral("Verko"), "ProductName");
    QFont big = product->font();
    big.setBold(true);
    // Relative to the label's own font: 10 points become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    product->setFont(big);
    AddLabel(this, texts, info.Version, "Version");
    AddLabel(this, texts, QStringLiteral("Datum: ") + info.ProgramDate.toString(QStringLiteral("dd.MM.yyyy")),
             "lblDatum");
    AddLabel(this, texts, QStringLiteral("Verko-Benutzer: ") + info.BenutzerName, "lblBenutzer");
    AddLabel(this, texts, QStringLiteral("MySQL-Benutzer: ") + info.MySQLUserName, "lblMySQLBenutzer");
    // Linux has no numeric locale identifiers: the locale names stand in the brackets.
    QLabel* sysLocale =
        AddLabel(this, texts, QStringLiteral("%1 [%2]").arg(QStringLiteral("SysLocale.DefaultLCID"), info.SystemLocale),
                 "lblSysLocale");
    QLabel* userLocale =
        AddLabel(this, texts, QStringLiteral("%1 [%2]").arg(QStringLiteral("GetUserDefaultLCID"), info.UserLocale),
                 "lblUserLocale");
    // The locale lines matter only when the two differ; hidden labels take up no room in the
    // layout.
    const bool differ = info.SystemLocale != info.UserLocale;
    sysLocale->setVisible(differ);
    userLocale->setVisible(differ);
    AddLabel(this, texts, QStringLiteral("Verko – Schulverwaltung"), "Copyright");
    texts->addSpacing(8);
    AddLabel(this, texts,
             QStringLiteral("Bei der Erstellung der Programms fanden die folgenden Komponenten und Technologien "
                            "Verwendung:"),
             "Comments")
        ->setWordWrap(true);
    // The components this build really uses.
    AddLabel(this, texts, QStringLiteral("- Qt\n- log4cxx\n- MariaDB\n- libzip\n- libxml2\n- libgcrypt"),
             "Komponenten");

    QPushButton* ok = AddResultButton(QStringLiteral("OK"), "OKButton", mrOk);
    SetDefaultButton(ok);
    SetInitialFocus(ok);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Ties the window to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TAboutBox::Execute(QWidget* owner, const TAboutBoxInfo& info) {
    TAboutBox box(owner, info);
    return box.exec();
}
