/*
 * Supplies the catalogue frame with what is particular to ISO countries: columns, cell texts,
 * editors, emptiness and sort order. Callbacks on the tree turn a node into its TLandIso and act
 * on the column. The same Text method serves display and sorting, so rows are ordered by what the
 * user sees.
 */
#include "editing/LandIsoFrame.h"

#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/ApplicationData.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"

#include <QtWidgets/QHeaderView>

namespace {

// Columns below this index are plain text properties of the entry; this one refers to a TLand.
constexpr int colLandStatistik = 3;

} // namespace

TfraLandIso::TfraLandIso(IUserInteraction* user, QWidget* parent) : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("fraLandIso"));
    FTree->setObjectName(QStringLiteral("vstLandIso"));
    FTree->SetColumns({QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung2"), QStringLiteral("Code"),
                       QStringLiteral("Land (Statistik)")});
    FTree->header()->setVisible(true);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->header()->resizeSection(1, 120);
    FTree->header()->resizeSection(2, 50);
    FTree->header()->resizeSection(3, 100);
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        if (auto* land = qobject_cast<TLandIso*>(EintragOf(node)))
            text = Text(*land, column);
    };
    // Needs the right to write, a node with an entry and one of the four columns.
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        allowed = HatSchreibrecht() && EintragOf(node) && column >= 0 && column <= colLandStatistik;
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        TtiObject* land = EintragOf(node);
        if (!land)
            return;
        // The order must match the columns, since the column number is the index into this list.
        static const QStringList felder = {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung2"),
                                           QStringLiteral("Code")};
        // Text columns edit the named property directly. The last column offers the countries by
        // Kennzahl and assigns the chosen object to Land.
        if (column >= 0 && column < colLandStatistik)
            link = std::make_shared<TStringEditLink>(land, felder.at(column));
        else if (column == colLandStatistik)
            link = std::make_shared<TQueryComboListEditLink>(LaenderListe(), QStringLiteral("Kennzahl"), land,
                                                             QStringLiteral("Land"), false);
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode*, int) { Q_EMIT InhaltGeaendert(); };
    HeaderClick(0);
    CheckRechte();
}

TLaenderIsoListe* TfraLandIso::LaenderIsoListe() const {
    return qobject_cast<TLaenderIsoListe*>(Liste());
}

void TfraLandIso::SetLaenderIsoListe(TLaenderIsoListe* value) {
    SetContent(value);
}

TLaenderListe* TfraLandIso::LaenderListe() const {
    // The application's list is looked up anew on each call unless one was set.
    return FLaenderListe ? FLaenderListe : AppData().Laender();
}

TLandIso* TfraLandIso::AusgewaehltesLand() {
    return qobject_cast<TLandIso*>(EintragOf(FTree->GetFirstSelected()));
}

QString TfraLandIso::Text(const TLandIso& land, int column) const {
    switch (column) {
    case 0:
        return land.Bezeichnung();
    case 1:
        return land.Bezeichnung2();
    case 2:
        return land.Code();
    case colLandStatistik: {
        // An entry not mapped yet shows an empty text.
        const TLand* statistik = land.GetLand();
        return statistik ? statistik->Kennzahl() : QString();
    }
    default:
        return QString();
    }
}

const QMetaObject& TfraLandIso::ListenKlasse() const {
    return TLaenderIsoListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TfraLandIso::NeuerListeneintrag() {
    return TtiObject::CreateNew<TLandIso>();
}

bool TfraLandIso::IstLeer(const TtiObject& eintrag) const {
    const auto* land = qobject_cast<const TLandIso*>(&eintrag);
    return land && land->IsEmpty();
}

// The casts are unchecked and rely on the list holding TLandIso entries only. The code number is
// compared as text too.
int TfraLandIso::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    return VergleicheText(Text(static_cast<const TLandIso&>(a), column), Text(static_cast<const TLandIso&>(b), column));
}
