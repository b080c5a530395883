#pragma once
// TSchulformenEditFrame: the catalogue frame of the school forms ("Auswahl", "Kennzahl", "Bezeichnung", "Kürzel",
// "Stat.Rel.") together with the school's presets: a form is run while the presets hold an entry for it that is
// not marked for deletion, so the check box creates, revives or removes that entry, and the two lists are saved
// and reset together. Switching off or deleting a form that school years still use asks first.
//
// The presets list belongs to the school (not owned); the frame owns its copy, taken with the list's copy.
#include "editing/KatalogEditFrame.h"

class TSchulform;
class TSchulformenListe;
class TSchulformVorgabensListe;
class TSchuljahrListe;

class TSchulformenEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TSchulformenEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TSchulformenEditFrame() override;

    TSchulformenListe* SchulformenListe() const;
    void SetSchulformenListe(TSchulformenListe* value);
    // The presets and the school years the frame works with; the application data's school's and years unless
    // set before the list (not owned).
    void SetSchulformVorgaben(TSchulformVorgabensListe* value) { FVorgaben = value; }
    TSchulformVorgabensListe* SchulformVorgaben() const;
    void SetSchuljahrListe(TSchuljahrListe* value) { FSchuljahre = value; }

    // IDetailView: the forms and the presets together.
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    void AktualisierePopup() override;

    // Whether the form is run: the presets hold an entry for it not marked for deletion.
    bool IstAusgewaehlt(const TSchulform& form) const;
    // The presets' entry for the form revived (posUpdate when it was saved, else posCreate) or a new one made.
    void SchulformVorgabeAnlegen(TSchulform& form);
    // The presets' entry for the form marked for deletion when it was saved, else removed.
    void SchulformVorgabeEntfernen(TSchulform& form);
    // The check box: on creates the preset, off removes it unless the question about the years still using the
    // form is answered otherwise than Yes.
    void AuswahlSetzen(TSchulform& form, bool value);
    // The captions of the years whose branches use the form, once per such branch (the lists read when unread).
    static QStringList SchuljahreMitSchulform(TSchuljahrListe& schuljahre, const TSchulform& form);
    // The code number as shown: two digits at least.
    static QString KennzahlText(int kennzahl);

protected:
    const QMetaObject& ListenKlasse() const override;
    QString ModifiedQuestion() const override {
        return QStringLiteral("Es wurden Daten der Schulformenliste geändert. Wollen Sie die Änderungen speichern?");
    }
    void ListeGesetzt(TtiObjectList* liste) override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    int NeuerEintragSpalte() const override { return 1; }
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;
    // The forms first, then the presets; presets that failed keep their changes and their copy.
    std::optional<QString> Pruefen() override;
    TKatalogSpeicherung Speicherung() override;
    void KopieUebernehmen(const TSpeicherErgebnis& ergebnis) override;

private:
    // True to go on: no year uses the form, or Yes to the question.
    bool JahreFragen(const TSchulform& form);
    void Editing(TVirtualNode* node, int column, bool& allowed);
    void Edited(TVirtualNode* node, int column);
    void KennzahlBearbeitet(TSchulform& form);
    TSchuljahrListe& Schuljahre() const;

    TSchulformVorgabensListe* FVorgaben = nullptr;
    TSchuljahrListe* FSchuljahre = nullptr;
    std::unique_ptr<TSchulformVorgabensListe> FSchulformVorgabensListeKopie;
    bool FStatRelKopie = false;
};
