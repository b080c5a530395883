/*
 * Supplies the fixed tables that tie the target fields to their numbers, names and value columns.
 * The position in CSVZielfelder is the field number, and BerechnetesFeld as well as the import
 * code use these numbers as literals. Inserting or moving a name therefore shifts the meaning of
 * every number behind it.
 */
#include "exchange/CSVConst.h"

const std::vector<TCSVZielfeld>& CSVZielfelder() {
    static const std::vector<TCSVZielfeld> felder = [] {
        std::vector<TCSVZielfeld> f;
        const QStringList schueler = {"Schüler.Nachname",         "Schüler.Rufname",
                                      "Schüler.Geschlecht",       "Schüler.Geburtsdatum",
                                      "Schüler.Geburtsort",       "Schüler.Staatsangehörigkeit",
                                      "Schüler.Konfession",       "Schüler.Aufnahmedatum",
                                      "Schüler.Ersteinschulung",  "Schüler.Bemerkung",
                                      "Schüler.Adresse.Strasse",  "Schüler.Adresse.PLZ",
                                      "Schüler.Adresse.Ort",      "Schüler.Adresse.Ortsteil",
                                      "Schüler.Adresse.Landkreis", "Schüler.Adresse.OPNV",
                                      "Schüler.Telefon",          "Schüler.Telefon2",
                                      "Schüler.Telefon3",         "Schüler.EMail"};
        const QStringList verantw = {"Nachname",
                                     "Rufname",
                                     "Geschlecht",
                                     "Geburtsdatum",
                                     "Adresse.Strasse",
                                     "Adresse.PLZ",
                                     "Adresse.Ort",
                                     "Adresse.Ortsteil",
                                     "Adresse.Landkreis",
                                     "Telefon",
                                     "Telefon2",
                                     "Telefon3",
                                     "EMail",
                                     "Art"};
        // The pupil's fields take 0 to 19; the first four, surname, first name, sex and date of
        // birth, are mandatory. The first guardian follows with 20 to 33, the second with 34 to 47
        // and the languages with 48 to 51.
        for (int i = 0; i < schueler.size(); ++i)
            f.push_back({schueler[i], i <= 3});
        for (const QString& s : verantw)
            f.push_back({"Verantw1." + s, false});
        for (const QString& s : verantw)
            f.push_back({"Verantw2." + s, false});
        // These names are spelled "Schueler", unlike the "Schüler" of the fields above. Names are
        // compared exactly, so the spelling must stay as it is for stored mappings to match.
        for (int i = 1; i <= 4; ++i)
            f.push_back({QStringLiteral("Schueler.Sprache%1").arg(i), false});
        return f;
    }();
    return felder;
}

// Eleven of these columns serve target fields through BerechnetesFeld; "CheckBox_" holds the row's
// selection, and "Ende_" belongs to no field.
const QStringList& CSVBerechneteFelder() {
    static const QStringList spalten = {"SchuelerGeschlecht_",
                                        "SchuelerStaat_",
                                        "SchuelerKonfession_",
                                        "Verantwortlicher1Art_",
                                        "Verantwortlicher2Art_",
                                        "Verantwortlicher1Geschlecht_",
                                        "Verantwortlicher2Geschlecht_",
                                        "CheckBox_",
                                        "SchuelerSprache1_",
                                        "SchuelerSprache2_",
                                        "SchuelerSprache3_",
                                        "SchuelerSprache4_",
                                        "Ende_"};
    return spalten;
}

QString BerechnetesFeld(int feld) {
    // Both guardians follow the same pattern 14 numbers apart: sex at 22 and 36, kind at 33 and
    // 47.
    switch (feld) {
    case 2:
        return "SchuelerGeschlecht_";
    case 5:
        return "SchuelerStaat_";
    case 6:
        return "SchuelerKonfession_";
    case 33:
        return "Verantwortlicher1Art_";
    case 47:
        return "Verantwortlicher2Art_";
    case 22:
        return "Verantwortlicher1Geschlecht_";
    case 36:
        return "Verantwortlicher2Geschlecht_";
    case 48:
    case 49:
    case 50:
    case 51:
        // Field 48 gives "SchuelerSprache1_", field 51 "SchuelerSprache4_".
        return QStringLiteral("SchuelerSprache%1_").arg(feld - 47);
    default:
        return {};
    }
}

QString CSVFeldnameHeute(const QString& name) {
    // Earlier versions named the county fields "...Adresse.Landkres"; their mapping files keep that name.
    static const QString alt = QStringLiteral(".Adresse.Landkres");
    if (name.endsWith(alt, Qt::CaseInsensitive)) {
        // Cuts "res" and appends "reis": "Verantw1.Adresse.Landkres" becomes
        // "Verantw1.Adresse.Landkreis". The new name counts only if it is a target field, so a
        // foreign name with the same ending stays unchanged.
        const QString heute = name.left(name.size() - 3) + QStringLiteral("reis");
        if (CSVZielfeldNummer(heute) >= 0)
            return heute;
    }
    return name;
}

// The comparison respects letter case, and the position found is the field number.
int CSVZielfeldNummer(const QString& name) {
    const auto& felder = CSVZielfelder();
    for (int i = 0; i < static_cast<int>(felder.size()); ++i)
        if (felder[i].Name == name)
            return i;
    return -1;
}
