/*
 * Shows the lending kinds in the inherited list tree and lets them be edited in the cells. The
 * tree's callbacks look up the entry behind a node; the cell editors are bound to that entry by
 * property name, and a finished edit is announced through InhaltGeaendert. The remaining overrides
 * give the base frame what it needs for this list: its class, new entries, the test for an empty
 * entry, the order of two entries and the way one is deleted.
 */
#include "editing/LehrmittelausleiheEditFrame.h"

#include "base/Format.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/LehrmittelausleihenListe.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>

TLehrmittelausleiheEditFrame::TLehrmittelausleiheEditFrame(IUserInteraction* user, QWidget* parent)
    : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("frmLehrmittelausleihe"));
    FTree->setObjectName(QStringLiteral("vstLehrmittelausleihen"));
    FTree->SetColumns({QStringLiteral("Bezeichnung"), QStringLiteral("Prozent"), QStringLiteral("Leiht aus")});
    FTree->header()->setVisible(true);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->header()->resizeSection(1, 80);
    FTree->header()->resizeSection(2, 70);
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        // A node without a lending kind leaves the text as the tree passed it in.
        auto* art = qobject_cast<TLehrmittelausleihe*>(EintragOf(node));
        if (!art)
            return;
        if (column == 0)
            text = art->Bezeichnung();
        else if (column == 1)
            text = ProzentText(art->Prozent());
        else if (column == 2)
            text = art->LeihtAus() ? QStringLiteral("ja") : QStringLiteral("nein");
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        // Needs the write right, an entry behind the node and one of the columns 0 to 2.
        allowed = HatSchreibrecht() && EintragOf(node) && column >= 0 && column <= 2;
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        TtiObject* art = EintragOf(node);
        if (!art)
            return;
        // The second argument is the name of the property the editor works on, so renaming a
        // property means changing it here too.
        if (column == 0)
            link = std::make_shared<TStringEditLink>(art, QStringLiteral("Bezeichnung"));
        else if (column == 1)
            link = std::make_shared<TStringEditLink>(art, QStringLiteral("Prozent"));
        else if (column == 2)
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), art,
                                                        QStringLiteral("LeihtAus"), false);
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode*, int) { Q_EMIT InhaltGeaendert(); };
    // Called after the callbacks are set; the list starts sorted by "Bezeichnung".
    HeaderClick(0);
}

QString TLehrmittelausleiheEditFrame::ProzentText(double prozent) {
    // 12.5 becomes "12,50%", with no space before the sign.
    return FormatGerman(prozent, 2) + u'%';
}

TLehrmittelausleihenListe* TLehrmittelausleiheEditFrame::LehrmittelausleihenListe() const {
    return qobject_cast<TLehrmittelausleihenListe*>(Liste());
}

void TLehrmittelausleiheEditFrame::SetLehrmittelausleihenListe(TLehrmittelausleihenListe* value) {
    SetContent(value);
}

bool TLehrmittelausleiheEditFrame::Speichern() {
    // The right is tested first, so without it the base save is not entered at all.
    return HatSchreibrecht() && TKatalogEditFrame::Speichern();
}

void TLehrmittelausleiheEditFrame::AktualisierePopup() {
    NeuerEintrag().setEnabled(Liste() != nullptr);
    // Reads the enabled state of "new" before the rights are applied to either command below.
    EintragLoeschen().setEnabled(NeuerEintrag().isEnabled() && EintragOf(FTree->FocusedNode()) != nullptr);
    SetzeRecht(EintragLoeschen());
    SetzeRecht(NeuerEintrag());
}

const QMetaObject& TLehrmittelausleiheEditFrame::ListenKlasse() const {
    return TLehrmittelausleihenListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TLehrmittelausleiheEditFrame::NeuerListeneintrag() {
    return TtiObject::CreateNew<TLehrmittelausleihe>();
}

bool TLehrmittelausleiheEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* art = qobject_cast<const TLehrmittelausleihe*>(&eintrag);
    // An object of another class counts as not empty.
    return art && art->IsEmpty();
}

int TLehrmittelausleiheEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    // Unchecked casts: both objects must be lending kinds.
    const auto& ea = static_cast<const TLehrmittelausleihe&>(a);
    const auto& eb = static_cast<const TLehrmittelausleihe&>(b);
    switch (column) {
    case 0:
        return VergleicheText(ea.Bezeichnung(), eb.Bezeichnung());
    case 1:
        // The values themselves: a rounded difference would put 12,7 after 12,5 but not 12,5 before 12,7.
        return ea.Prozent() < eb.Prozent() ? -1 : ea.Prozent() > eb.Prozent() ? 1 : 0;
    case 2:
        // The kinds that lend nothing first in ascending order.
        return int(ea.LeihtAus()) - int(eb.LeihtAus());
    default:
        return 0;
    }
}

void TLehrmittelausleiheEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    // The entry is marked and stays in the list; its row is hidden, not removed. An entry without
    // a node is marked all the same.
    eintrag.SetDeleted(true);
    if (TVirtualNode* node = NodeOf(&eintrag))
        FTree->SetVisible(node, false);
}
