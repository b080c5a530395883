/*
 * Stores the four texts of a place, builds its display line and checks it. The setters keep a text
 * as given and mark the place dirty even if nothing changed. Blanks are trimmed only for the
 * tests, so IsValid can reject a text that Caption still shows.
 */
#include "model/Ort.h"

#include "model/TextLaengen.h"

TOrt::TOrt() = default;

TOrt::~TOrt() = default;

void TOrt::SetLandkreis(const QString& value) {
    FLandkreis = value;
    SetDirty(true);
}

void TOrt::SetName(const QString& value) {
    FName = value;
    SetDirty(true);
}

void TOrt::SetOrtsteil(const QString& value) {
    FOrtsteil = value;
    SetDirty(true);
}

void TOrt::SetPLZ(const QString& value) {
    FPLZ = value;
    SetDirty(true);
}

QString TOrt::Caption() const {
    QString caption = QStringLiteral("%1 %2").arg(FPLZ, FName);
    // Each step wraps the line so far: "12345 Musterdorf" becomes "12345 Musterdorf (Nord)", and a
    // county follows in brackets of its own.
    if (!FOrtsteil.isEmpty())
        caption = QStringLiteral("%1 (%2)").arg(caption, FOrtsteil);
    if (!FLandkreis.isEmpty())
        caption = QStringLiteral("%1 (%2)").arg(caption, FLandkreis);
    return caption;
}

bool TOrt::IsEmpty() const {
    return FPLZ.trimmed().isEmpty() && FOrtsteil.trimmed().isEmpty() && FName.trimmed().isEmpty() &&
           FLandkreis.trimmed().isEmpty();
}

bool TOrt::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    TBaseObject::IsValid(errors);
    if (!Deleted()) {
        if (FPLZ.trimmed().isEmpty())
            errors.AddError(QStringLiteral("PLZ"), QStringLiteral("Ort: Es wurde keine Postleitzahl angegeben."));
        if (FName.trimmed().isEmpty())
            errors.AddError(QStringLiteral("Name"), QStringLiteral("Ort: Es wurde kein Wohnort angegeben."));
    }
    // Stands outside the Deleted test, so it runs for deleted places too.
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Ort"), {"Name", "PLZ"}), errors);
    return errors.IsEmpty();
}
