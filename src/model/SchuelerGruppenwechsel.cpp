// TSchueler::GruppenwechselZuruecknehmen, apart from Schueler.cpp because it works through the direct SQL of the
// year-record removal rather than through the pupil's own objects.
#include "model/Schueler.h"

#include "base/UserInteraction.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/Gruppe.h"
#include "model/HelperJahrgangsdaten.h"
#include "model/MyJGDList.h"
#include "model/ObjectHelpers.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulform.h"

namespace {

enum TRuecknahmeArt { raGruppenwechsel, raAbgang, raAufnahme };

QString ArtText(TRuecknahmeArt art) {
    switch (art) {
    case raAbgang:
        return QStringLiteral("Abgang");
    case raAufnahme:
        return QStringLiteral("Aufnahme");
    case raGruppenwechsel:
        break;
    }
    return QStringLiteral("Gruppenwechsel");
}

// The position of the last record by position that is not marked deleted and, with `extern`, comes from another
// school; -1 when there is none.
int LetztePosition(const TSchuelerJahrgangsdatenListe& liste, bool nurExtern) {
    for (int i = liste.Count() - 1; i >= 0; --i)
        if (!liste.Items(i)->Deleted() && (!nurExtern || liste.Items(i)->External()))
            return i;
    return -1;
}

} // namespace

void TSchueler::GruppenwechselZuruecknehmen(TAktiveJahrgangsdaten& cJGD, bool& AktualisierenNotwendig,
                                            QStringList* strlMessages, IUserInteraction& ui,
                                            const TSqlConnectionParams& params) {
    AktualisierenNotwendig = true;
    ReadIfIncomplete(cJGD);
    ReadIfIncomplete(*Jahrgangsdaten());
    const QString name =
        QStringLiteral("\"%1, %2\"").arg((Namenszusatz() + QLatin1Char(' ') + Nachname()).trimmed(), Rufname());
    TMyJGDList direkt;
    GetMyJGDList(int(OID().AsInteger()), direkt, ui, params);

    TRuecknahmeArt art = raGruppenwechsel;
    const TSchuelerJahrgangsdaten* letzter = Last();
    if (letzter) {
        if (letzter->OID() != cJGD.OID()) {
            const QString text = QStringLiteral("Gruppenwechsel-Rücknahme nur aus aktueller Gruppe heraus möglich: ") +
                                 name + QStringLiteral(" bleibt in seiner Gruppe");
            if (strlMessages)
                *strlMessages << text;
            else
                ui.Inform(QStringLiteral("Gruppenwechsel-Rücknahme nicht möglich"), text);
            return;
        }
        const TGruppe* gruppe = cJGD.GetGruppe();
        const int letztePosition = LetztePosition(*Jahrgangsdaten(), false);
        const int externPosition = LetztePosition(*Jahrgangsdaten(), true);
        if (IstAbgegangen())
            art = raAbgang;
        else if (Jahrgangsdaten()->Count() == 1 && gruppe && gruppe->OID().AsInteger() != -1 && direkt.MyCount() == 1)
            art = raAufnahme;
        else if (externPosition >= 0 && externPosition == letztePosition - 1)
            art = raAufnahme;
    } else if (direkt.MyCount() > 0) {
        if (direkt.Items(0)->bExtern && direkt.CountExtern() == 1)
            art = raAufnahme;
    } else {
        // Nothing stored that could be taken back.
        return;
    }

    if (!strlMessages) {
        const QString frage =
            QStringLiteral("Wollen Sie wirklich %1 %2 von ")
                .arg(art == raAufnahme ? QStringLiteral("die") : QStringLiteral("den"), ArtText(art)) +
            name + QStringLiteral(" zurücknehmen?");
        if (ui.Ask(QStringLiteral("Bestätigen"), frage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) !=
            TUserAnswer::Yes)
            return;
    }

    QString meldung;
    const QString schuelerId = QString::number(OID().AsInteger());
    switch (art) {
    case raGruppenwechsel:
    case raAufnahme:
        // A removal that failed has been rolled back and shown; there is nothing to report as taken back.
        if (!JahrgangsdatenEntfernen(schuelerId, art == raAufnahme ? jeaAufnahme : jeaGruppenwechsel, false, meldung,
                                     ui, params))
            return;
        break;
    case raAbgang:
        // Saved in full below: the record's read does not read the pupil it refers to.
        ReadIfIncomplete(*this);
        SetAbgangsdatum(TDateTime());
        SetNachSchule(QString());
        cJGD.SetStatus(jgdsNormal);
        cJGD.SetEndDatum(TDateTime());
        break;
    }
    // An undone leaving changed the pupil: the record and the pupil in one run, since the record's save never writes
    // the pupil it refers to. After a removal the direct SQL has changed the pupil's row itself.
    if (art == raAbgang)
        TBaseObject::Save({&cJGD, this});
    else
        cJGD.Save();
    if (art == raAbgang) {
        Jahrgangsdaten()->Clear();
        Jahrgangsdaten()->SetObjectState(posEmpty);
        Jahrgangsdaten()->Read();
        AktualisierenNotwendig = false;
    }

    QString bericht;
    if (art == raAufnahme) {
        bericht = name + QStringLiteral(" ist nun in der Liste der \"Schüler ohne Gruppenzuordnung\"");
    } else if (!meldung.isEmpty()) {
        bericht = QString(meldung).replace(QStringLiteral("\"%s\""), name);
    } else if (const TSchuelerJahrgangsdaten* jetzt = Last()) {
        const TSchulform* schulform = jetzt->Schulform();
        bericht = name + QStringLiteral(" ist nun in der Gruppe ") + jetzt->Gruppenbezeichnung() +
                  QStringLiteral(" [") + (schulform ? schulform->Kuerzel() + QStringLiteral(" - ") : QString()) +
                  jetzt->Schulgliederungbezeichnung() + QStringLiteral("]");
    }
    if (strlMessages)
        *strlMessages << ArtText(art) + QStringLiteral(" zurückgenommen:") + bericht;
    else
        ui.Inform(ArtText(art) + QStringLiteral(" zurückgenommen"), bericht);
}

void TSchueler::GruppenwechselZuruecknehmen(TAktiveJahrgangsdaten& cJGD, bool& AktualisierenNotwendig,
                                            QStringList* strlMessages, IUserInteraction& ui) {
    GruppenwechselZuruecknehmen(cJGD, AktualisierenNotwendig, strlMessages, ui, CurrentDirectConnectionParams());
}
