// Which object-valued properties of the model are references: every one of them is declared as such (STORED false),
// so that no walk (reads, saves, loading on demand, marking deleted) enters what an object only refers to. The
// object-valued properties left out of the table are what their object holds and are walked.
#include "model/Adresse.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AttributWert.h"
#include "model/Belegung.h"
#include "model/Benutzer.h"
#include "model/Elternschaft.h"
#include "model/FachStunden.h"
#include "model/FachVorgabe.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/Gruppe.h"
#include "model/JGDSonderpaed.h"
#include "model/Jahrgangsdaten.h"
#include "model/Konferenzteilnahme.h"
#include "model/Kurs.h"
#include "model/Lehrer.h"
#include "model/Person.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulvorstandTeilnahme.h"

#include <QtCore/QMetaProperty>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The object-valued properties a class declares itself (its base classes' are their own rows).
QStringList OwnObjectProperties(const QMetaObject& meta, bool references) {
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QMetaObject* target = property.metaType().metaObject();
        if ((property.metaType().flags() & QMetaType::PointerToQObject) && target &&
            target->inherits(&TtiObject::staticMetaObject) && property.isStored() != references)
            names << QString::fromLatin1(property.name());
    }
    return names;
}

TEST(ReferenzEigenschaften, EveryReferenceOfTheModelIsDeclaredAndNothingElseIs) {
    const struct {
        const QMetaObject* Klasse;
        QStringList Referenzen; // the class's own references, in declaration order
        QStringList Gehalten;   // the class's own object-valued properties that it holds
    } cases[] = {
        {&TPerson::staticMetaObject,
         {"Staatsangehoerigkeit", "Konfession"},
         {"GesamtkonferenzteilnahmeReferenzen", "SchulvorstandteilnahmeReferenzen", "FachkonferenzteilnahmeReferenzen",
          "KlassenkonferenzteilnahmeReferenzen", "Adressen", "Bild", "Kontakte"}},
        {&TAdresse::staticMetaObject, {"Ort"}, {}},
        {&TSchueler::staticMetaObject,
         {"Abschluss", "Geburtsland", "Verkehrssprache", "Krankenkasse", "NachSchulform", "Herkunft", "ElternWunsch",
          "ElternEntscheidung"},
         {"Attribute", "Verantwortliche", "BefristeteVorgaenge", "Jahrgangsdaten"}},
        {&TAttributWert::staticMetaObject, {"Typ"}, {}},
        {&tBenutzer::staticMetaObject, {"Rolle"}, {}},
        {&TLehrer::staticMetaObject, {"Dienstbezeichnung", "Lehramt", "Fach1", "Fach2", "Fach3"}, {"FachStunden"}},
        {&TFachStunden::staticMetaObject, {"Fach", "SchulformVorgabe"}, {}},
        {&TSchule::staticMetaObject,
         {"Schulleiter", "StandardLehrmittelausleihe"},
         {"Attribute", "Faecher", "SchulformVorgaben"}},
        {&TGruppe::staticMetaObject,
         {"Lehrer1", "Lehrer2", "Standort"},
         {"Elternschaften", "Klassenkonferenzteilnahmen", "FachVorgaben", "Jahrgangsdaten"}},
        {&TFachVorgabe::staticMetaObject, {"Fach", "Lehrer"}, {}},
        {&TKurs::staticMetaObject, {"Fach", "Lehrer"}, {"BelegungsReferenzen"}},
        {&TBelegung::staticMetaObject, {"Fach"}, {}},
        {&TAktiveBelegung::staticMetaObject, {"Kurs"}, {}},
        {&TJahrgangsdaten::staticMetaObject,
         {"Foerderung", "Lehrmittelausleihe", "Profil", "Profil2"},
         {"Belegungen", "JGDSonderpaedListe"}},
        {&TAktiveJahrgangsdaten::staticMetaObject, {"Schueler"}, {}},
        {&TSchuelerJahrgangsdaten::staticMetaObject, {"Schulform"}, {}},
        {&TJGDSonderpaed::staticMetaObject, {"Sonderpaed"}, {}},
        {&TSchulelternschaft::staticMetaObject, {"GruppeID"}, {}},
        {&TGesamtkonferenzTeilnahme::staticMetaObject, {"GruppeID"}, {}},
        {&TSchulvorstandTeilnahme::staticMetaObject, {"GruppeID"}, {}},
        {&TFachkonferenzteilnahme::staticMetaObject, {"Fach", "GruppeID"}, {}},
        // A membership's member and a pupil's guardian behind the link are the holder's own objects: the
        // membership holds a clean stand-in of its member, the link the guardian the pupil's frame edits.
        {&TKonferenzteilnahme::staticMetaObject, {}, {"Person"}},
        {&TElternschaft::staticMetaObject, {}, {"Verantwortlicher"}},
        {&TSchuelerVerantwortlicher::staticMetaObject, {}, {"Verantwortlicher"}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Klasse->className());
        QStringList referenzen = OwnObjectProperties(*c.Klasse, true);
        QStringList erwartet = c.Referenzen;
        referenzen.sort();
        erwartet.sort();
        EXPECT_EQ(referenzen, erwartet) << name.toStdString();
        QStringList gehalten = OwnObjectProperties(*c.Klasse, false);
        QStringList erwartetGehalten = c.Gehalten;
        gehalten.sort();
        erwartetGehalten.sort();
        EXPECT_EQ(gehalten, erwartetGehalten) << name.toStdString();
        for (const QString& referenz : c.Referenzen)
            EXPECT_TRUE(TtiObject::ReferenceProperties(*c.Klasse).contains(referenz))
                << name.toStdString() << "." << referenz.toStdString();
    }
}

} // namespace
} // namespace verko::test
