/*
 * Shows the sites of a list as rows of a tree whose cells are read and edited through property
 * names. The column index is the link between all parts: StandortFelder turns it into the property
 * that the cell text, the editor and the comparison use. The base class supplies the list handling
 * and the saving, and this class adds the site's own rules for creating, recognising as empty,
 * sorting and deleting an entry.
 */
#include "editing/StandortEditFrame.h"

#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/StandortListe.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>

namespace {

// The properties of the columns, in their order.
const QStringList& StandortFelder() {
    // The order must match the titles given to SetColumns in the constructor. A title may differ
    // from its property, as "E-Mail" does from "Email".
    static const QStringList felder = {QStringLiteral("Nr"),  QStringLiteral("Name"), QStringLiteral("Adresse"),
                                       QStringLiteral("PLZ"), QStringLiteral("Ort"),  QStringLiteral("Telefon"),
                                       QStringLiteral("Fax"), QStringLiteral("Email")};
    return felder;
}

// Positions within StandortFelder; they have to move along when the order of the columns changes.
constexpr int kStandortNr = 0;
constexpr int kStandortPLZ = 3;

} // namespace

TStandortEditFrame::TStandortEditFrame(IUserInteraction* user, QWidget* parent) : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("frmStandort"));
    FTree->setObjectName(QStringLiteral("vstStandorte"));
    FTree->SetColumns({QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Adresse"), QStringLiteral("PLZ"),
                       QStringLiteral("Ort"), QStringLiteral("Telefon"), QStringLiteral("Fax"),
                       QStringLiteral("E-Mail")});
    FTree->header()->setVisible(true);
    FTree->header()->setStretchLastSection(true);
    // Seven widths for eight columns: the last one stretches to fill the rest.
    const int breiten[] = {30, 90, 90, 45, 75, 65, 65};
    for (int column = 0; column < 7; ++column)
        FTree->header()->resizeSection(column, breiten[column]);
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        TtiObject* standort = EintragOf(node);
        if (!standort || column < 0 || column >= StandortFelder().size())
            return;
        // The postcode is shown through PLZText, while its property is compared as a number in
        // Vergleiche.
        text = column == kStandortPLZ
                   ? static_cast<TStandort*>(standort)->PLZText()
                   : standort->property(StandortFelder().at(column).toLatin1().constData()).toString();
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        allowed = HatSchreibrecht() && EintragOf(node) && column >= 0 && column < StandortFelder().size();
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        if (TtiObject* standort = EintragOf(node); standort && column >= 0 && column < StandortFelder().size())
            link = std::make_shared<TStringEditLink>(standort, StandortFelder().at(column));
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode*, int) { Q_EMIT InhaltGeaendert(); };
    // Starts with the list sorted by number, by the same route as a click on that header.
    HeaderClick(kStandortNr);
}

TStandortListe* TStandortEditFrame::StandortListe() const {
    return qobject_cast<TStandortListe*>(Liste());
}

void TStandortEditFrame::SetStandortListe(TStandortListe* value) {
    SetContent(value);
}

bool TStandortEditFrame::Speichern() {
    // Without the right the base save is not called at all.
    return HatSchreibrecht() && TKatalogEditFrame::Speichern();
}

void TStandortEditFrame::AktualisierePopup() {
    NeuerEintrag().setEnabled(Liste() != nullptr);
    // Reads the state of the new-entry command before the rights rule is applied to it below, so
    // here it says only whether there is a list.
    EintragLoeschen().setEnabled(NeuerEintrag().isEnabled() && EintragOf(FTree->FocusedNode()) != nullptr);
    SetzeRecht(EintragLoeschen());
    SetzeRecht(NeuerEintrag());
}

const QMetaObject& TStandortEditFrame::ListenKlasse() const {
    return TStandortListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TStandortEditFrame::NeuerListeneintrag() {
    return TtiObject::CreateNew<TStandort>();
}

// An object of another class counts as not empty.
bool TStandortEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* standort = qobject_cast<const TStandort*>(&eintrag);
    return standort && standort->IsEmpty();
}

// Numbers and postcodes compare as integers, so 9 comes before 10, which as texts would stand the
// other way round. A value that is no number counts as 0. An unknown column makes all entries
// equal.
int TStandortEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    if (column < 0 || column >= StandortFelder().size())
        return 0;
    const QByteArray feld = StandortFelder().at(column).toLatin1();
    const QVariant wa = a.property(feld.constData());
    const QVariant wb = b.property(feld.constData());
    if (column == kStandortNr || column == kStandortPLZ)
        return wa.toInt() - wb.toInt();
    return VergleicheText(wa.toString(), wb.toString());
}

void TStandortEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    // The entry stays in the list with its mark, and only its row is hidden, so that the save can
    // still find it.
    eintrag.SetDeleted(true);
    if (TVirtualNode* node = NodeOf(&eintrag))
        FTree->SetVisible(node, false);
}
