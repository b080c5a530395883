#include "model/SchuelerListe.h"

#include "base/StringList.h"
#include "model/Gruppe.h"
#include "model/Herkunft.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"

#include <QtCore/QDate>

TSchuelerListe::TSchuelerListe() = default;

TSchuelerListe::~TSchuelerListe() = default;

bool TSchuelerListe::IstErsteKlasse(const QString& gruppenBezeichnung) {
    return gruppenBezeichnung.size() >= 2 && gruppenBezeichnung.at(0) == QLatin1Char('1') &&
           !gruppenBezeichnung.at(1).isDigit();
}

void TSchuelerListe::AufnahmeDatenSetzen(TSchueler& schueler, const TGruppe& gruppe, THerkunft* aHerkunft,
                                         QList<int> wiederholteStufen, int anzahlJahrgangsdaten) {
    const TSchulgliederung* schulgliederung = gruppe.GetSchulgliederung();
    const TSchulform* schulform = schulgliederung ? schulgliederung->GetSchulform() : nullptr;
    if (IstErsteKlasse(gruppe.Bezeichnung()) || (schulform && schulform->Kuerzel() == QStringLiteral("SKG")))
        schueler.SetErstEinschulJahr(QDate::currentDate().year());

    schueler.SetHerkunft(aHerkunft);
    if (aHerkunft && aHerkunft->Kennzahl() >= QStringLiteral("11") && aHerkunft->Kennzahl() <= QStringLiteral("18") &&
        anzahlJahrgangsdaten <= 1 && !wiederholteStufen.contains(gruppe.Jahrgangsstufe()))
        wiederholteStufen << gruppe.Jahrgangsstufe();

    TStringList stufen;
    for (int stufe : wiederholteStufen)
        if (stufen.IndexOf(QString::number(stufe)) < 0)
            stufen.Add(QString::number(stufe));
    stufen.Sort();
    schueler.SetWiederholer(stufen.CommaText());

    schueler.SetAbgangsdatum(TDateTime());
    schueler.SetNachSchule(QString());
    schueler.SetNachSchulform(nullptr);
}
