/*
 * Shows the places in the inherited list tree with four text columns and edits them in the cells.
 * One list of field names drives the columns: it supplies their titles and the property names used
 * for display, editing and sorting. Deleting marks a place and hides its row. Apart from that,
 * OrteBereinigen removes marked places for good through a database connection of its own.
 */
#include "editing/OrtEditFrame.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/DirectConnection.h"
#include "model/OrteListe.h"
#include "opf/ObjectErrors.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>

namespace {

// The position in this list is the column number, and each string must be the exact name of a
// property of TOrt. Changing the order also means adjusting the column widths in the constructor,
// and a fifth field the column limits below.
const QStringList& OrtFelder() {
    static const QStringList felder = {QStringLiteral("PLZ"), QStringLiteral("Name"), QStringLiteral("Ortsteil"),
                                       QStringLiteral("Landkreis")};
    return felder;
}

} // namespace

TOrtEditFrame::TOrtEditFrame(IUserInteraction* user, QWidget* parent) : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("frmOrt"));
    FTree->setObjectName(QStringLiteral("vstOrte"));
    FTree->SetColumns(OrtFelder());
    FTree->header()->setVisible(true);
    // The name takes the room the other columns leave.
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(0, 60);
    FTree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    FTree->header()->resizeSection(2, 100);
    FTree->header()->resizeSection(3, 110);
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        // The converted field name is a temporary that lives until the end of the statement, long
        // enough for property() to use its pointer.
        if (auto* ort = qobject_cast<TOrt*>(EintragOf(node)); ort && column >= 0 && column < 4)
            text = ort->property(OrtFelder().at(column).toLatin1().constData()).toString();
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        allowed = HatSchreibrecht() && EintragOf(node) && column >= 0 && column <= 3;
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        // Without an entry or a known column `link` stays as it was passed in.
        if (TtiObject* ort = EintragOf(node); ort && column >= 0 && column < 4)
            link = std::make_shared<TStringEditLink>(ort, OrtFelder().at(column));
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode*, int) { Q_EMIT InhaltGeaendert(); };
    // Sorted by postcode from the start; the rights are applied each time the popup opens.
    HeaderClick(0);
}

TOrteListe* TOrtEditFrame::OrteListe() const {
    return qobject_cast<TOrteListe*>(Liste());
}

void TOrtEditFrame::SetOrteListe(TOrteListe* value) {
    SetContent(value);
}

TOrt* TOrtEditFrame::AusgewaehlterOrt() {
    return qobject_cast<TOrt*>(EintragOf(FTree->GetFirstSelected()));
}

const QMetaObject& TOrtEditFrame::ListenKlasse() const {
    return TOrteListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TOrtEditFrame::NeuerListeneintrag() {
    return TtiObject::CreateNew<TOrt>();
}

bool TOrtEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* ort = qobject_cast<const TOrt*>(&eintrag);
    return ort && ort->IsEmpty();
}

int TOrtEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    // Must come before the lookup, as a column outside 0 to 3 has no field name; such entries
    // count as equal.
    if (column < 0 || column >= 4)
        return 0;
    // Kept in a variable because both reads below use its pointer. Values are compared as text,
    // the postcode included.
    const QByteArray feld = OrtFelder().at(column).toLatin1();
    return VergleicheText(a.property(feld.constData()).toString(), b.property(feld.constData()).toString());
}

void TOrtEditFrame::AktualisierePopup() {
    NeuerEintrag().setEnabled(Liste() != nullptr);
    // Applied before the next line reads the enabled state of "new", so the result of the rights
    // also decides whether deleting is offered.
    SetzeRecht(NeuerEintrag());
    EintragLoeschen().setEnabled(NeuerEintrag().isEnabled() && EintragOf(FTree->FocusedNode()) != nullptr);
    SetzeRecht(EintragLoeschen());
}

void TOrtEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    // The place stays in the list with its mark; a place without a node is marked but has no row
    // to hide.
    eintrag.SetDeleted(true);
    if (TVirtualNode* node = NodeOf(&eintrag))
        FTree->SetVisible(node, false);
}

QString TOrtEditFrame::Fehlertext(const TtiObjectErrors& errors) const {
    QString text;
    // Adds one line per error: property "PLZ" with message "fehlt" gives "PLZ: fehlt" and a line
    // break. Without errors the text is empty.
    for (const TtiObjectError& error : errors)
        text += error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage + QStringLiteral("\r\n");
    return text;
}

void TOrtEditFrame::OrteBereinigen() {
    // Not through the framework: the purge is no save of the list and is not written to the audit log.
    try {
        // Opened for this call alone and released at the end of the block. The query is declared
        // after the connection it uses, so it is destroyed first.
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(CurrentDirectConnectionParams());
        TSqlQuery query(*connection);
        // A row must be marked deleted and have no address pointing to it. A deleted place that an
        // address still uses stays, so the address keeps its reference.
        query.SetSQL(QStringLiteral("delete FROM ort where ort.deleted and not exists ( Select ortid from adresse "
                                    "where ortid = ort.id )"));
        query.ExecSQL();
    } catch (const Exception& e) {
        // Both handlers show the error to the user and end the purge there, so the caller does not
        // see these exceptions.
        User().Error(QString(), QStringLiteral("Fehler beim Verbinden: ") + e.Message());
    } catch (const std::exception& e) {
        User().Error(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
    }
}
