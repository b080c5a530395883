#include "model/TextLaengen.h"

#include "opf/Object.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMetaProperty>

const std::vector<TTextSpalte>& TextSpalten() {
    static const std::vector<TTextSpalte> spalten = {
        {"TPerson", "Rufname", "person", "Rufname", 100},
        {"TPerson", "Nachname", "person", "Nachname", 100},
        {"TPerson", "Vornamen", "person", "Vornamen", 100},
        {"TPerson", "Namenszusatz", "person", "Namenszusatz", 50},
        {"TPerson", "AkadTitel", "person", "AkadTitel", 50},
        {"TPerson", "AdelsTitel", "person", "Titel", 50},
        {"TPerson", "IdentNummer", "person", "IdentNummer", 30},
        {"TPerson", "Geburtsort", "person", "Geburtsort", 100},
        {"TSchueler", "Berufswunsch", "schueler", "Berufswunsch", 255},
        {"TSchueler", "NachSchule", "schueler", "NachSchule", 255},
        {"TSchueler", "VonSchule", "schueler", "VonSchule", 255},
        {"TLehrer", "Grund", "lehrer", "Grund", 255},
        {"TLehrer", "AbgeordnetAn", "lehrer", "AbgeordnetAn", 255},
        {"TLehrer", "Kuerzel", "lehrer", "Kuerzel", 20},
        {"TLehrer", "Personalnummer", "lehrer", "Personalnummer", 50},
        {"TLehrer", "Funktion", "lehrer", "Funktion", 255},
        {"TAdresse", "Strasse", "adresse", "Strasse", 255},
        {"TAdresse", "OPNV", "adresse", "OPNV", 255},
        {"TKontakt", "Adresse", "kontakt", "Adresse", 255},
        {"TGruppe", "Bezeichnung", "gruppe", "Bezeichnung", 255},
        {"TGruppe", "Raum", "gruppe", "Raum", 100},
        {"TBefristeterVorgang", "Vorgang", "befristetervorgang", "Vorgang", 255},
        {"TSchule", "IdentNummer", "schule", "IdentNummer", 20},
        {"TSchule", "Land", "schule", "Land", 100},
        {"TSchule", "Name", "schule", "Name", 255},
        {"TSchule", "Adresse", "schule", "Adresse", 255},
        {"TSchule", "Ort", "schule", "Ort", 100},
        {"TSchule", "Telefon", "schule", "Telefon", 50},
        {"TSchule", "Fax", "schule", "Fax", 50},
        {"TSchule", "Email", "schule", "EMail", 255},
        {"TSchule", "Homepage", "schule", "Homepage", 255},
        {"TSchule", "Bank", "schule", "Bank", 255},
        {"TSchule", "Schultraeger", "schule", "Schultraeger", 255},
        {"TStandort", "Name", "standort", "Name", 255},
        {"TStandort", "Adresse", "standort", "Adresse", 255},
        {"TStandort", "Ort", "standort", "Ort", 100},
        {"TStandort", "Telefon", "standort", "Telefon", 50},
        {"TStandort", "Fax", "standort", "Fax", 50},
        {"TStandort", "Email", "standort", "EMail", 255},
    };
    return spalten;
}

int MaxTextLaenge(const QMetaObject& klasse, const QString& eigenschaft) {
    for (const QMetaObject* meta = &klasse; meta; meta = meta->superClass())
        for (const TTextSpalte& spalte : TextSpalten())
            if (eigenschaft == QLatin1String(spalte.Eigenschaft) && qstrcmp(meta->className(), spalte.Klasse) == 0)
                return spalte.Laenge;
    return 0;
}

bool TextLaengenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& errors) {
    bool gueltig = true;
    const QMetaObject& meta = *objekt.metaObject();
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.metaType().id() != QMetaType::QString)
            continue;
        const QString name = QString::fromLatin1(property.name());
        const int laenge = MaxTextLaenge(meta, name);
        if (laenge <= 0)
            continue;
        // The server counts characters, not UTF-16 units.
        const qsizetype ist = property.read(&objekt).toString().toUcs4().size();
        if (ist <= laenge)
            continue;
        gueltig = false;
        errors.AddError(name, QStringLiteral("%1: Der Text im Feld \"%2\" ist %3 Zeichen lang, erlaubt sind höchstens "
                                             "%4 Zeichen.")
                                  .arg(praefix, name)
                                  .arg(ist)
                                  .arg(laenge));
    }
    return gueltig;
}
