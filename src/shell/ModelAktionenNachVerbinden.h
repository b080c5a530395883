#pragma once
// TModelAktionenNachVerbinden: the repairs after a database login on the object model's direct-SQL routines, each
// on a connection of its own with the options' login; the duplicate-records dialog on the main window.
#include "shell/AktionenNachVerbinden.h"

class QWidget;
class TOptions;

class TModelAktionenNachVerbinden : public IAktionenNachVerbinden {
public:
    // `owner` (not owned) is the dialog's owner.
    TModelAktionenNachVerbinden(const TOptions& options, IUserInteraction& ui, QWidget* owner);

    void VersionsReparaturen() override;
    void BereinigeBewertungsArtenInBelegungen() override;
    void LogBereinigen() override;
    void EinsatzInFuellen() override;
    void DoppelteFachkonferenzteilnahmenLoeschen() override;
    void DeleteJahrgangsdatenOhneGruppeUndStatus0() override;
    int DeleteLeereAdressen() override;
    int DeleteLeereKontakte() override;
    bool IndexAdresseVorhanden() override;
    void Drop_Index_Adresse() override;
    void DoppelteHauptwohnsitzeListe(TStringList& liste) override;
    bool IndexAttributWertVorhanden() override;
    bool DeleteDoppelteAttributWerte() override;
    void Add_Index_AttributWert() override;
    void ZeigeDoppelteDatensaetze(const QString& bereich, const TStringList& liste) override;

private:
    const TOptions& FOptions;
    IUserInteraction& FUser;
    QWidget* FOwner;
};
