// What the application data do for the logged-in program user: photos loaded and exported under right 3 with the
// size limit and the compression dialog, and the settings stores of the user and his role.
#include "MySQLTestSupport.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/BildKomprimierung.h"
#include "model/Config.h"
#include "model/ConfigStores.h"
#include "model/Options.h"
#include "model/Person.h"
#include "model/RechteProvider.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

QByteArray Encoded(const char* format, int seite = 16) {
    QImage image(seite, seite, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled to give the encoder a defined picture. At
    // 16 by 16 the result stays far below the 200 kilobyte limit in each format used here.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// A JPEG of exactly `groesse` bytes: what follows the end marker is not part of the picture.
QByteArray JpegOfSize(qint64 groesse) {
    QByteArray bytes = Encoded("JPG");
    // Needs `groesse` to be at least the encoded size: a negative count gives an empty padding,
    // and the picture would come back larger than asked.
    bytes.append(QByteArray(groesse - bytes.size(), '\0'));
    return bytes;
}

// Plays the compression dialog. The answer in Ergebnis stays in force until a test changes it, so
// one setting serves several loads.
class TScriptedKomprimierung : public IBildKomprimierung {
public:
    bool Komprimieren(const QByteArray& bild, QByteArray& jpeg) override {
        // Noted before the answer is chosen, so declined offers count as well.
        Angeboten << bild.size();
        if (Ergebnis.isEmpty())
            return false;
        jpeg = Ergebnis;
        return true;
    }
    QByteArray Ergebnis; // empty: the user declines
    // Sizes in bytes of the pictures offered, in order; an empty list proves that the dialog was
    // not reached.
    QList<qsizetype> Angeboten;
};

// Bernd (role 8, right 3), Clara (role 9, no right) and Dora (the administrators' role 1), password "geheim".
class AppDataBenutzerTest : public ::testing::Test {
protected:
    AppDataBenutzerTest() {
        // Providers, application data and settings stores are shared by the whole process, so what
        // an earlier test left is freed before this one sets up its own.
        SetRechteProvider(nullptr);
        FreeAppData();
        FreeConfigs();
        RegisterVisitors();
        Exec("INSERT INTO rolle (Id, Bezeichnung) VALUES (8, 'Nur Schreiben'), (9, 'Ohne Rechte')");
        Exec("INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (8, 3)");
        // arg() replaces every %1 in the text, so the one encrypted password goes into all three
        // rows, while Login passes it in plain text.
        Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, LastLogin, RolleID) VALUES "
                            "(102, 0, 'Bernd', '%1', NULL, 8), (103, 0, 'Clara', '%1', NULL, 9), "
                            "(105, 0, 'Dora', '%1', NULL, 1)")
                 .arg(EncryptString(QStringLiteral("geheim"))));
        const TestServer& server = FDb.Db().Server();
        // Two identities are at work: this is the account for the database server, whereas Login
        // sets the program user, who is looked up in the table benutzer.
        Options().SetServerName(server.host);
        Options().SetServerPort(server.port);
        Options().SetDatabaseName(FDb.Db().Name());
        Options().SetUserName(server.user);
        Options().SetUserPassword(server.password);
        // The id turns up again in the error texts that the tests expect.
        FPerson.OID().SetAsInteger(4711);
    }
    ~AppDataBenutzerTest() override {
        // A destructor's body runs before the members go, so the application data and stores are
        // freed while the test database still exists. The options outlive the test and are reset
        // by hand.
        FreeConfigs();
        FreeAppData();
        Options().SetBenutzerName(QString());
        Options().SetBenutzerPassword(QString());
        Options().SetBenutzerID(-1);
    }

    void Exec(const QString& sql) const { FDb.Db().Exec(sql); }
    static void Login(const char* name) {
        // Frees the old data first, so the next AppData() call starts afresh for this user instead
        // of keeping the previous one's state.
        FreeAppData();
        Options().SetBenutzerName(QString::fromLatin1(name));
        Options().SetBenutzerPassword(QStringLiteral("geheim"));
        // A fatal assertion leaves only this function, not the calling test, which goes on after a
        // failed login.
        ASSERT_GT(AppData().ConnectBenutzer(), 0) << name;
    }
    // Writing truncates, so a second call with the same name replaces the file. It is closed when
    // the function returns, before the caller passes the path on.
    QString Datei(const QString& name, const QByteArray& bytes) const {
        const QString pfad = FDir.filePath(name);
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly)) << name.toStdString();
        datei.write(bytes);
        return pfad;
    }
    static QByteArray Lies(const QString& pfad) {
        QFile datei(pfad);
        // The marker text keeps a missing file apart from an empty one in a comparison.
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
    }

    // Declared first and so destroyed last, after the other members.
    MySQLTestDatabase FDb;
    QTemporaryDir FDir;
    TPerson FPerson;
    ScriptedUserInteraction FUi;
    TScriptedKomprimierung FKomprimierung;
};

TEST_F(AppDataBenutzerTest, PhotoRoundTripThroughFileAndExport) {
    Login("Bernd");
    const QByteArray jpeg = Encoded("JPG");
    int angezeigt = 0;
    // The extension in capitals shows that its case does not matter. The callback counts only
    // pictures that are not null.
    AppData().LoadFoto(Datei(QStringLiteral("pass.JPEG"), jpeg), FPerson, FUi, &FKomprimierung,
                       [&](const QImage& image) { angezeigt += image.isNull() ? 0 : 1; });
    // The bytes equal those of the file, so a small JPEG is stored as it is and not encoded again.
    EXPECT_EQ(FPerson.Bild()->Data(), jpeg);
    EXPECT_EQ(FPerson.Bild()->BildTyp(), btJPG);
    EXPECT_TRUE(FPerson.Bild()->Dirty());
    EXPECT_EQ(angezeigt, 1);
    EXPECT_TRUE(FKomprimierung.Angeboten.isEmpty());

    // The target has no extension; the export appends .jpg or .bmp according to the type of the
    // stored picture.
    const QString ziel = FDir.filePath(QStringLiteral("export"));
    AppData().ExportFoto(ziel, FPerson, FUi);
    EXPECT_EQ(Lies(ziel + QStringLiteral(".jpg")), jpeg);

    // An existing file is overwritten only after Yes.
    Datei(QStringLiteral("export.jpg"), "alt");
    FUi.Answer(TUserAnswer::No);
    AppData().ExportFoto(ziel, FPerson, FUi);
    EXPECT_EQ(Lies(ziel + QStringLiteral(".jpg")), "alt");
    // One question so far: the first export found no file in its way and did not ask.
    ASSERT_EQ(FUi.Texts(TUserCallKind::Ask).size(), 1);
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Ask)[0].contains(ziel + QStringLiteral(".jpg\r\nexistiert bereits.")));
    FUi.Answer(TUserAnswer::Yes);
    AppData().ExportFoto(ziel, FPerson, FUi);
    EXPECT_EQ(Lies(ziel + QStringLiteral(".jpg")), jpeg);

    // A bitmap goes out as one, a person without picture gives nothing.
    FPerson.Bild()->SetBild(Encoded("BMP"), btBMP);
    // No answer is scripted for this export, because export.bmp does not exist yet and nothing has
    // to be confirmed.
    AppData().ExportFoto(ziel, FPerson, FUi);
    EXPECT_EQ(Lies(ziel + QStringLiteral(".bmp")), FPerson.Bild()->Data());
    FPerson.Bild()->Clear();
    AppData().ExportFoto(FDir.filePath(QStringLiteral("leer")), FPerson, FUi);
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("leer.jpg"))));
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Warn).isEmpty());
}

TEST_F(AppDataBenutzerTest, PhotosThatAreNotTakenLeaveThePersonWithoutPicture) {
    Login("Bernd");
    // The second row pads the PNG beyond 200 kilobytes to show that the type is refused before the
    // size leads to the compression dialog.
    struct Case {
        const char* name;
        const char* datei;
        QByteArray bytes;
        const char* meldung;
    } const cases[] = {
        {"PNG under a JPEG name", "bild.jpg", Encoded("PNG"),
         "Bildtyp PNG für Person mit der Id 4711 wird nicht unterstützt."},
        {"large PNG under a JPEG name", "gross.jpg", Encoded("PNG") + QByteArray(210 * 1024, '\0'),
         "Bildtyp PNG für Person mit der Id 4711 wird nicht unterstützt."},
        {"text as bitmap", "text.bmp", QByteArray("kein Bild"), "Unbekannter Bildtyp für Person mit der Id 4711."},
    };
    for (const Case& c : cases) {
        // Each row starts with a valid picture, so the checks below show that a refused file
        // removes the old picture and does not just fail to set a new one.
        FPerson.Bild()->SetBild(Encoded("JPG"), btJPG);
        try {
            AppData().LoadFoto(Datei(QString::fromLatin1(c.datei), c.bytes), FPerson, FUi, &FKomprimierung);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.meldung)) << c.name;
        }
        EXPECT_FALSE(FPerson.Bild()->HasData()) << c.name;
        EXPECT_EQ(FPerson.Bild()->BildTyp(), btLeer) << c.name;
    }
    EXPECT_TRUE(FKomprimierung.Angeboten.isEmpty()) << "nothing that is no picture reaches the dialog";
}

// A file of another format Qt reads goes in as a JPEG made of it; one it cannot read is refused before the person's
// picture is touched, naming the formats a photo may have.
TEST_F(AppDataBenutzerTest, OtherFormatsBecomeJpegAndAnUnreadableFileLeavesThePictureAsItWas) {
    Login("Bernd");
    // Here the extension matches the content and the file is converted, whereas the same PNG named
    // .jpg is refused in the test before.
    for (const char* format : {"PNG", "PPM"}) {
        const QString datei = Datei(QStringLiteral("bild.") + QString::fromLatin1(format).toLower(), Encoded(format));
        FPerson.Bild()->Clear();
        AppData().LoadFoto(datei, FPerson, FUi, &FKomprimierung);
        EXPECT_EQ(FPerson.Bild()->BildTyp(), btJPG) << format;
        QImage gespeichert;
        // Reads the stored bytes back and takes the type from them, which shows that the data
        // really are a JPEG and not merely labelled as one.
        EXPECT_EQ(TBildHelper::ReadFromStream(FPerson.Bild()->Data(), gespeichert), btJPG) << format;
        EXPECT_EQ(gespeichert.size(), QSize(16, 16)) << format;
    }
    EXPECT_TRUE(FKomprimierung.Angeboten.isEmpty()) << "a small converted picture needs no compression";

    const QByteArray jpeg = Encoded("JPG");
    FPerson.Bild()->SetBild(jpeg, btJPG);
    // Reset so that a dirty flag found at the end could only come from the failed load.
    FPerson.Bild()->SetDirty(false);
    const QString datei = Datei(QStringLiteral("bild.tif"), QByteArray("kein Bild"));
    try {
        AppData().LoadFoto(datei, FPerson, FUi, &FKomprimierung);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unbekanntes Grafikformat.\r\nDie Datei \"") + datei))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("*.jpg *.jpeg *.bmp *.png"))) << e.Message().toStdString();
    }
    EXPECT_EQ(FPerson.Bild()->Data(), jpeg);
    EXPECT_FALSE(FPerson.Bild()->Dirty());
}

TEST_F(AppDataBenutzerTest, FilesFrom200KilobytesOnGoThroughTheCompressionDialog) {
    Login("Bernd");
    // 199 * 1024 = 203776 bytes pass without the dialog, while 200 * 1024 = 204800 are already
    // offered, so the limit itself counts as too large.
    const QByteArray klein = JpegOfSize(199 * 1024);
    const QByteArray grenze = JpegOfSize(200 * 1024);
    // A side of 8 instead of 16 gives bytes that cannot be mistaken for the original picture.
    const QByteArray komprimiert = Encoded("JPG", 8);

    AppData().LoadFoto(Datei(QStringLiteral("klein.jpg"), klein), FPerson, FUi, &FKomprimierung);
    EXPECT_EQ(FPerson.Bild()->Data(), klein);
    EXPECT_TRUE(FKomprimierung.Angeboten.isEmpty());

    // Declined: refused with the message, and the control shows the empty picture.
    QList<bool> angezeigt;
    const auto anzeigen = [&](const QImage& image) { angezeigt << image.isNull(); };
    AppData().LoadFoto(Datei(QStringLiteral("grenze.jpg"), grenze), FPerson, FUi, &FKomprimierung, anzeigen);
    EXPECT_EQ(FKomprimierung.Angeboten, (QList<qsizetype>{grenze.size()}));
    EXPECT_FALSE(FPerson.Bild()->HasData());
    EXPECT_EQ(FPerson.Bild()->BildTyp(), btLeer);
    // The callback runs once, with a null image, so a control does not go on showing a picture the
    // person no longer has.
    EXPECT_EQ(angezeigt, (QList<bool>{true}));
    EXPECT_EQ(FUi.Texts(TUserCallKind::Inform),
              (QStringList{QStringLiteral("Ihre Ausgewählte Datei hat eine Größe von 200 Kilobyte.\r\nIhr Bild darf "
                                          "die Grenze von 200 Kilobyte jedoch nicht überschreiten.\r\nDas gewählte "
                                          "Bild wird wieder entfernt.")}));

    // Taken: the compressed JPEG becomes the picture.
    FKomprimierung.Ergebnis = komprimiert;
    AppData().LoadFoto(Datei(QStringLiteral("grenze.jpg"), grenze), FPerson, FUi, &FKomprimierung);
    EXPECT_EQ(FPerson.Bild()->Data(), komprimiert);
    EXPECT_EQ(FPerson.Bild()->BildTyp(), btJPG);

    // A small bitmap is offered too, and stays a bitmap when declined.
    FKomprimierung.Ergebnis.clear();
    const QByteArray bmp = Encoded("BMP");
    AppData().LoadFoto(Datei(QStringLiteral("bild.Bmp"), bmp), FPerson, FUi, &FKomprimierung);
    EXPECT_EQ(FPerson.Bild()->Data(), bmp);
    EXPECT_EQ(FPerson.Bild()->BildTyp(), btBMP);
    // The three offers are the JPEG at the limit, declined and then accepted, and the bitmap. The
    // informing message still stands at one, since declining a small bitmap removes nothing.
    EXPECT_EQ(FKomprimierung.Angeboten.size(), 3);
    EXPECT_EQ(FUi.Texts(TUserCallKind::Inform).size(), 1);
}

TEST_F(AppDataBenutzerTest, WithoutRight3PhotosAreNeitherChangedNorExported) {
    Login("Clara");
    const QByteArray jpeg = Encoded("JPG");
    FPerson.Bild()->SetBild(jpeg, btJPG);
    // The new picture has another size than the stored one, so a load that went through despite
    // the missing right would show in the bytes.
    AppData().LoadFoto(Datei(QStringLiteral("neu.jpg"), Encoded("JPG", 8)), FPerson, FUi, &FKomprimierung);
    EXPECT_EQ(FPerson.Bild()->Data(), jpeg);
    AppData().ExportFoto(FDir.filePath(QStringLiteral("export")), FPerson, FUi);
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("export.jpg"))));
    // One warning for each attempt, in the order of the calls: the refusals are reported to the
    // user and do not raise.
    EXPECT_EQ(FUi.Texts(TUserCallKind::Warn),
              (QStringList{QStringLiteral("Sie haben keine Berechtigung zum Ändern des Bildes."),
                           QStringLiteral("Sie haben keine Berechtigung zum Exportieren des Bildes.")}));
}

TEST_F(AppDataBenutzerTest, SettingsStoresOfTheLoggedInUserAndHisRole) {
    // The column Mitarbeiter holds different kinds of key: 0 for the global rows, 1 for the
    // administrators' role, and 102 and 105 for users. Each row has its own value, so a result
    // tells which one was read.
    Exec("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) VALUES ('Breite', 0, '10', ''), "
         "('Breite', 1, '11', ''), ('Breite', 102, '12', ''), ('Breite', 105, '15', '')");
    struct Case {
        const char* benutzer; // nullptr: nobody logged in
        int global, mitarbeiter, rolle;
    } const cases[] = {
        {nullptr, 10, 10, 10},
        {"Bernd", 10, 12, 10}, // role 8 reads the global rows
        {"Dora", 10, 15, 11},  // the administrators' role has rows of its own
        {"Clara", 10, 0, 10},  // no row of her own
    };
    // For Dora the three stores read row 0, her row 105 and role row 1, giving 10, 15 and 11.
    // Clara's own store gives 0 and does not fall back to the global 10, but with nobody logged in
    // that store does read the global rows.
    for (const Case& c : cases) {
        const char* name = c.benutzer ? c.benutzer : "nobody";
        if (c.benutzer)
            Login(c.benutzer);
        else
            FreeAppData();
        EXPECT_EQ(AppData().Config().GetAsInteger(QStringLiteral("Breite")), c.global) << name;
        EXPECT_EQ(AppData().ConfigMitarbeiter().GetAsInteger(QStringLiteral("Breite")), c.mitarbeiter) << name;
        EXPECT_EQ(AppData().ConfigRolle().GetAsInteger(QStringLiteral("Breite")), c.rolle) << name;
    }
    // Written through the user's store, the row is his.
    AppData().ConfigMitarbeiter().SetAsInteger(QStringLiteral("Breite"), 33);
    // Clara is the last case and still logged in, so the value lands under 103. She had no row
    // before, so this one is new; reordering the cases would change the expected id.
    EXPECT_EQ(FDb.Db().Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Mitarbeiter = 103")).toString(),
              "33");
}

// A log-off frees the data of the database left: the next login, here on another database, reads that database's
// settings, not the rows the stores had cached or would still read on their old connection.
TEST_F(AppDataBenutzerTest, AfterTheLogOffTheSettingsComeFromTheDatabaseOfTheNextLogin) {
    Exec("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) VALUES ('Breite', 0, '10', '')");
    TestDatabase andere;
    andere.Exec(QStringLiteral("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) VALUES "
                               "('Breite', 0, '20', '')"));
    Login("Dora");
    // Reads the value once, so that the store has had the chance to cache 10 before the database
    // changes.
    EXPECT_EQ(AppData().Config().GetAsInteger(QStringLiteral("Breite")), 10);

    // The data are freed before the name changes; the next AppData() call then builds its stores
    // from the new options. No user is needed for the global settings.
    FreeAppData();
    Options().SetDatabaseName(andere.Name());
    EXPECT_EQ(AppData().Config().GetAsInteger(QStringLiteral("Breite")), 20);
    // The local database `andere` goes at the end of the test, before the fixture's destructor
    // runs, so what still refers to it is freed here.
    FreeAppData();
    Options().SetDatabaseName(FDb.Db().Name());
}

} // namespace
} // namespace verko::test
