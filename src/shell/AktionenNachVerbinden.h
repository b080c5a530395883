#pragma once
// The data repairs that follow the first database login of a program run and the new login after a restore, in
// their fixed order: the version-bound schema repairs, the grade kinds of the enrolments, the purge of the audit
// log, then the consistency repairs (deployments, duplicate subject-conference rows, superseded year records
// without group, empty addresses and contacts, the address and attribute-value indexes) and the list of persons
// with more than one main residence.
//
// IAktionenNachVerbinden names each routine the pass runs; TModelAktionenNachVerbinden runs the object model's
// direct-SQL routines on the options' login, and tests give a double that records the order.
#include <QtCore/QString>

class IUserInteraction;
class TStringList;

class IAktionenNachVerbinden {
public:
    virtual ~IAktionenNachVerbinden() = default;

    // LoescheSpalteStandortIDInGruppe, PruefeAufStaatenlosLandISO, PruefeAufUngeklaerteLandISO, for the version
    // the program expects.
    virtual void VersionsReparaturen() = 0;
    virtual void BereinigeBewertungsArtenInBelegungen() = 0;
    // The purge of the audit log with the options' months (LogBereinigen with "run").
    virtual void LogBereinigen() = 0;
    virtual void EinsatzInFuellen() = 0;
    virtual void DoppelteFachkonferenzteilnahmenLoeschen() = 0;
    // For all pupils.
    virtual void DeleteJahrgangsdatenOhneGruppeUndStatus0() = 0;
    // The rows deleted.
    virtual int DeleteLeereAdressen() = 0;
    virtual int DeleteLeereKontakte() = 0;
    virtual bool IndexAdresseVorhanden() = 0;
    virtual void Drop_Index_Adresse() = 0;
    // One line "%d, %s %s" per person with more than one main residence.
    virtual void DoppelteHauptwohnsitzeListe(TStringList& liste) = 0;
    virtual bool IndexAttributWertVorhanden() = 0;
    // True when the duplicates are gone (the index may then be added).
    virtual bool DeleteDoppelteAttributWerte() = 0;
    virtual void Add_Index_AttributWert() = 0;
    // The modal duplicate-records dialog with the heading and the lines.
    virtual void ZeigeDoppelteDatensaetze(const QString& bereich, const TStringList& liste) = 0;
};

// Runs the pass in its order; the counts of deleted addresses and contacts are told to `ui` when above 0. An
// exception of a routine ends the pass and reaches the caller.
void AktionenNachVerbinden(IAktionenNachVerbinden& schritte, IUserInteraction& ui);
