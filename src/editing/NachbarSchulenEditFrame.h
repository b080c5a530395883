#pragma once
// TNachbarSchulenEditFrame: the catalogue frame of the neighbour schools, in a grid ("SchulFormName", "VonNach")
// instead of the list tree. The standard names must always exist: their rows are neither edited nor deleted. A
// typed name must begin with the short name of a school form. Deleting a stored entry writes the list at once.
#include "editing/KatalogEditFrame.h"

class QStandardItemModel;
class QTableView;
class TNachbarschulenListe;
class tNachbarschule;

class TNachbarSchulenEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TNachbarSchulenEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TNachbarSchulenEditFrame() override;

    TNachbarschulenListe* NachBarSchulenListe() const;
    void SetNachBarSchulenListe(TNachbarschulenListe* value);

    // Whether the name is one of the standard entries ("Keine", "GS", ... "SO Sonstige"); `exakt` compares the
    // letter case too.
    static bool IstGeschuetzt(const QString& name, bool exakt);
    // The check of a typed value of the column: empty when it is accepted, else the message.
    static QString PruefeWert(int column, const QString& text);

    QWidget& Ansicht() const override;
    void EditEnde() override;
    void Neuaufbau() override;
    void NeuenEintragAnlegen() override;
    TtiObject* AusgewaehlterEintrag() override;
    void AktualisierePopup() override;

    QTableView& Grid() const { return *FGrid; }
    QStandardItemModel& View() const { return *FView; }
    // The entry of the grid's row; nullptr when none.
    tNachbarschule* EintragInZeile(int row) const;
    // The row that shows the entry; -1 when none.
    int ZeileVon(const TtiObject* eintrag) const;
    // Takes the typed value into the row's entry after its check (the message shown when it is refused).
    bool WertUebernehmen(int row, int column, const QString& text);

protected:
    const QMetaObject& ListenKlasse() const override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;

private:
    QTableView* FGrid;
    QStandardItemModel* FView;
};
