#pragma once
// TKatalogEditFrame: the frame of a catalogue dialog. It edits one whole list of the application data in place in a
// list tree, against a comparison copy, and implements only IDetailView: the list switch with its question, saving
// (the shared skeleton TSpeicherAblauf running a TKatalogSpeicherung), discarding, the popup "Neuer Eintrag" /
// "Eintrag löschen" with the rights rule, and the sorting that every catalogue shares (empty entries first in both
// directions, the sort column tinted). A member names its list class, its columns, texts and editors, and what is
// empty and how two entries compare.
//
// Ownership: the list belongs to the application data and is never freed here; the frame owns its copy. The dialogs
// never set a main view, so a save notifies nobody unless a caller sets one.
#include "model/KatalogSpeicherung.h"
#include "shell/DetailView.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>

class IUserInteraction;
class QAction;
class QMenu;
class TObjectAwarenessController;
class TObjectAwareVirtualIdTree;
class TObjectAwareVirtualStringTree;
class TtiObject;
class TtiObjectErrors;
class TtiObjectList;
struct TVirtualNode;

class TKatalogEditFrame : public QWidget, public IDetailView {
    Q_OBJECT

public:
    // The sort column's tint.
    static constexpr quint32 SortierFarbeBGR = 16250871;

    // `user` (not owned) asks and tells; null: message boxes on the frame.
    explicit TKatalogEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TKatalogEditFrame() override;

    // IDetailView
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    bool IstNeu() override;
    TtiObject* GetContent() override;
    // The list switch; a list of another class raises EInvalidCast before anything changes.
    void SetContent(TtiObject* value) override;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* mainView) override { FMainView = mainView; }
    int GetHelpContext() override { return FHelpContext; }
    // The rights rule on every item of the popup.
    void CheckRechte() override;

    TtiObjectList* Liste() const { return FListe; }
    TtiObjectList* ListeKopie() const { return FKopie.get(); }
    TObjectAwareVirtualStringTree& Tree() const { return *FTree; }
    TObjectAwarenessController& Controller() const { return *FController; }
    QMenu& PopupMenu() const { return *FPopupMenu; }
    QAction& NeuerEintrag() const { return *miNeuerEintrag; }
    QAction& EintragLoeschen() const { return *miEintragLoeschen; }
    void SetHelpContext(int value) { FHelpContext = value; }

    // The control that shows the list (the list tree; a grid member shows its grid) and takes the focus.
    virtual QWidget& Ansicht() const;
    // Ends a running in-place edit, storing its value.
    virtual void EditEnde();
    // The popup's enabled states and the rights rule, as when it opens.
    virtual void AktualisierePopup();
    // The commands of the popup.
    virtual void NeuenEintragAnlegen();
    void EintragLoeschenAusfuehren();
    // The first selected node's entry, else the focused one's (nullptr when none).
    virtual TtiObject* AusgewaehlterEintrag();

    // The sorting: a header click with the left button on `column` (beyond the columns clears the sort column).
    void HeaderClick(int column);
    int SortColumn() const { return FSortColumn; }
    bool Absteigend() const { return FAbsteigend; }
    // The tree again from the list (hidden deleted entries, sorted).
    virtual void Neuaufbau();
    // The node showing `eintrag` (nullptr when none).
    TVirtualNode* NodeOf(const TtiObject* eintrag);
    TtiObject* EintragOf(TVirtualNode* node);

    // The extra warning before a change that affects the statistics: true to go on. Defaults to the extra
    // warning dialog; tests script it.
    std::function<bool(const QString& caption, const QString& text)> ZusatzWarnung;

Q_SIGNALS:
    // The list or its entries changed through the frame (edit, new, delete, reset, switch).
    void InhaltGeaendert();

protected:
    // The member's list class; SetContent accepts it and its subclasses.
    virtual const QMetaObject& ListenKlasse() const = 0;
    // The member's question of the list switch.
    virtual QString ModifiedQuestion() const {
        return QStringLiteral("Es wurden Daten geändert. Wollen Sie die Änderungen speichern?");
    }
    // Column visibility and the like for a new list (step 4 of the switch; null for none).
    virtual void ListeGesetzt(TtiObjectList* /*liste*/) {}
    // A new entry of the list's class (posCreate, new identifier), not yet in the list.
    virtual std::unique_ptr<TtiObject> NeuerListeneintrag() = 0;
    // The column the editor opens on a new entry.
    virtual int NeuerEintragSpalte() const { return 0; }
    // The error dialog's text of a failed validation: the messages, one a line.
    virtual QString Fehlertext(const TtiObjectErrors& errors) const;
    // The save's steps (TSpeicherAblauf): the validation's messages when it fails (the list's, by Fehlertext);
    // the lists to write, the member's list by default; the comparison copy taking what is stored (the list's copy
    // by default); and what follows once something is stored, also when a later list failed.
    virtual std::optional<QString> Pruefen();
    virtual TKatalogSpeicherung Speicherung();
    virtual void KopieUebernehmen(const TSpeicherErgebnis& ergebnis);
    virtual void NachDemSpeichern() {}
    // Whether the entry counts as empty for the sorting.
    virtual bool IstLeer(const TtiObject& eintrag) const = 0;
    // Two filled entries by column: below zero when a comes first ascending.
    virtual int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const = 0;
    // "Eintrag löschen" on the first selected node's entry; the standard is LoescheEintrag.
    virtual void LoescheAusgewaehltenEintrag(TtiObject& eintrag) { LoescheEintrag(eintrag); }
    // A never saved entry leaves the list at once; a stored one is marked for deletion and hidden, and the next
    // save deletes it.
    void LoescheEintrag(TtiObject& eintrag);
    // The comparison copy takes the list's state (after the list was written and read by other means).
    void KopieErneuern();
    // An invalid stored entry: the whole list is reset (its other unsaved changes are lost), then the entry with
    // the same identifier is marked for deletion.
    void LoescheNachZuruecksetzen(TtiObject& eintrag);

    IUserInteraction& User();
    static bool HatSchreibrecht();
    // Case-insensitive text comparison, as the members' text columns sort.
    static int VergleicheText(const QString& a, const QString& b);
    // A typed code as it is compared and stored: without surrounding blanks, in upper case (" de " is "DE").
    static QString KennzahlNormiert(const QString& kennzahl) { return kennzahl.trimmed().toUpper(); }

    // A member whose list tree is of a derived kind (not owned before the call: the frame takes it as its child).
    TKatalogEditFrame(TObjectAwareVirtualStringTree* tree, IUserInteraction* user, QWidget* parent);

    TObjectAwareVirtualStringTree* FTree;

private:
    void SetListe(TtiObjectList* value);
    int CompareNodes(TVirtualNode* a, TVirtualNode* b, int column);

    TObjectAwarenessController* FController;
    QMenu* FPopupMenu;
    QAction* miNeuerEintrag;
    QAction* miEintragLoeschen;
    TtiObjectList* FListe = nullptr;
    std::unique_ptr<TtiObjectList> FKopie;
    IMainView* FMainView = nullptr;
    int FHelpContext = 0;
    int FSortColumn = -1;
    bool FAbsteigend = false;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
