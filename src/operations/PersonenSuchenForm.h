#pragma once
// TPersonenSuchenForm: finds a pupil, a teacher or a guardian by name in the light reference lists and hands the
// chosen row to the main window, which navigates the tree to that person. It reads nothing but the references.
#include "opf/Oid.h"
#include "operations/PersonenSuche.h"
#include "shell/ModalDialog.h"

#include <QtCore/QElapsedTimer>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TLehrerReferenz;
class TPersonenReferenzen;
class TSchuelerReferenz;
class TVerantwortlicherReferenz;

class TPersonenSuchenForm : public TModalDialog {
    Q_OBJECT

public:
    // The job title's designation of an identifier; empty for none.
    using TDienstbezeichnungText = std::function<QString(const TOID&)>;

    // Reads the references of the program's model (the guardians when their tab is first shown).
    TPersonenSuchenForm(QWidget* owner, bool cAktuellerJahrgang);
    // Over references already read; `verantwortlicheLesen` reads the guardians when their tab is first shown,
    // `dienstbezeichnung` names job titles, shown only with `rechtDienstbezeichnung` (right 3).
    TPersonenSuchenForm(QWidget* owner, bool cAktuellerJahrgang, std::unique_ptr<TPersonenReferenzen> referenzen,
                        std::function<void(TPersonenReferenzen&)> verantwortlicheLesen,
                        TDienstbezeichnungText dienstbezeichnung, bool rechtDienstbezeichnung);
    ~TPersonenSuchenForm() override;

    // Shows the pupil tab and fills the lists again.
    void Aktualisieren();

    // The choice after OK, for the main window.
    TSchuelerReferenz* SchuelerReferenz() const;
    TLehrerReferenz* LehrerReferenz() const;
    TVerantwortlicherReferenz* VerantwortlicherReferenz() const;
    TOID SJID() const;
    TOID SGID() const;
    TOID GruppeID() const;
    bool Abgaenger() const;
    bool GruppeKomplett() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void SchuelerFuellen();
    void LehrerFuellen();
    void VerantwortlicheFuellen();
    void TabGewechselt(int index);
    void AktuellerJahrgangGeklickt();
    void SortiereAlle(int spalte);
    void OkFreigeben();
    void Waehlen();
    QTreeWidget* AktiveListe() const;
    bool Suche(QTreeWidget* liste, const QString& zeichen);

    std::unique_ptr<TPersonenReferenzen> FPersonenReferenzen;
    std::function<void(TPersonenReferenzen&)> FVerantwortlicheLesen;
    TDienstbezeichnungText FDienstbezeichnung;
    bool FRechtDienstbezeichnung;
    bool fAktuellerJahrgang;
    bool FVerantwortlicheGelesen = false;
    TSuchEingabe FEingabe;
    QElapsedTimer FUhr;
    QTabWidget* pcPersonen;
    QTreeWidget* lvSchueler;
    QTreeWidget* lvLehrer;
    QTreeWidget* lvVerantwortliche;
    QCheckBox* cbAktuellerJahrgang;
    QLabel* lblSuche;
    QPushButton* btnOK;
    QPushButton* btnAbbrechen;
};
