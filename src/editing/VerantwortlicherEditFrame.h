#pragma once
// TVerantwortlicherEditFrame: the guardian frame of the guardian dialog, the person frame with the guardian's kind
// (choosing it sets the sex), custody, right of contact, academic title, an e-mail command of its own and, while a
// group is set, a read-only page with the guardian's committee and parent-body memberships in that group.
//
// The guardian belongs to the caller (the pupil's link, or a new guardian the caller frees), which also settles its
// changes; the frame owns the membership object it reads for the page.
#include "editing/PersonEditFrame.h"
#include "model/Gruppe.h"

#include <QtCore/QPointer>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class TObjectAwareCheckBox;
class TVerantwortlicher;
class TVerantwortlicheKonferenzteilnahmen;

class TVerantwortlicherEditFrame : public TPersonEditFrame {
    Q_OBJECT

public:
    explicit TVerantwortlicherEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TVerantwortlicherEditFrame() override;

    TVerantwortlicher* Verantwortlicher() const;
    void SetVerantwortlicher(TVerantwortlicher* value);
    TGruppe* Gruppe() const { return FGruppe.data(); }
    // With a group: the memberships page filled and shown (the guardian must be set first); without: hidden.
    void SetGruppe(TGruppe* value);

    void SetContent(TtiObject* AValue) override;
    void CheckRechte() override;

    // The sex that choosing the kind sets.
    static TGeschlecht GeschlechtDerArt(int art);
    // The captions of the kinds in value order.
    static QStringList ArtTexte();
    void EMailSchreibenVerantwortlicher();
    // The kind list shows the guardian's kind (disabled without one).
    void ArtAnzeigen();
    void AktualisiereKontaktePopupVerantwortlicher();

    QTabWidget& Seiten() const { return *pcPerson; }
    QAction* VerantwortlicherOK;
    QAction* actEMailSchreiben;
    TObjectAwareLabeledComboBox* oacbVerantwortlichenArt;
    TObjectAwareCheckBox* oacbErziehungsberechtigt;
    TObjectAwareCheckBox* ObjectAwareCheckBox1;
    TObjectAwareLabeledEdit* oaeAkadTitel;
    TObjectAwareLabeledComboBox* Geschlecht() const { return oacbGeschlecht; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ContentBelongsToCaller() const override { return true; }
    // The kind list follows the binding (a discard shows the copy's kind).
    void BindControls(TBaseObject* object) override;

private:
    void BuildKonferenzteilnahmen();
    void KonferenzteilnahmenZeigen();

    QWidget* tsKonferenzteilnahmen;
    QCheckBox* cbKlassenkonferenz;
    QCheckBox* cbSchulvorstand;
    QButtonGroup* rgKlassenelternschaft;
    QButtonGroup* rgSchulelternschaft;
    QButtonGroup* rgGesamtkonferenz;
    QCheckBox* cbKreiselternrat;
    QCheckBox* cbStadtelternrat;
    QCheckBox* cbLandeselternrat;
    QListWidget* lvFachkonferenz;
    std::unique_ptr<TVerantwortlicheKonferenzteilnahmen> FKonferenzteilnahmen;
    QPointer<TGruppe> FGruppe;
};
