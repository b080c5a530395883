#pragma once
// TFaecherEditFrame: the catalogue frame of the school's subjects ("Auswahl", "Kennzahl", "Bezeichnung",
// "Kategorie", "Stat.Rel.", "Fachkonf.", "Fachfolge"), with a search filter over one column. Switching a subject
// off, deleting it or switching off its subject conference drops the conference memberships that depend on it,
// after a question. Changes of the statistics flag or of the conferences owe a warning before the next save. A
// save in this frame tells the Edit menu that the cached data must be emptied.
#include "editing/KatalogEditFrame.h"
#include "opf/ObjectState.h"

#include <QtCore/QFlags>
#include <vector>

class QLineEdit;
class QWidget;
class TFach;
class TFaecherListe;
class TObjectAwareVirtualStringTreeDynFilter;

enum TZusatzWarnung { zwStatRel = 0x1, zwFachkonferenz = 0x2 };
Q_DECLARE_FLAGS(TZusatzWarnungen, TZusatzWarnung)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZusatzWarnungen)

class TFaecherEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TFaecherEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TFaecherListe* FaecherListe() const;
    void SetFaecherListe(TFaecherListe* value);

    // The owed warnings first (cancelling them saves nothing), then the pattern's save; a successful one makes
    // FlushingRequired true. A failed save is reported by the caller's error handling; the copy stays.
    bool Speichern() override;
    void Zuruecksetzen() override;
    void AktualisierePopup() override;
    // A save ran in this frame.
    bool FlushingRequired() const { return bWasModified; }
    TZusatzWarnungen OffeneWarnungen() const { return zwWarnungen; }
    // The title and text of the owed warnings; empty title when none is owed.
    static void WarnungsText(TZusatzWarnungen warnungen, QString& titel, QString& text);

    // The check box "Auswahl": off asks about the memberships when the saved subject was selected.
    void AuswahlSetzen(TFach& fach, bool value);
    // "Fachkonf." switched: a switch off asks about the memberships; No switches it on again.
    void FachkonferenzGeaendert(TFach& fach, bool vorher);
    // The sequence number moved from `alt`: the subject that had the new one takes the old one.
    void TauscheFachfolge(TFach& fach, int alt);
    // The memberships of the subject, one a line: "year (branch): surname, first name" (read when unread).
    static QStringList Mitgliedschaften(TFach& fach);

    // "Filterfunktion": the search panel and the filter by the text in the search column, without regard to case.
    void SetFilterAktiv(bool value);
    bool FilterAktiv() const;
    void SetSuchSpalte(int column);
    int SuchSpalte() const;
    void UpdateFilter();
    // The three runs the search column is painted in: before, the first match (without regard to case), after.
    static std::vector<QString> Markierung(const QString& text, const QString& suche);

    QLineEdit& edtSuche() const { return *FSuche; }
    QAction& miFilterfunktion() const { return *FFilterfunktion; }
    TObjectAwareVirtualStringTreeDynFilter& FilterTree() const { return *FDynTree; }

    static const QStringList& KategorieTexte();

protected:
    const QMetaObject& ListenKlasse() const override;
    QString ModifiedQuestion() const override {
        return QStringLiteral("Es wurden Daten der Fächerliste geändert. Wollen Sie die Änderungen speichern?");
    }
    void ListeGesetzt(TtiObjectList* liste) override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    int NeuerEintragSpalte() const override { return 2; }
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;

private:
    explicit TFaecherEditFrame(TObjectAwareVirtualStringTreeDynFilter* tree, IUserInteraction* user, QWidget* parent);
    void Editing(TVirtualNode* node, int column, bool& allowed);
    void Edited(TVirtualNode* node, int column);
    void KennzahlBearbeitet(TFach& fach);
    // Yes/No about the memberships that would go; true when there are none or Yes.
    bool MitgliedschaftenFragen(TFach& fach, const QString& titel, const QString& einleitung);
    static QString Text(const TFach& fach, int column);

    TObjectAwareVirtualStringTreeDynFilter* FDynTree;
    QWidget* FSuchPanel;
    QLineEdit* FSuche;
    QAction* FFilterfunktion;
    TPerObjectState lObjectStateBeforeFKChanged = posClean;
    bool bWasModified = false;
    TZusatzWarnungen zwWarnungen;
    bool FStatRelKopie = false;
    bool FFachkonferenzKopie = false;
    int fFachfolgeKopie = 0;
    int FSelSpalte = 1;
};
