/*
 * Creates the messages of a run, keeps them in a list and sums them up. AddSchuelerMeldung builds
 * a message and hands it to the list; the counts and Text walk the list afresh on each call, so
 * there are no totals to keep in step.
 */
#include "exchange/CSVSchueler.h"

#include "model/ObjektZustand.h"
#include "model/Schueler.h"

TCSVSchueler::TCSVSchueler(TSchueler* schueler, int zeile, const QString& meldung, TMeldungsart art)
    : Zeile(zeile), FSchueler(schueler), FMeldung(meldung), FMeldungsart(art) {
    AlsUnveraendertFuehren(*this); // a message is never saved
}

QString TCSVSchueler::MeldungsartAsString() const {
    return FMeldungsart == maFehler ? QStringLiteral("Fehler") : QStringLiteral("Übergehen");
}

TCSVSchueler* TCSVSchuelerListe::AddSchuelerMeldung(TSchueler* AObject, int cZeile, const QString& cMeldung,
                                                    TMeldungsart cArt) {
    auto meldung = std::make_unique<TCSVSchueler>(AObject, cZeile, cMeldung, cArt);
    // Taken before the move empties the unique_ptr; the caller gets this pointer but not the
    // ownership.
    TCSVSchueler* result = meldung.get();
    Add(std::move(meldung));
    // Pupils in a state other than posCreate are left alone.
    if (AObject && AObject->ObjectState() == posCreate)
        AlsUnveraendertFuehren(*AObject);
    return result;
}

int TCSVSchuelerListe::CountFehler() const {
    int n = 0;
    for (const TCSVSchueler* m : *this)
        n += m->Meldungsart() == maFehler;
    return n;
}

int TCSVSchuelerListe::CountUebergehen() const {
    int n = 0;
    for (const TCSVSchueler* m : *this)
        n += m->Meldungsart() == maUebergehen;
    return n;
}

QString TCSVSchuelerListe::Text() const {
    QString text;
    for (const TCSVSchueler* m : *this)
        text += m->Meldung() + QStringLiteral("\r\n");
    return text;
}
