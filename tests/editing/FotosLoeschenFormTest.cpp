// The photo deletion dialog: the options its radio buttons give (a checked button that is disabled counts as
// pupils), the filter button's caption, the warning, and two deletions in one dialog against the test server with
// the counts and the report; and the photo picker over a folder of pictures.
#include "shell/accounts/ProgrammBenutzerDbTest.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include "editing/FotoForm.h"
#include "editing/FotosLoeschenForm.h"
#include "model/DirectConnection.h"
#include "model/VerkoLog.h"
#include "shell/ModalDialog.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace verko::test {
namespace {

// Each person has one picture under the same Id: pupil 1 without a leaving date, pupil 2 who has
// left, and teacher 11 who has not. The Ids left in bild therefore tell which selection a deletion
// used. Filter name and log are set outside the form, so the destructor resets both.
class FotosLoeschenFormTest : public ProgrammBenutzerDbTest {
protected:
    FotosLoeschenFormTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(CurrentDirectConnectionParams()));
        Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES "
                            "(1, 'N1', 'R1', 'w', 0), (2, 'N2', 'R2', 'm', 0), (11, 'N11', 'R11', 'w', 0)"));
        // CURDATE() is the server's date, so pupil 2 left yesterday on whatever day the test runs.
        Exec(QStringLiteral(
            "INSERT INTO schueler (Id, Abgangsdatum) VALUES (1, NULL), (2, CURDATE() - INTERVAL 1 DAY)"));
        Exec(QStringLiteral("INSERT INTO lehrer (Id, Lehrkraft, Abgang) VALUES (11, 1, NULL)"));
        Exec(QStringLiteral("INSERT INTO bild (Id, Data) VALUES (1, 'x'), (2, 'x'), (11, 'x')"));
        Options().SetFilterName(QString());
    }
    ~FotosLoeschenFormTest() override {
        Options().SetFilterName(QString());
        SetVerkoLog(nullptr);
    }
    template <class T> static T* Kind(QWidget& form, const char* name) {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Spells the option set as names joined by plus signs. The array position is cast to
    // TFotosLoeschenOption, so the array has to keep the order of the enumeration. The names come
    // out in that order too, whatever was clicked first.
    static QString Bits(TFotosLoeschenOptionen options) {
        QStringList namen;
        const char* const alle[] = {"Schueler", "Lehrer", "AllePersonen", "Abgaenger", "Filter", "Alle"};
        for (int i = 0; i < 6; ++i)
            if (options.Contains(TFotosLoeschenOption(i)))
                namen << QString::fromLatin1(alle[i]);
        return namen.join(u'+');
    }

    ScriptedUserInteraction FUi;
};

// The options combine whose pictures are meant with which of these persons. Without a click the
// form gives Schueler+Abgaenger; rbAlle alone turns the second half into Alle, rbLehrer alone the
// first half into Lehrer. rbFilter checked without a filter name is disabled and gives plain
// Schueler.
TEST_F(FotosLoeschenFormTest, RadioButtonsGiveTheOptionsByPosition) {
    struct Case {
        const char* benutzer;
        const char* filterName;
        const char* klicks[2]; // clicked in this order (a disabled button is checked directly)
        const char* optionen;
        const char* filterText;
    };
    // The order of the clicks matters in the row that expects Schueler+Lehrer: the filter is
    // chosen while pupils are selected, and the switch to teachers then takes it away, so its
    // button adds Schueler beside Lehrer.
    const Case cases[] = {
        {"Bert", "", {nullptr, nullptr}, "Schueler+Abgaenger", "kein Filter gewählt"},
        {"Bert", "", {"rbAlle", nullptr}, "Schueler+Alle", "kein Filter gewählt"},
        {"Bert", "", {"rbLehrer", nullptr}, "Lehrer+Abgaenger", "kein Filter für Lehrer & Mitarbeiter\";"},
        {"Bert", "Klasse 5", {"rbAllePersonen", "rbFilter"}, "AllePersonen+Filter", "Filter \"Klasse 5\""},
        {"Bert", "Klasse 5", {"rbFilter", "rbLehrer"}, "Schueler+Lehrer", "kein Filter für Lehrer & Mitarbeiter\";"},
        {"Bert", "", {"rbFilter", nullptr}, "Schueler", "kein Filter gewählt"},
        {"Lea", "", {"rbLehrer", nullptr}, "Schueler+Abgaenger", "kein Filter für Lehrer & Mitarbeiter\";"},
    };
    for (const Case& c : cases) {
        // User and filter name are in place before the form is built, and a new form per case
        // keeps choices from carrying over.
        Login(QString::fromLatin1(c.benutzer));
        Options().SetFilterName(QString::fromUtf8(c.filterName));
        TfoFotosLoeschen form(nullptr, &FUi);
        for (const char* klick : c.klicks) {
            if (!klick)
                continue;
            auto* radio = Kind<QRadioButton>(form, klick);
            // QAbstractButton::click() does nothing on a disabled button, so the checked but
            // disabled state has to be set directly.
            if (radio->isEnabled())
                radio->click();
            else
                radio->setChecked(true);
        }
        EXPECT_EQ(Bits(form.FotoLoeschenOptionen()).toStdString(), c.optionen) << c.benutzer << " " << c.klicks[0];
        // Qt reads a single ampersand in a button text as a shortcut mark, so a literal one is
        // stored doubled and is folded back before the comparison.
        EXPECT_EQ(Kind<QRadioButton>(form, "rbFilter")->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                  QString::fromUtf8(c.filterText))
            << c.klicks[0];
    }
    Login(QStringLiteral("Lea"));
    TfoFotosLoeschen form(nullptr, &FUi);
    EXPECT_FALSE(Kind<QRadioButton>(form, "rbLehrer")->isEnabled()) << "without right 3";
    EXPECT_TRUE(Kind<QRadioButton>(form, "rbAllePersonen")->isEnabled());
}

// One dialog goes through a cancelled, two confirmed and one refused deletion, so count and report
// are checked as running totals and not as results of the last click.
TEST_F(FotosLoeschenFormTest, TwoDeletionsAddTheirCountsAndTheWarningCanStopOne) {
    Login(QStringLiteral("Bert"));
    TfoFotosLoeschen form(nullptr, &FUi);
    QStringList warnungen;
    int antwort = mrCancel;
    // The lambda holds antwort by reference, so setting the variable later changes the answer
    // without installing a new warning.
    form.SetZusatzWarnung([&](const QString& caption, const QString& text) {
        warnungen << caption + u'|' + text;
        return antwort;
    });
    form.show();
    // A picture to look at when VERKO_SCREENSHOT_DIR names a folder.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/FotosLoeschen.png"));
    auto* loeschen = Kind<QPushButton>(form, "btnLoeschen");
    loeschen->click();
    ASSERT_EQ(warnungen.size(), 1);
    EXPECT_EQ(warnungen[0], QStringLiteral("Fotos löschen|Das Löschen der Fotos kann nicht rückgängig gemacht "
                                           "werden.\r\nStellen Sie zuvor sicher, dass eine Datensicherung existiert."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM bild")), QStringLiteral("3"));

    antwort = mrOk;
    loeschen->click(); // pupils who left: pupil 2
    EXPECT_EQ(form.AnzahlFotosGeloescht(), 1);
    // Teacher 11 has no leaving date, so rbLehrer alone would give Lehrer+Abgaenger and miss the
    // picture; rbAlle is needed as well.
    Kind<QRadioButton>(form, "rbLehrer")->click();
    Kind<QRadioButton>(form, "rbAlle")->click();
    loeschen->click(); // all teachers: 11
    EXPECT_EQ(form.AnzahlFotosGeloescht(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM bild")), QStringLiteral("1"));
    const QString bericht = Kind<QPlainTextEdit>(form, "mmBericht")->toPlainText();
    // The second report follows the first in the same memo. The comparison ends with the opening
    // words of the second, so its conditions are not checked here.
    EXPECT_TRUE(bericht.startsWith(QStringLiteral("Es wurde ein Foto der Personen mit folgenden Bedingungen "
                                                  "gelöscht:\nSchüler\nAbgänger\nEs wurde ein Foto")))
        << bericht.toStdString();

    // A refused combination counts nothing and keeps the report.
    Kind<QRadioButton>(form, "rbSchueler")->click();
    // The deletion is replaced by one that returns -1. The warning still answers mrOk, so the
    // click reaches it; adding the result unchecked would turn the count from 2 into 1.
    form.SetLoeschung([](TFotosLoeschenOptionen, QStringList&, IUserInteraction&) { return -1; });
    loeschen->click();
    EXPECT_EQ(form.AnzahlFotosGeloescht(), 2);
    EXPECT_EQ(Kind<QPlainTextEdit>(form, "mmBericht")->toPlainText(), bericht);
}

// The choice goes through the input helpers here instead of click(). Pictures 1 and 2 have to
// stay, so neither the pupil who left nor the present one may be included.
TEST_F(FotosLoeschenFormTest, TheRadioButtonsClickedChooseWhoseFotosTheButtonDeletes) {
    Login(QStringLiteral("Bert"));
    TfoFotosLoeschen form(nullptr, &FUi);
    form.SetZusatzWarnung([](const QString&, const QString&) { return int(mrOk); });
    ShowActive(form);
    SaveShot(form, QStringLiteral("fotosloeschen"));
    ClickButton(Kind<QRadioButton>(form, "rbLehrer"));
    ClickButton(Kind<QRadioButton>(form, "rbAlle"));
    ClickButton(Kind<QPushButton>(form, "btnLoeschen"));
    EXPECT_EQ(form.AnzahlFotosGeloescht(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM bild")), QStringLiteral("1,2"))
        << "the teacher's photo only";
}

// The picker works on a folder and needs no database. BERT.JPG covers two rules: it has to pass
// the lower-case mask *.jpg, and it has to come after anna.jpg, where a plain comparison of
// character codes would put the capital B first.
TEST(FotoFormTest, ShowsThePicturesOfTheFolderByMaskAndDragsTheFile) {
    QTemporaryDir ordner;
    QImage bild(40, 60, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("anna.jpg")), "JPG"));
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("BERT.JPG")), "JPG"));
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("carl.bmp")), "BMP"));
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("dora.png")), "PNG"));

    TfoFoto foto;
    EXPECT_EQ(foto.windowTitle(), QStringLiteral("Foto-Zuordnung"));
    EXPECT_EQ(foto.findChild<QLineEdit*>(QStringLiteral("edFilter"))->text(),
              QStringLiteral("*.jpg;*.jpeg;*.bmp;*.png"));
    foto.findChild<QLineEdit*>(QStringLiteral("edDirectory"))->setText(ordner.path());
    foto.findChild<QPushButton*>(QStringLiteral("btnAktualisieren"))->click();
    // The pointer is used again after the second refresh further down, which therefore has to
    // refill this model and not replace it.
    QAbstractItemModel* model = foto.ITV()->model();
    QStringList namen;
    for (int i = 0; i < model->rowCount(); ++i)
        namen << model->index(i, 0).data().toString();
    EXPECT_EQ(namen, (QStringList{"anna.jpg", "BERT.JPG", "carl.bmp", "dora.png"})) << "PNG files are photos too";
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_TRUE(foto.AusgewaehlteDatei().isEmpty());

    foto.ITV()->setCurrentIndex(model->index(1, 0));
    EXPECT_EQ(foto.AusgewaehlteDatei(), ordner.filePath(QStringLiteral("BERT.JPG")));
    // mimeData() hands a new object to the caller, who has to delete it.
    std::unique_ptr<QMimeData> daten(model->mimeData({model->index(1, 0)}));
    ASSERT_EQ(daten->urls().size(), 1);
    EXPECT_EQ(daten->urls()[0].toLocalFile(), ordner.filePath(QStringLiteral("BERT.JPG")));

    foto.findChild<QLineEdit*>(QStringLiteral("edFilter"))->setText(QStringLiteral("*.png"));
    foto.show();
    foto.findChild<QPushButton*>(QStringLiteral("btnAktualisieren"))->click();
    EXPECT_EQ(model->rowCount(), 1);
    // A picture to look at when VERKO_SCREENSHOT_DIR names a folder.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        foto.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/FotoForm.png"));
    bool versteckt = false;
    // The signal is expected from hide(), and the form was shown before so that there is a visible
    // window to hide.
    QObject::connect(&foto, &TfoFoto::Versteckt, [&] { versteckt = true; });
    foto.hide();
    EXPECT_TRUE(versteckt);
}

// The picker as the office uses it: the folder and the filter typed, "Aktualisieren" clicked, a thumbnail clicked.
TEST(FotoFormTest, TypedFolderAndClickedThumbnailGiveTheFileToDrag) {
    QTemporaryDir ordner;
    QImage bild(40, 60, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    for (const char* name : {"anna.jpg", "bert.jpg", "carl.bmp"})
        ASSERT_TRUE(bild.save(ordner.filePath(QLatin1String(name))));
    TfoFoto foto;
    foto.resize(640, 480);
    ShowActive(foto);
    ClickAndType(foto.findChild<QLineEdit*>(QStringLiteral("edDirectory")), ordner.path());
    // A mask in capitals meets lower-case names here, the reverse of BERT.JPG above; carl.bmp
    // falls out, which leaves two rows.
    ClickAndType(foto.findChild<QLineEdit*>(QStringLiteral("edFilter")), QStringLiteral("*.JPG"));
    ClickButton(foto.findChild<QPushButton*>(QStringLiteral("btnAktualisieren")));
    QAbstractItemModel* model = foto.ITV()->model();
    ASSERT_EQ(model->rowCount(), 2) << "the mask in any case";
    Screenshot(foto, QStringLiteral("foto-zuordnung"));
    ClickCell(*foto.ITV(), model->index(1, 0));
    EXPECT_EQ(foto.AusgewaehlteDatei(), ordner.filePath(QStringLiteral("bert.jpg")));
    foto.hide();
}

} // namespace
} // namespace verko::test
