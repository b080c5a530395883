#pragma once
// TJGDSchulgliederungsfunktionsFrame: the pupil representation of a school branch (school speaker, district and
// city pupil council, state pupil council), over the branch's JGDSListeForFunktionen. Embedded in the branch frame.
#include "base/Exception.h"
#include "editing/JGDFunktionsFrameBasis.h"

class TSchulgliederung;

// A text of the group column could not be built: "Fehler in Funktionen des Schülers %s: %s".
class ESchuelerFunktionsException : public Exception {
public:
    using Exception::Exception;
};

class TJGDSchulgliederungsfunktionsFrame : public TJGDFunktionsFrameBasis {
    Q_OBJECT

public:
    explicit TJGDSchulgliederungsfunktionsFrame(QWidget* parent = nullptr);
    ~TJGDSchulgliederungsfunktionsFrame() override;

    TSchulgliederung* Schulgliederung() const { return fSchulgliederung; }
    // A branch: its function list (read when unread) bound; anything else: no content.
    void SetContent(TtiObject* value) override;
    // SchulgliederungsfunktionenSpeichern of the branch; on success the clean year records of the branch's groups
    // are read again when next used. False without a branch.
    bool Speichern() override;
    // No content (SetContent(nullptr)).
    void Zuruecksetzen() override;
    void PopupVorbereiten() override;
    // "im Landesschülerrat": toggles the flag of the focused row's record.
    void LandesSchuelerrat();

    QAction* acLandesSchuelerrat;

protected:
    bool Anzeigen(const TJGD& jgd) const override;
    QString Text(const TJGD& jgd, int column) const override;
    int PickerJahrgangsstufe() const override { return -1; }
    int PickerKlassenverbandart() const override;
    void Hinzugefuegt(const QList<TJGD*>& gewaehlt) override;
    void FunktionenLoeschen(TJGD& jgd) override;
    bool EntfernenErlaubt(const TJGD* jgd) const override;
    bool Sortierbar(int) const override { return true; }
    int Vergleiche(const TJGD& a, const TJGD& b, int column) const override;
    bool Editierbar(int column) const override { return column >= 2 && column <= 4; }
    void CreateEditor(TJGD& jgd, int column, std::shared_ptr<IVTEditLink>& link) override;
    bool BerechneAlleAbgegangen() const override;

private:
    TSchulgliederung* fSchulgliederung = nullptr;
    bool fStellvKlassensprecherAnzeigen = false;
};
