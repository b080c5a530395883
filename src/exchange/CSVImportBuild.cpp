// Building pupils, guardians and school-year records from the selected rows of a CSV table.
#include "base/DateTime.h"
#include "base/TextCase.h"
#include "exchange/CSVConst.h"
#include "exchange/CSVImport.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/GespeicherteBelegung.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/ModelTypes.h"
#include "model/ObjektZustand.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Verantwortlicher.h"

namespace {

// Each check appends its messages, one per line, to what an earlier check of the same row left.
void Anhaengen(QString& text, const QString& meldung) {
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += meldung;
}

void Anhaengen(QString& text, const TtiObjectErrors& errors) {
    if (!errors.IsEmpty())
        Anhaengen(text, errors.Text());
}

int GeschlechtAusName(const QString& name, int leer) {
    if (name.isEmpty())
        return leer;
    if (name == QLatin1String("gMaennlich"))
        return gMaennlich;
    if (name == QLatin1String("gWeiblich"))
        return gWeiblich;
    return gUnbestimmt;
}

int ArtAusName(const QString& name) {
    static const QStringList namen = {
        "vaMutter",      "vaVater",       "vaGrossmutter", "vaGrossvater", "vaSchwester", "vaBruder",
        "vaTante",       "vaOnkel",       "vaVormund",     "vaJugendamt",  "vaSonstige",  "vaPflegeMutter",
        "vaPflegeVater", "vaStiefMutter", "vaStiefVater",  "vaGastMutter", "vaGastVater"};
    const qsizetype i = namen.indexOf(name);
    return i < 0 ? vaSonstige : static_cast<int>(i);
}

void SetzeDatum(const QString& text, const std::function<void(TDateTime)>& setzen) {
    TDateTime datum;
    if (!text.trimmed().isEmpty() && TDateTime::TryParseGermanDate(text.trimmed(), datum))
        setzen(datum);
}

} // namespace

QStringList CSVKatalogWerte(int feld) {
    QStringList werte;
    TApplicationData& app = AppData();
    if (feld == 5) {
        for (const TLand* land : *app.Laender())
            werte << land->Bezeichnung();
    } else if (feld == 6) {
        for (const TKonfession* k : *app.Konfessionen())
            werte << k->Bezeichnung();
    } else if (feld >= 48 && feld <= 51) {
        if (TFaecherListe* faecher = app.Schule()->GetFremdsprachenFaecher())
            for (const TFach* f : *faecher)
                werte << f->Bezeichnung();
    }
    return werte;
}

const QString TCSVImport::cImportFehler =
    QStringLiteral("Es traten Probleme auf.\r\nDurch Klicken auf \"Validieren\" können diese bearbeitet werden.\r\n"
                   "Ein Import ohne Bearbeitung ist NICHT möglich.");
const QString TCSVImport::cImportFrage =
    QStringLiteral("Es traten Probleme auf.\r\nDurch Klicken auf \"Validieren\" können diese bearbeitet werden.\r\n"
                   "Ein Import ohne Bearbeitung ist möglich.\r\nEine Nacbhearbeitung der importierten Daten in Verko "
                   "ist notwendig.\r\nSoll dennoch importiert werden?");
const QString TCSVImport::cValidierungOhneFehler = QStringLiteral("Validierung ohne Fehler durchgeführt!");

TCSVLaufErgebnis TCSVImport::StarteImport(bool bImport, bool neueOrteOhneRueckfrage) {
    AppData().SetOrtNeuAutoAnlegen(neueOrteOhneRueckfrage);
    PruefePflichtfelder();
    CalcFields();
    Generiere();
    if (FMeldungen.CountFehler() > 0)
        return bImport ? TCSVLaufErgebnis::ImportFehler : TCSVLaufErgebnis::Meldungsliste;
    if (FMeldungen.CountUebergehen() > 0)
        return bImport ? TCSVLaufErgebnis::ImportFrage : TCSVLaufErgebnis::Meldungsliste;
    if (!bImport)
        return TCSVLaufErgebnis::ValidierungOhneFehler;
    ImportUebernehmen();
    return TCSVLaufErgebnis::ImportOK;
}

void TCSVImport::ImportUebernehmen() {
    TOrteListe* orte = AppData().Orte();
    if (orte->Dirty())
        orte->Save();
}

void TCSVImport::Generiere() {
    AppData().SchuelerListeTemp()->Clear();
    FMeldungen.Clear();
    FFehlerSchueler.clear();
    FillMapping();
    PruefeAdresszuordnungen();
    for (int r = 0; r < RecordCount(); ++r)
        if (IstAusgewaehlt(r))
            ErzeugeSchueler(r);
}

TSchueler* TCSVImport::ErzeugeSchueler(int r) {
    TApplicationData& app = AppData();
    TSchuelerOhneZuordnungListe* temp = app.SchuelerListeTemp();
    std::unique_ptr<TSchueler> s = TtiObject::CreateNew<TSchueler>(temp);
    QString fehler;

    s->SetNachname(GetFeld(0, r));
    s->SetRufname(GetFeld(1, r));
    s->SetGeschlecht(GeschlechtAusName(GetFeld(2, r, true), gUnbestimmt));
    SetzeDatum(GetFeld(3, r), [&](TDateTime d) { s->SetGeburtsdatum(d); });
    SetzeDatum(GetFeld(7, r), [&](TDateTime d) { s->SetAufnahmedatum(d); });
    bool ok = false;
    const int jahr = GetFeld(8, r).trimmed().toInt(&ok);
    if (ok)
        s->SetErstEinschulJahr(jahr);

    const QString konfession = GetFeld(6, r, true);
    TKonfessionenListe* konfessionen = app.Konfessionen();
    TKonfession* gefundeneKonfession = nullptr;
    if (konfession.isEmpty()) {
        gefundeneKonfession = static_cast<TKonfession*>(konfessionen->FindByKennzahl(QStringLiteral("0"), false));
    } else {
        for (TKonfession* k : *konfessionen)
            if (AnsiSameText(k->Bezeichnung(), konfession)) {
                gefundeneKonfession = k;
                break;
            }
    }
    s->SetKonfession(gefundeneKonfession);
    s->SetBemerkungen(GetFeld(9, r));

    const QString staat = GetFeld(5, r, true);
    TLaenderIsoListe* iso = app.LaenderIso();
    if (staat.isEmpty()) {
        s->SetStaatsangehoerigkeit(iso->Deutschland());
    } else {
        TLandIso* gefunden = nullptr;
        for (TLand* land : *app.Laender())
            if (AnsiSameText(land->Bezeichnung(), staat)) {
                gefunden = iso->FindByLand(land);
                break;
            }
        s->SetStaatsangehoerigkeit(gefunden);
    }

    if (CSVHatSchuelerAdresse() && CSVSchuelerAdressZuordnungVollstaendig()) {
        auto adresse = TtiObject::CreateNew<TAdresse>(s->Adressen());
        adresse->SetStrasse(GetFeld(10, r));
        bool gueltig = true;
        try {
            adresse->SetOrt(app.Orte()->FindCreate(GetFeld(11, r), GetFeld(12, r), GetFeld(13, r), GetFeld(14, r)));
        } catch (const Exception& e) {
            Anhaengen(fehler, e.Message());
            gueltig = false;
        }
        adresse->SetOPNV(GetFeld(15, r));
        if (gueltig) {
            TtiObjectErrors errors;
            if (!adresse->IsValid(errors)) {
                Anhaengen(fehler, errors);
                gueltig = false;
            }
        }
        if (gueltig) {
            AlsUnveraendertFuehren(*adresse);
            s->Adressen()->Add(std::move(adresse));
        } else {
            FMeldungen.AddSchuelerMeldung(s.get(), r, QStringLiteral("Schüler.Adresse übergangen: %1").arg(fehler),
                                          maUebergehen);
        }
    }

    if (CSVHatSchuelerKontakt())
        for (int feld : {16, 17, 18, 19}) {
            const QString text = GetFeld(feld, r);
            if (text.isEmpty())
                continue;
            std::unique_ptr<TKontakt> kontakt;
            if (feld == 19)
                kontakt = TtiObject::CreateNew<TEMailKontakt>(s->Kontakte());
            else
                kontakt = TtiObject::CreateNew<TTelefonKontakt>(s->Kontakte());
            kontakt->SetAdresse(text);
            AlsUnveraendertFuehren(*kontakt);
            s->Kontakte()->Add(std::move(kontakt));
        }

    s->SetGeburtsort(GetFeld(4, r));

    TtiObjectErrors errors;
    if (!s->IsValid(errors)) {
        Anhaengen(fehler, errors);
        FMeldungen.AddSchuelerMeldung(s.get(), r, QStringLiteral("Fehler: %1").arg(fehler), maFehler);
        FFehlerSchueler.push_back(std::move(s));
        return FFehlerSchueler.back().get();
    }
    if (CSVHatVerantwortlicher1())
        ErzeugeVerantwortlichen1(r, *s);
    if (CSVHatVerantwortlicher2())
        ErzeugeVerantwortlichen2(r, *s);
    ErzeugeJahrgangsdatensatz(r, *s);
    AlsUnveraendertFuehren(*s);

    QString meldung;
    if (TVerkoXMLMapper::DoValidate(*s, meldung, false)) {
        TSchueler* result = s.get();
        temp->Add(std::move(s));
        return result;
    }
    FMeldungen.AddSchuelerMeldung(s.get(), r, QStringLiteral("Fehler: %1").arg(meldung), maFehler);
    FFehlerSchueler.push_back(std::move(s));
    return FFehlerSchueler.back().get();
}

void TCSVImport::ErzeugeVerantwortlichen1(int r, TSchueler& s) {
    ErzeugeVerantwortlichen(r, s, 0);
}

void TCSVImport::ErzeugeVerantwortlichen2(int r, TSchueler& s) {
    ErzeugeVerantwortlichen(r, s, 14);
}

void TCSVImport::ErzeugeVerantwortlichen(int r, TSchueler& s, int v) {
    if (GetFeld(20 + v, r).isEmpty())
        return;
    TApplicationData& app = AppData();
    auto verantw = TtiObject::CreateNew<TVerantwortlicher>();
    QString fehler;
    verantw->SetNachname(GetFeld(20 + v, r));
    verantw->SetRufname(GetFeld(21 + v, r));
    verantw->SetGeschlecht(GeschlechtAusName(GetFeld(22 + v, r, true), v == 0 ? gMaennlich : gWeiblich));
    verantw->SetArt(ArtAusName(GetFeld(33 + v, r, true)));

    const bool hatAdresse = v == 0 ? CSVHatVerantwortlicher1Adresse() : CSVHatVerantwortlicher2Adresse();
    if (hatAdresse) {
        auto adresse = TtiObject::CreateNew<TAdresse>(verantw->Adressen());
        adresse->SetStrasse(GetFeld(24 + v, r));
        bool gueltig = true;
        try {
            adresse->SetOrt(
                app.Orte()->FindCreate(GetFeld(25 + v, r), GetFeld(26 + v, r), GetFeld(27 + v, r), GetFeld(28 + v, r)));
        } catch (const Exception& e) {
            Anhaengen(fehler, e.Message());
            gueltig = false;
        }
        if (gueltig) {
            TtiObjectErrors errors;
            if (!adresse->IsValid(errors)) {
                Anhaengen(fehler, errors);
                gueltig = false;
            }
        }
        if (gueltig) {
            AlsUnveraendertFuehren(*adresse);
            verantw->Adressen()->Add(std::move(adresse));
        } else {
            FMeldungen.AddSchuelerMeldung(
                &s, r, QStringLiteral("Verantwortlicher.Adresse von %1 übergangen: %2").arg(verantw->Caption(), fehler),
                maUebergehen);
        }
    } else if (FSameAdress && CSVHatSchuelerAdresse() && s.Adressen()->Count() > 0) {
        std::unique_ptr<TAdresse> kopie = s.Adressen()->First()->Clone();
        AlsNeuFuehren(*kopie);
        verantw->Adressen()->Add(std::move(kopie));
    }

    const bool hatKontakt = v == 0 ? CSVHatVerantwortlicher1Kontakt() : CSVHatVerantwortlicher2Kontakt();
    if (hatKontakt)
        for (int feld : {29, 30, 31, 32}) {
            const QString text = GetFeld(feld + v, r);
            if (text.isEmpty())
                continue;
            std::unique_ptr<TKontakt> kontakt;
            if (feld == 32)
                kontakt = TtiObject::CreateNew<TEMailKontakt>(verantw->Kontakte());
            else
                kontakt = TtiObject::CreateNew<TTelefonKontakt>(verantw->Kontakte());
            kontakt->SetAdresse(text);
            AlsUnveraendertFuehren(*kontakt);
            verantw->Kontakte()->Add(std::move(kontakt));
        }

    TtiObjectErrors errors;
    if (!verantw->IsValid(errors)) {
        Anhaengen(fehler, errors);
        FMeldungen.AddSchuelerMeldung(
            &s, r, QStringLiteral("Verantwortlicher %1 übergangen: %2").arg(verantw->Caption(), fehler), maUebergehen);
        return;
    }
    AlsUnveraendertFuehren(*verantw);
    auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>(s.Verantwortliche());
    link->SetVerantwortlicher(std::move(verantw));
    s.Verantwortliche()->Add(std::move(link));
}

void TCSVImport::ErzeugeJahrgangsdatensatz(int r, TSchueler& s) {
    TSchuelerJahrgangsdaten* jgd = s.CreateNewJGD();
    TFaecherListe* faecher = AppData().Schule()->GetFremdsprachenFaecher();
    for (int k = 1; k <= 4; ++k) {
        const QString wert = GetFeld(47 + k, r, true);
        if (wert.isEmpty() || !faecher)
            continue;
        TFach* fach = nullptr;
        for (TFach* f : *faecher)
            if (AnsiSameText(f->Bezeichnung(), wert)) {
                fach = f;
                break;
            }
        if (!fach)
            continue;
        auto belegung = TtiObject::CreateNew<TGespeicherteBelegung>(jgd->Belegungen());
        belegung->SetFremdsprachenTyp(static_cast<TFremdsprachenTyp>(k));
        belegung->SetFach(fach);
        jgd->Belegungen()->Add(std::move(belegung));
    }
}
