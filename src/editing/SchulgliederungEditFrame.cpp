/*
 * Edits one branch of a school year on six tab pages: school form and courses, parent body,
 * subject conferences, general conference, school board and pupil functions. SetContent binds a
 * branch, FillContent empties its lists, and SeiteGezeigt reads a page's list when that page comes
 * up, for most pages copying it into ContentCopy as the state a reset returns to. Edit links write
 * straight into the model objects, while removals are marks until the save. A save relies on the
 * order ConfirmSave, BeforeSave, SaveContent, AfterSave, because FWarNeu and FbAdded are passed
 * along it.
 */
#include "editing/SchulgliederungEditFrame.h"

#include "base/Exception.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/EntfTaste.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "controls/VirtualObjectTree.h"
#include "editing/ElternschaftenFrame.h"
#include "editing/JGDSchulgliederungsfunktionsFrame.h"
#include "editing/PersonSelectForm.h"
#include "editing/StrukturFrameHilfen.h"
#include "model/ApplicationData.h"
#include "model/Belegung.h"
#include "model/Fach.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/FaecherListe.h"
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppeAuswahlListe.h"
#include "model/GruppeVonSchueler.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/KursBelegungRoutinen.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/KursBelegungRef.h"
#include "model/KursBelegungRefListe.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerListeSichtbar.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/PersonenListe.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungSpeicherung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchulvorstandTeilnahme.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"
#include "operations/FormKursLoeschen.h"
#include "opf/ObjectErrors.h"
#include "shell/AnzahlPanel.h"
#include "shell/FrameBerichtePopup.h"
#include "shell/MainView.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

const QStringList& BelegungsArtItems() {
    // The position is the number behind TKurs::Art(), used as an index for display and offered as
    // the value in the editor. A new kind therefore has to go where its number puts it, not where
    // it reads best.
    static const QStringList texte{QStringLiteral("Pflicht"),     QStringLiteral("Wahlpflicht"),
                                   QStringLiteral("Wahlfrei"),    QStringLiteral("AG"),
                                   QStringLiteral("Schwerpunkt"), QStringLiteral("Förderunterricht")};
    return texte;
}

const QStringList& WochentagItems() {
    // The position is again the value the editor works with for Wochentag, so the entries must not
    // be reordered.
    static const QStringList texte{QStringLiteral("-"),  QStringLiteral("Mo"), QStringLiteral("Di"),
                                   QStringLiteral("Mi"), QStringLiteral("Do"), QStringLiteral("Fr"),
                                   QStringLiteral("Sa"), QStringLiteral("So")};
    return texte;
}

TtiObject* SGKnotenObjekt(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    // The cast holds for the course tree and the two participant lists. The subject conference
    // tree is a plain TObjectAwareVirtualIdTree and must not be passed here; it finds its rows by
    // index in FFachkonferenzZeilen.
    return static_cast<TObjectAwareVirtualStringTree*>(&tree)->GetNodeObject(node);
}

bool SGSchreibrecht() {
    // Asked again at each attempt to edit, so a changed right counts at once. The 3 is the same
    // number that the menu entries which change data carry as their Tag.
    return RechtErlaubt(RechteProvider(), 3);
}

// "von" and "bis" of a course: half-years 1 or 2, "von" not after "bis". A value outside is refused naming the
// course and the field, and the editor stays open with it; the model's setters would pull it into the range.
class TKursHalbjahrEditLink : public TStringEditLink {
public:
    TKursHalbjahrEditLink(TKurs* kurs, bool von)
        : TStringEditLink(kurs, von ? QStringLiteral("Von") : QStringLiteral("Bis")), FVon(von) {}

protected:
    bool DoEndEdit() override {
        // The checks run inside the function handed to EndTextEdit and report by throwing, so the
        // setters at its end are reached with a value that passed.
        return EndTextEdit([this] {
            auto* kurs = qobject_cast<TKurs*>(Object());
            if (!kurs)
                return;
            const QString feld = FVon ? QStringLiteral("von") : QStringLiteral("bis");
            const QString vorne = QStringLiteral("Kurs \"%1\", Spalte \"%2\": ").arg(kurs->Bezeichnung(), feld);
            bool ok = false;
            // The ok flag separates bad text from numbers: an empty field or "1a" fails to parse,
            // while "3" parses and is turned away by the range.
            const int wert = EditorText().trimmed().toInt(&ok);
            if (!ok || wert < 1 || wert > 2)
                throw EConvertError(vorne + QStringLiteral("\"%1\" ist kein Halbjahr der Schulgliederung, erlaubt "
                                                           "sind 1 und 2.")
                                                .arg(EditorText().trimmed()));
            // Each end is checked against the other as it stands now. For a course from 1 to 1,
            // "von" 2 is refused because 2 > 1; setting "bis" to 2 first gives 1 to 2, and after
            // that "von" 2 is accepted. Moving a course to the second half-year therefore takes
            // two edits in that order.
            if (FVon && wert > kurs->Bis())
                throw EConvertError(vorne + QStringLiteral("Der Kurs kann nicht im %1. Halbjahr beginnen, er endet "
                                                           "im %2. Halbjahr.")
                                                .arg(wert)
                                                .arg(kurs->Bis()));
            if (!FVon && wert < kurs->Von())
                throw EConvertError(vorne + QStringLiteral("Der Kurs kann nicht im %1. Halbjahr enden, er beginnt "
                                                           "im %2. Halbjahr.")
                                                .arg(wert)
                                                .arg(kurs->Von()));
            if (FVon)
                kurs->SetVon(wert);
            else
                kurs->SetBis(wert);
        });
    }

private:
    bool FVon;
};

// The subject of a course: each entry shows the key number with the subject's name, and typing finds a subject by
// the beginning of either.
class TKursFachEditLink : public TQueryComboListEditLink {
public:
    using TQueryComboListEditLink::TQueryComboListEditLink;

protected:
    bool DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) override {
        if (!TQueryComboListEditLink::DoPrepareEdit(tree, node, column))
            return false;
        // The box exists once the base has prepared the edit, which is why the labels are
        // rewritten afterwards. The base fills it with key numbers alone, from the property name
        // given to the link.
        auto* box = qobject_cast<QComboBox*>(FEdit.data());
        int breite = 0;
        for (int i = 0; i < box->count(); ++i)
            if (const TFach* fach = FachAn(*box, i)) {
                box->setItemText(i, fach->Kennzahl() + QStringLiteral("  ") + fach->Bezeichnung());
                breite = std::max(breite, box->fontMetrics().horizontalAdvance(box->itemText(i)) + 24);
            }
        // The list that drops down is made as wide as its longest label and at least as wide as
        // the box, since the course column itself may be far too narrow for number and name.
        box->view()->setMinimumWidth(std::max(breite, box->width()));
        FGetippt.clear();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QComboBox*>(FEdit.data());
        if (box && watched == box && event->type() == QEvent::KeyPress) {
            const auto* taste = static_cast<QKeyEvent*>(event);
            const QString text = taste->text();
            // Control keys and shortcuts carry no printable text or have a modifier set; they go
            // on to the base, so that arrows, Enter and Escape keep working.
            if (!text.isEmpty() && text.at(0).isPrint() &&
                !(taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // Letters add up while they follow each other within the system's keyboard
                // interval. Typing "1" and "2" quickly looks for "12"; after a longer pause the
                // "2" starts a new search.
                if (!FUhr.isValid() || FUhr.elapsed() > QApplication::keyboardInputInterval())
                    FGetippt.clear();
                FUhr.start();
                FGetippt += text;
                // The first subject in list order wins, whether number or name matches. Without a
                // match the selection stays as it is, but the typed text is kept until the pause.
                for (int i = 0; i < box->count(); ++i)
                    if (const TFach* fach = FachAn(*box, i);
                        fach && (fach->Kennzahl().startsWith(FGetippt, Qt::CaseInsensitive) ||
                                 fach->Bezeichnung().startsWith(FGetippt, Qt::CaseInsensitive))) {
                        box->setCurrentIndex(i);
                        AlsGewaehltMerken();
                        break;
                    }
                // The key is used up even without a match; otherwise the box would run its own
                // search over the combined labels and move the selection again.
                return true;
            }
        }
        return TQueryComboListEditLink::eventFilter(watched, event);
    }

private:
    // Gives null for an index outside the box and for an entry that holds no subject, so the loops
    // above can pass over such entries.
    static const TFach* FachAn(const QComboBox& box, int i) {
        return qobject_cast<const TFach*>(box.itemData(i).value<QObject*>());
    }

    QString FGetippt;
    QElapsedTimer FUhr;
};

bool IstFremdsprache(const TKurs& kurs) {
    // A course without a subject counts as not being a language, so its type column stays blank
    // and closed.
    TFach* fach = kurs.GetFach();
    return fach && fach->Kategorie() == fkFremdsprache;
}

// A fresh guardian with the person's identifier, read from the database.
std::unique_ptr<TVerantwortlicher> GelesenerVerantwortlicher(const TPerson& person) {
    return NachKennungGelesen<TVerantwortlicher>(person.OID());
}

} // namespace

std::function<void(QWidget* owner, TKurs& kurs)>& TSchulgliederungEditFrame::KursbelegungAnzeigen() {
    // One slot for the whole program, filled from elsewhere. While it is empty,
    // KursPopupVorbereiten hides the menu entry and KursbelegungZeigen does nothing. Being local
    // to the function, it exists from the first call on, whatever the order of start-up.
    static std::function<void(QWidget*, TKurs&)> anzeigen;
    return anzeigen;
}

// Builds the pages in the order of their tabs, then the menus, and connects the page change last.
// The pages stay without data until SetContent brings a branch.
TSchulgliederungEditFrame::TSchulgliederungEditFrame(IUserInteraction* user)
    : TDetailFrame(user), fGruppeAuswahlElternschaft(std::make_unique<tGruppeAuswahlListe>()),
      FSortierung(std::make_unique<TStrukturSortierung>()) {
    setObjectName(QStringLiteral("SchulgliederungEditFrame"));
    // Wide enough for the six page tabs side by side.
    resize(780, 470);
    knOldNiveau = knUnbestimmt;
    // The two dialogs are called through these members, so they can be exchanged. PersonenWaehlen
    // has to return true for the picked persons to be taken over, and KursLoeschen compares the
    // answer of KursLoeschenFragen with mrYes.
    PersonenWaehlen = [](TPersonSelectForm& picker) { return picker.exec() == mrOk; };
    KursLoeschenFragen = [this](const QString& kurs, const QStringList& zeilen, int ausgeblendet) {
        TFormKursLoeschen dialog(this);
        dialog.SetKurs(kurs);
        dialog.SetLB(zeilen);
        dialog.SetAnzAusgeblendet(ausgeblendet);
        return dialog.exec();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcSchulgliederung = new QTabWidget(this);
    pcSchulgliederung->setObjectName(QStringLiteral("pcSchulgliederung"));
    layout->addWidget(pcSchulgliederung);
    // The tab widget takes over the page, and the reference hands it to the member that
    // SeiteGezeigt compares with. The first call gives page 0, to which the constructor and a new
    // branch switch.
    auto seite = [this](QWidget*& ziel, const char* name, const QString& caption, int hilfe) {
        ziel = new QWidget;
        ziel->setObjectName(QLatin1String(name));
        ziel->setProperty("HelpContext", hilfe);
        pcSchulgliederung->addTab(ziel, caption);
    };
    seite(tsAllgemein, "tsAllgemein", QStringLiteral("Allgemein &1"), 91);
    seite(tsElternschaft, "tsElternschaft", QStringLiteral("Elternschaft &2"), 59);
    seite(tsFachkonferenz, "tsFachkonferenz", QStringLiteral("Fachkonferenz &3"), 60);
    seite(tsGesamtkonferenz, "tsGesamtkonferenz", QStringLiteral("Gesamtkonferenz &4"), 61);
    seite(tsSchulvorstand, "tsSchulvorstand", QStringLiteral("Schulvorstand &5"), 65);
    seite(tsSchuelervertretung, "tsSchuelervertretung", QStringLiteral("Schülervertretung &6"), 63);

    BuildAllgemein(tsAllgemein);
    auto* elternLayout = new QVBoxLayout(tsElternschaft);
    frmElternschaft = new TElternschaftenFrame(TElternschaftenLayout::Schulebene, tsElternschaft);
    frmElternschaft->setObjectName(QStringLiteral("frmElternschaft"));
    frmElternschaft->SetController(&ObjectAwarenessController());
    elternLayout->addWidget(frmElternschaft);
    BuildFachkonferenz(tsFachkonferenz);

    auto* gkLayout = new QVBoxLayout(tsGesamtkonferenz);
    vstGesamtkonferenz =
        BuildTeilnahmenListe(tsGesamtkonferenz, "vstGesamtkonferenz", QStringLiteral("Gesamtkonferenzteilnahmen"));
    gkLayout->addWidget(vstGesamtkonferenz);
    auto* svLayout = new QVBoxLayout(tsSchulvorstand);
    vstSchulvorstand =
        BuildTeilnahmenListe(tsSchulvorstand, "vstSchulvorstand", QStringLiteral("Schulvorstandteilnahmen"));
    svLayout->addWidget(vstSchulvorstand);

    auto menu = [this](QMenu*& ziel, const char* name) {
        ziel = new QMenu(this);
        ziel->setObjectName(QLatin1String(name));
    };
    // The Tag is set on the entries that change data; entries that just show something are created
    // without it.
    auto eintrag = [](QMenu* ziel, const char* name, const QString& text, bool tag3) {
        QAction* action = ziel->addAction(text);
        action->setObjectName(QLatin1String(name));
        if (tag3)
            action->setProperty("Tag", 3);
        return action;
    };
    menu(pmGesamtkonferenz, "pmGesamtkonferenz");
    miGesKonfTeilnehmerHinzufuegen =
        eintrag(pmGesamtkonferenz, "miGesKonfTeilnehmerHinzufuegen", QStringLiteral("Teilnehmer hinzufügen..."), true);
    miGesKonfTeilnehmerEntfernen =
        eintrag(pmGesamtkonferenz, "miGesKonfTeilnehmerEntfernen", QStringLiteral("Teilnehmer entfernen"), true);
    menu(pmSchulvorstand, "pmSchulvorstand");
    miSchulVTeilnehmerHinzufuegen =
        eintrag(pmSchulvorstand, "miSchulVTeilnehmerHinzufuegen", QStringLiteral("Teilnehmer hinzufügen..."), true);
    miSchulVTeilnehmerEntfernen =
        eintrag(pmSchulvorstand, "miSchulVTeilnehmerEntfernen", QStringLiteral("Teilnehmer entfernen"), true);
    connect(miGesKonfTeilnehmerHinzufuegen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::GesamtkonferenzTeilnehmerHinzufuegen);
    connect(miGesKonfTeilnehmerEntfernen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::GesamtkonferenzTeilnehmerEntfernen);
    connect(miSchulVTeilnehmerHinzufuegen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::SchulvorstandTeilnehmerHinzufuegen);
    connect(miSchulVTeilnehmerEntfernen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::SchulvorstandTeilnehmerEntfernen);
    // Both participant pages get the same wiring from one loop, so a change here counts for the
    // general conference and the school board alike.
    for (auto [liste, popup, neu, weg] :
         {std::tuple{vstGesamtkonferenz, pmGesamtkonferenz, miGesKonfTeilnehmerHinzufuegen,
                     miGesKonfTeilnehmerEntfernen},
          std::tuple{vstSchulvorstand, pmSchulvorstand, miSchulVTeilnehmerHinzufuegen, miSchulVTeilnehmerEntfernen}}) {
        neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        // Several lists of this frame use Ctrl+N. Limiting the shortcut to the list and its
        // children lets the focused list decide which one is meant; with a wider context Qt would
        // treat the key as ambiguous.
        neu->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // An action that is in the popup menu alone would not hear its shortcut while the list has
        // the focus.
        liste->addAction(neu);
        // The Delete key works without the menu having been opened, so the state of the entry is
        // worked out here by the same test as for the right click.
        EntfTasteFuerListe(*liste, *weg, [liste, weg] {
            auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(liste->GetNodeObject(liste->GetFirstSelected()));
            weg->setEnabled(teilnahme && !teilnahme->Deleted());
            SetzeRecht(*weg);
        });
        connect(liste, &QWidget::customContextMenuRequested, this, [this, liste, popup, neu, weg](const QPoint& at) {
            auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(liste->GetNodeObject(liste->GetFirstSelected()));
            neu->setEnabled(Schulgliederung() != nullptr);
            weg->setEnabled(teilnahme && !teilnahme->Deleted());
            SetzeRecht(*neu);
            SetzeRecht(*weg);
            popup->popup(liste->viewport()->mapToGlobal(at));
        });
    }

    auto* jgdLayout = new QVBoxLayout(tsSchuelervertretung);
    JGDSchulgliederungsfunktionsFrame1 = new TJGDSchulgliederungsfunktionsFrame(tsSchuelervertretung);
    JGDSchulgliederungsfunktionsFrame1->setObjectName(QStringLiteral("JGDSchulgliederungsfunktionsFrame1"));
    jgdLayout->addWidget(JGDSchulgliederungsfunktionsFrame1);

    // The reports menu: a right click on the page control or on any page.
    QList<QWidget*> berichtsZiele{pcSchulgliederung->tabBar()};
    for (int i = 0; i < pcSchulgliederung->count(); ++i)
        berichtsZiele << pcSchulgliederung->widget(i);
    FBerichtePopup = new TFrameBerichtePopup(
        *this, berichtsZiele, [this] { return GetMainView(); }, SchulgliederungFrameBerichte());

    // Connected after the tabs were added, because the first addTab already changes the current
    // page while the pages are still being built.
    connect(pcSchulgliederung, &QTabWidget::currentChanged, this, &TSchulgliederungEditFrame::SeiteGezeigt);
    pcSchulgliederung->setCurrentIndex(0);
    // Goes through the menus, the reports popup and frmElternschaft, so it can run only once they
    // have been created.
    CheckRechte();
    hide();
}

TSchulgliederungEditFrame::~TSchulgliederungEditFrame() {
    try {
        // Done while this class is still whole: its own SetContent clears the rows and the
        // sub-frames, and the base destructor could no longer reach it. An exception must not
        // leave a destructor.
        SetContent(nullptr);
    } catch (...) {
    }
}

// Shared by the general conference and the school board. The two lists differ in feld, the
// property of the branch from which the tree takes its rows; the callbacks work on the common base
// TKonferenzteilnahme.
TObjectAwareVirtualStringTreeDynFilter* TSchulgliederungEditFrame::BuildTeilnahmenListe(QWidget* page, const char* name,
                                                                                        const QString& feld) {
    auto* liste = new TObjectAwareVirtualStringTreeDynFilter(page);
    liste->setObjectName(QLatin1String(name));
    liste->SetColumns({QStringLiteral("Name"), QStringLiteral("Gr-Bezeichnung"), QStringLiteral("Funktion"),
                       QStringLiteral("Von"), QStringLiteral("Bis")});
    liste->SetFieldName(feld);
    liste->SetController(&ObjectAwarenessController());
    liste->AutoEmptyDelete = false;
    liste->header()->setVisible(true);
    liste->header()->resizeSection(0, 200);
    liste->setContextMenuPolicy(Qt::CustomContextMenu);
    liste->OnAnzeigen = [](TObjectAwareVirtualStringTreeDynFilter&, TVirtualNode*, TtiObject* objekt, int,
                           bool& zeigen) {
        auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(objekt);
        // An inactive participant is hidden when leavers are to be hidden, but stays in the list
        // and is saved with it.
        zeigen = teilnahme && (!AppData().AbgaengerAusblenden() || teilnahme->Aktiv());
    };
    liste->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(SGKnotenObjekt(tree, node));
        if (!teilnahme)
            return;
        if (column == 0) {
            text = TeilnehmerCaption(teilnahme->Person());
        } else if (column == 1) {
            // The group is fetched by property name because the rows are handled as the common
            // base, while setting it in TeilnehmerHinzufuegen goes through the two concrete
            // classes. A row without a group gives null and an empty cell.
            if (auto* gruppe = qobject_cast<TGruppe*>(teilnahme->property("GruppeID").value<TtiObject*>())) {
                // The group may be known by its identifier alone; it is completed when its text is
                // first needed. A null identifier has nothing to be looked up.
                if (!gruppe->OID().IsNull())
                    ReadIfIncomplete(*gruppe);
                text = gruppe->Bezeichnung();
            }
        } else if (column == 2) {
            text = StrukturFunktionsNamen().value(int(teilnahme->Funktion()));
        } else if (column == 3) {
            text = StrukturDatum(teilnahme->Von());
        } else if (column == 4) {
            text = StrukturDatum(teilnahme->Bis());
        }
    };
    liste->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, bool& allowed) {
        // Column 0 is the person, who cannot be exchanged in place; another person means removing
        // the row and adding a new one.
        allowed = SGSchreibrecht() && SGKnotenObjekt(tree, node) && column >= 1 && column <= 4;
    };
    liste->OnCreateEditor = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(SGKnotenObjekt(tree, node));
        if (!teilnahme)
            return;
        if (column == 1) {
            // The selection list is one member shared by the rows and depends on the person, so it
            // is filled just before the editor opens. It has to be a member because the link gets
            // a bare pointer to it.
            FillGruppenAuswahl(teilnahme->Person());
            link = std::make_shared<TQueryComboListEditLink>(fGruppeAuswahlElternschaft.get(),
                                                             QStringLiteral("Bezeichnung"), teilnahme,
                                                             QStringLiteral("GruppeID"), false);
        } else if (column == 2) {
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(StrukturFunktionsNamen()), teilnahme,
                                                         QStringLiteral("Funktion"), false);
        } else if (column == 3 || column == 4) {
            link = std::make_shared<TDateTimeComboEditLink>(teilnahme, column == 3 ? QStringLiteral("Von")
                                                                                   : QStringLiteral("Bis"));
        }
    };
    liste->OnCompareNodes = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int column,
                               int& result) {
        auto* ta = qobject_cast<TKonferenzteilnahme*>(SGKnotenObjekt(tree, a));
        auto* tb = qobject_cast<TKonferenzteilnahme*>(SGKnotenObjekt(tree, b));
        // 2, 3 and 4 are the positions of "Funktion", "Von" and "Bis" in SetColumns above and have
        // to move with them.
        result = ta && tb ? TeilnahmenVergleich(*ta, *tb, 2, 3, 4, column) : 0;
    };
    liste->OnHeaderClick = [this](TObjectAwareVirtualIdTree& tree, int column) {
        FSortierung->Klick(tree, column, column == 0 || column >= 2);
    };
    liste->OnPaintText = [this](TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) {
        FSortierung->Faerben(tree, paint);
    };
    return liste;
}

// Builds the school form box, the pupil numbers and the course tree with its menu. The course
// callbacks address columns by their position in SetColumns. Columns 10 and 13 are flags drawn as
// images and switched by mouse or space bar through eventFilter, 11 is a count without an editor,
// and 12 is hidden.
void TSchulgliederungEditFrame::BuildAllgemein(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* oben = new QWidget(page);
    oben->setObjectName(QStringLiteral("pnlOben"));
    oben->setMinimumHeight(76);
    oacbSchulform = new TObjectAwareLabeledComboBox(oben);
    oacbSchulform->setObjectName(QStringLiteral("oacbSchulform"));
    oacbSchulform->EditLabel()->setText(QStringLiteral("Schul&form"));
    oacbSchulform->SetLabelPosition(lpAbove);
    oacbSchulform->setGeometry(8, 24, 120, 23);
    oacbSchulform->SetFieldName(QStringLiteral("Schulform"));
    oacbSchulform->SetController(&ObjectAwarenessController());
    // By the time this fires the branch already has the new form, which is why SchulformGeaendert
    // needs the earlier one from SchulformMerken.
    connect(oacbSchulform, &TObjectAwareLabeledComboBox::OnAfterDataChanged, this,
            &TSchulgliederungEditFrame::SchulformGeaendert);

    pnlAnzahl = new TAnzahlPanel(QStringLiteral("pnlAnzahl"), QStringLiteral("Anzahl Schüler"),
                                 QStringLiteral("lblAnzahlSchueler"), QStringLiteral("lblAnzahlWeiblich"),
                                 QStringLiteral("lblAnzahlMaennlich"), 10, 11, oben);
    pnlAnzahl->setFrameShape(QFrame::NoFrame);
    panMitAbgaengern = new QLabel(QStringLiteral("mit Abgängern und \r\nbefristet Abwesenden"));
    panMitAbgaengern->setObjectName(QStringLiteral("panMitAbgaengern"));
    panMitAbgaengern->setAlignment(Qt::AlignCenter);
    panMitAbgaengern->setMargin(4);
    panMitAbgaengern->setAutoFillBackground(true);
    QPalette farbe = panMitAbgaengern->palette();
    farbe.setColor(QPalette::Window, TResDataModule::AbgaengerColor());
    panMitAbgaengern->setPalette(farbe);
    pnlAnzahl->AddRight(panMitAbgaengern);
    pnlAnzahl->setGeometry(150, 4, 420, 66);
    pnlAnzahl->hide();
    layout->addWidget(oben);

    auto* label = new QLabel(QStringLiteral("&Kurse"), page);
    label->setObjectName(QStringLiteral("lblKurse"));
    layout->addWidget(label);
    vstKurse = new TObjectAwareVirtualStringTree(page);
    vstKurse->setObjectName(QStringLiteral("vstKurse"));
    label->setBuddy(vstKurse);
    vstKurse->setProperty("HelpContext", 70);
    vstKurse->SetColumns({QStringLiteral("Bezeichnung"), QStringLiteral("WT"), QStringLiteral("Fach"),
                          QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Spezial"),
                          QStringLiteral("Lehrer"), QStringLiteral("Art"), QStringLiteral("Niveau"),
                          QStringLiteral("Typ"), QStringLiteral("o.K."), QStringLiteral("# Schüler"),
                          QStringLiteral("# Schül."), QStringLiteral("Gr.-W. übern.")});
    vstKurse->Model().setHeaderData(1, Qt::Horizontal, QStringLiteral("Wochentag"), Qt::ToolTipRole);
    vstKurse->SetFieldName(QStringLiteral("Kurse"));
    vstKurse->SetController(&ObjectAwarenessController());
    vstKurse->AutoEditOnEnter = true;
    vstKurse->header()->setVisible(true);
    vstKurse->setColumnHidden(12, true);
    vstKurse->setContextMenuPolicy(Qt::CustomContextMenu);
    vstKurse->SetImages(TResDataModule::ilGridColumnsChecking());
    vstKurse->OnGetText = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        TKurs* kurs = qobject_cast<TKurs*>(SGKnotenObjekt(tree, node));
        if (!kurs)
            return;
        switch (column) {
        case 0:
            text = kurs->Bezeichnung();
            break;
        case 1:
            text = kurs->WochentagAsString();
            break;
        case 2:
            text = kurs->GetFach() ? kurs->GetFach()->Kennzahl() : QString();
            break;
        case 3:
            text = QString::number(kurs->Von());
            break;
        case 4:
            text = QString::number(kurs->Bis());
            break;
        case 5:
            text = kurs->Spezial();
            break;
        case 6:
            text = kurs->GetLehrer() ? kurs->GetLehrer()->Kuerzel() : QString();
            break;
        case 7:
            text = BelegungsArtItems().value(int(kurs->Art()));
            break;
        case 8:
            text = kurs->NiveauBezeichnungKurz();
            break;
        case 9:
            text = IstFremdsprache(*kurs) ? StrukturFremdsprachenTypen().value(int(kurs->TypID())) : QString();
            break;
        case 11:
            text = QString::number(kurs->Belegungszahl());
            break;
        default:
            break;
        }
    };
    vstKurse->OnGetImageIndex = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, int& image) {
        TKurs* kurs = qobject_cast<TKurs*>(SGKnotenObjekt(tree, node));
        if (!kurs || (column != 10 && column != 13))
            return;
        const bool gesetzt = column == 10 ? kurs->OffenerKurs() : kurs->GrWechsel();
        image = gesetzt ? 13 : 9;
    };
    vstKurse->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, bool& allowed) {
        TKurs* kurs = qobject_cast<TKurs*>(SGKnotenObjekt(tree, node));
        allowed = false;
        if (!kurs || !SGSchreibrecht())
            return;
        // The name, weekday, subject and the columns up to the level need a course that belongs to
        // a branch, and the type needs a language. The flags in 10 and 13 and the count in 11 stay
        // refused, as they have no editor.
        if (column >= 0 && column <= 8)
            allowed = kurs->GetSchulgliederung() != nullptr;
        else if (column == 9)
            allowed = IstFremdsprache(*kurs);
    };
    vstKurse->OnCreateEditor = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                      std::shared_ptr<IVTEditLink>& link) {
        TKurs* kurs = qobject_cast<TKurs*>(SGKnotenObjekt(tree, node));
        if (!kurs)
            return;
        // Has to be read before InEditing is set: while InEditing is on, IstGeaendert answers with
        // this very value.
        WasDirtyBeforeEditing = IstGeaendert();
        InEditing = true;
        switch (column) {
        case 0:
            link = std::make_shared<TStringEditLink>(kurs, QStringLiteral("Bezeichnung"));
            break;
        case 1:
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(WochentagItems()), kurs,
                                                         QStringLiteral("Wochentag"), false);
            break;
        case 2: {
            FFaecher = std::make_unique<TFaecherListe>();
            // The list borrows the school's subjects. Ownership is switched off before the first
            // is added; otherwise resetting FFaecher in KursBearbeitet would free them. The list
            // is a member because the link keeps a bare pointer to it while the editor is open.
            FFaecher->SetOwnsObjects(false);
            if (TSchule* schule = AppData().Schule()) {
                ReadIfEmpty(*schule->Faecher());
                for (TFach* fach : *schule->Faecher())
                    if (fach->Ausgewaehlt())
                        static_cast<TtiObjectList*>(FFaecher.get())->Add(static_cast<TtiObject*>(fach));
            }
            link = std::make_shared<TKursFachEditLink>(FFaecher.get(), QStringLiteral("Kennzahl"), kurs,
                                                       QStringLiteral("Fach"), false);
            break;
        }
        case 3:
        case 4:
            link = std::make_shared<TKursHalbjahrEditLink>(kurs, column == 3);
            break;
        case 5:
            link = std::make_shared<TStringEditLink>(kurs, QStringLiteral("Spezial"));
            break;
        case 6: {
            if (AppData().LehrerListe()->ObjectState() == posEmpty)
                AppData().ReadLehrerListe();
            TLehrerListeSichtbar* sichtbar = AppData().LehrerListeSichtbar();
            // The course's present teacher has to be among the choices, or the editor could not
            // show the current value. The visible list is refreshed first and fetched again, and a
            // teacher still missing, for example one filtered out, is added to it.
            if (TLehrer* lehrer = kurs->GetLehrer(); lehrer && sichtbar->IndexOf(lehrer) < 0) {
                AppData().AktualisiereLehrerListeSichtbar();
                sichtbar = AppData().LehrerListeSichtbar();
                if (sichtbar->IndexOf(lehrer) < 0)
                    static_cast<TtiObjectList*>(sichtbar)->Add(static_cast<TtiObject*>(lehrer));
            }
            link = std::make_shared<TQueryComboListEditLink>(sichtbar, QStringLiteral("Kuerzel"), kurs,
                                                             QStringLiteral("Lehrer"), false);
            break;
        }
        case 7:
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(BelegungsArtItems()), kurs,
                                                         QStringLiteral("Art"), false);
            break;
        case 8: {
            // KursBearbeitet compares with this value to tell a changed level from an editor that
            // was opened and closed again.
            knOldNiveau = int(kurs->Niveau());
            TStringList niveaus;
            // The names come from the branch because they depend on its school form and school
            // year. Each string is the name, and the object beside it holds the number of the
            // level.
            Schulgliederung()->GetNiveauBezeichner(niveaus);
            TIndexComboItems items;
            for (int i = 0; i < niveaus.Count(); ++i)
                items.emplace_back(niveaus[i], niveaus.Objects(i).toInt());
            link = std::make_shared<TIndexComboEditLink>(items, kurs, QStringLiteral("Niveau"), false);
            break;
        }
        case 9:
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(StrukturFremdsprachenTypen()), kurs,
                                                         QStringLiteral("TypID"), false);
            break;
        default:
            // No editor was made, so the mark is taken back; left on, it would freeze the answer
            // of IstGeaendert.
            InEditing = false;
            break;
        }
    };
    vstKurse->OnEdited = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column) {
        KursBearbeitet(qobject_cast<TKurs*>(SGKnotenObjekt(tree, node)), column);
    };
    vstKurse->OnPaintText = [this](TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) {
        FSortierung->Faerben(tree, paint);
        TKurs* kurs = qobject_cast<TKurs*>(SGKnotenObjekt(tree, paint.Node));
        if (!kurs || !paint.Option)
            return;
        // Grey marks a course that belongs to no branch of its own, which OnEditing keeps closed
        // as well; bold marks unsaved changes.
        if (!kurs->GetSchulgliederung())
            paint.Option->backgroundBrush = QColor(0xC0, 0xC0, 0xC0);
        if (kurs->Dirty())
            paint.Option->font.setBold(true);
    };
    vstKurse->OnCompareNodes = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int column,
                                      int& result) {
        TKurs* ka = qobject_cast<TKurs*>(SGKnotenObjekt(tree, a));
        TKurs* kb = qobject_cast<TKurs*>(SGKnotenObjekt(tree, b));
        result = 0;
        if (!ka || !kb)
            return;
        if (ka->IsEmpty() || kb->IsEmpty()) {
            // Among empty courses the higher identifier comes first: 5 against 7 gives 1, so 7
            // stands above 5.
            if (ka->IsEmpty() && kb->IsEmpty())
                result = kb->OID().AsInteger() > ka->OID().AsInteger() ? 1 : -1;
            else
                result = (ka->IsEmpty() ? -1 : 1) * (FSortierung->Absteigend(&tree) ? -1 : 1);
            // An empty course is placed without looking at the column. Its sign above is turned
            // for a descending sort, so it keeps its place at the top in either direction and does
            // not jump away while it is still being filled in.
            return;
        }
        auto text = [](const QString& x, const QString& y) { return QString::compare(x, y, Qt::CaseInsensitive); };
        auto fachNr = [](const TKurs* k) { return k->GetFach() ? k->GetFach()->Kennzahl() : QString(); };
        auto lehrer = [](const TKurs* k) { return k->GetLehrer() ? k->GetLehrer()->Kuerzel() : QString(); };
        switch (column) {
        case 0:
            result = text(ka->Bezeichnung(), kb->Bezeichnung());
            break;
        case 1:
            result = int(ka->GetWochentag()) - int(kb->GetWochentag());
            break;
        case 2:
            result = text(fachNr(ka), fachNr(kb));
            break;
        case 3:
            result = ka->Von() - kb->Von();
            break;
        case 4:
            result = ka->Bis() - kb->Bis();
            break;
        case 5:
            result = text(ka->Spezial(), kb->Spezial());
            break;
        case 6:
            result = text(lehrer(ka), lehrer(kb));
            break;
        case 7:
            result = text(BelegungsArtItems().value(int(ka->Art())), BelegungsArtItems().value(int(kb->Art())));
            break;
        case 8:
            result = text(ka->NiveauBezeichnungKurz(), kb->NiveauBezeichnungKurz());
            // Many courses share a level, so the subject's key number orders them within it; the
            // flags and the pupil count below fall back on the name for the same reason.
            if (result == 0)
                result = text(fachNr(ka), fachNr(kb));
            break;
        case 9:
            result = text(StrukturFremdsprachenTypen().value(int(ka->TypID())),
                          StrukturFremdsprachenTypen().value(int(kb->TypID())));
            break;
        case 10:
            result = int(ka->OffenerKurs()) - int(kb->OffenerKurs());
            if (result == 0)
                result = text(ka->Bezeichnung(), kb->Bezeichnung());
            break;
        case 11:
            result = ka->Belegungszahl() - kb->Belegungszahl();
            if (result == 0)
                result = text(ka->Bezeichnung(), kb->Bezeichnung());
            break;
        case 13:
            result = int(ka->GrWechsel()) - int(kb->GrWechsel());
            if (result == 0)
                result = text(ka->Bezeichnung(), kb->Bezeichnung());
            break;
        default:
            break;
        }
    };
    vstKurse->OnHeaderClick = [this](TObjectAwareVirtualIdTree& tree, int column) {
        FSortierung->Klick(tree, column, (column >= 0 && column <= 8) || column == 10 || column == 11 || column == 13);
    };
    // With no course there is no row to edit, so Enter creates the first one.
    vstKurse->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { NeuerKurs(); };
    // Two filters are needed: mouse events arrive at the viewport, key events at the tree itself.
    // eventFilter tells them apart by the watched object.
    vstKurse->viewport()->installEventFilter(this);
    vstKurse->installEventFilter(this);
    // Leaving a new or changed course for another row validates it; an invalid course keeps the focus.
    connect(vstKurse->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& jetzt, const QModelIndex& vorher) {
                // The first selection and a move to another column of the same row pass without a
                // check.
                if (!vorher.isValid() || jetzt.row() == vorher.row())
                    return;
                TKurs* kurs = KursVon(vstKurse->Model().NodeOf(vorher));
                // A course as it was read is not checked, so old data that would fail today's
                // rules does not hold the user in its row.
                if (!kurs || (kurs->ObjectState() != posCreate && kurs->ObjectState() != posUpdate))
                    return;
                TtiObjectErrors errors;
                if (kurs->IsValid(errors))
                    return;
                User().Error(QString(), errors.Text());
                vstKurse->SetFocusedNode(vstKurse->Model().NodeOf(vorher));
            });

    pmKurse = new QMenu(this);
    pmKurse->setObjectName(QStringLiteral("pmKurse"));
    pmKurse->setProperty("HelpContext", 70);
    auto eintrag = [this](const char* name, const QString& text, bool tag3) {
        QAction* action = pmKurse->addAction(text);
        action->setObjectName(QLatin1String(name));
        if (tag3)
            action->setProperty("Tag", 3);
        return action;
    };
    miNeuerKurs = eintrag("miNeuerKurs", QStringLiteral("Neuer Kurs"), true);
    miNeuerKurs->setProperty("HelpContext", 92);
    miNeuerKurs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miNeuerKurs->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstKurse->addAction(miNeuerKurs);
    miKursLoeschen = eintrag("miKursLoeschen", QStringLiteral("Kurs löschen"), true);
    // The Delete key takes its state from the same method as the menu, so the key is refused for a
    // course of another branch just as the menu entry is.
    EntfTasteFuerListe(*vstKurse, *miKursLoeschen, [this] { KursPopupVorbereiten(); });
    miKursbelegungZeigen = eintrag("miKursbelegungZeigen", QStringLiteral("Kursbelegung zeigen"), false);
    miKursniveauReset =
        eintrag("miKursniveauReset", QStringLiteral("Kursniveau der Belegungen auf Niveau des Kurses setzen"), true);
    miKursKopieren = eintrag("miKursKopieren", QStringLiteral("Kurs kopieren"), true);
    miKursKopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    miKursKopieren->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstKurse->addAction(miKursKopieren);
    miHalbjahreskursKopieren =
        eintrag("miHalbjahreskursKopieren", QStringLiteral("Halbjahreskurs in das 2. Halbjahr kopieren"), true);
    miAlleHalbjahresKurseKopieren = eintrag("miAlleHalbjahresKurseKopieren",
                                            QStringLiteral("Alle Halbjahreskurse in das 2. Halbjahr kopieren"), true);
    connect(miNeuerKurs, &QAction::triggered, this, &TSchulgliederungEditFrame::NeuerKurs);
    connect(miKursLoeschen, &QAction::triggered, this, &TSchulgliederungEditFrame::KursLoeschen);
    connect(miKursbelegungZeigen, &QAction::triggered, this, &TSchulgliederungEditFrame::KursbelegungZeigen);
    connect(miKursniveauReset, &QAction::triggered, this, &TSchulgliederungEditFrame::KursniveauReset);
    connect(miKursKopieren, &QAction::triggered, this, &TSchulgliederungEditFrame::KursKopieren);
    connect(miHalbjahreskursKopieren, &QAction::triggered, this, &TSchulgliederungEditFrame::HalbjahreskursKopieren);
    connect(miAlleHalbjahresKurseKopieren, &QAction::triggered, this,
            &TSchulgliederungEditFrame::AlleHalbjahresKurseKopieren);
    connect(vstKurse, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        KursPopupVorbereiten();
        pmKurse->popup(vstKurse->viewport()->mapToGlobal(at));
    });
    layout->addWidget(vstKurse, 1);
}

// This tree is not bound to a property. Its rows stand in FFachkonferenzZeilen, and node->Index is
// the position in that vector, so the vector and SetRootNodeCount have to change together. Sorting
// reorders the nodes but leaves the vector as it is.
void TSchulgliederungEditFrame::BuildFachkonferenz(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    // Two levels in one flat list: a subject row, then its members' rows.
    vstFachkonferenz = new TObjectAwareVirtualIdTree(page);
    vstFachkonferenz->setObjectName(QStringLiteral("vstFachkonferenz"));
    vstFachkonferenz->SetColumns({QStringLiteral("Name"), QStringLiteral("Gr-Bezeichnung"), QStringLiteral("Funktion"),
                                  QStringLiteral("Von"), QStringLiteral("Bis")});
    vstFachkonferenz->header()->setVisible(true);
    vstFachkonferenz->header()->resizeSection(0, 220);
    vstFachkonferenz->setContextMenuPolicy(Qt::CustomContextMenu);
    // Gives null for no node and for an index outside the vector. The pointer leads into the
    // vector and ends with the next FachkonferenzAufbauen, so the callbacks fetch it anew and do
    // not keep it.
    auto zeile = [this](TVirtualNode* node) -> const TFachkonferenzZeile* {
        return node && node->Index >= 0 && node->Index < int(FFachkonferenzZeilen.size())
                   ? &FFachkonferenzZeilen[size_t(node->Index)]
                   : nullptr;
    };
    vstFachkonferenz->OnGetText = [zeile](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        const TFachkonferenzZeile* z = zeile(node);
        if (!z)
            return;
        // A row without a participation is the heading of its subject and has text in the first
        // column alone.
        if (!z->Teilnahme) {
            if (column == 0)
                text = z->Fach->Bezeichnung();
            return;
        }
        TFachkonferenzteilnahme* t = z->Teilnahme;
        if (column == 0) {
            text = QStringLiteral("    ") + TeilnehmerCaption(t->Person());
        } else if (column == 1 && t->GruppeID()) {
            if (!t->GruppeID()->OID().IsNull())
                ReadIfIncomplete(*t->GruppeID());
            text = t->GruppeID()->Bezeichnung();
        } else if (column == 2) {
            text = StrukturFunktionsNamen().value(int(t->Funktion()));
        } else if (column == 3) {
            text = StrukturDatum(t->Von());
        } else if (column == 4) {
            text = StrukturDatum(t->Bis());
        }
    };
    vstFachkonferenz->OnPaintText = [this, zeile](TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) {
        FSortierung->Faerben(tree, paint);
        if (const TFachkonferenzZeile* z = zeile(paint.Node); z && !z->Teilnahme && paint.Option)
            paint.Option->font.setBold(true);
    };
    vstFachkonferenz->OnEditing = [zeile](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        const TFachkonferenzZeile* z = zeile(node);
        // A heading is not editable, and for a teacher the group column is closed as well.
        allowed = SGSchreibrecht() && z && z->Teilnahme && column >= 1 && column <= 4 &&
                  !(column == 1 && qobject_cast<TLehrer*>(z->Teilnahme->Person()));
    };
    vstFachkonferenz->OnCreateEditor = [this, zeile](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                                     std::shared_ptr<IVTEditLink>& link) {
        const TFachkonferenzZeile* z = zeile(node);
        if (!z || !z->Teilnahme)
            return;
        if (column == 1) {
            FillGruppenAuswahl(z->Teilnahme->Person());
            link = std::make_shared<TQueryComboListEditLink>(fGruppeAuswahlElternschaft.get(),
                                                             QStringLiteral("Bezeichnung"), z->Teilnahme,
                                                             QStringLiteral("GruppeID"), false);
        } else if (column == 2) {
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(StrukturFunktionsNamen()), z->Teilnahme,
                                                         QStringLiteral("Funktion"), false);
        } else if (column == 3 || column == 4) {
            link = std::make_shared<TDateTimeComboEditLink>(z->Teilnahme, column == 3 ? QStringLiteral("Von")
                                                                                      : QStringLiteral("Bis"));
        }
    };
    // Subjects by designation, always ascending; members only among the members of their subject.
    vstFachkonferenz->OnCompareNodes = [this, zeile](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b,
                                                     int column, int& result) {
        const TFachkonferenzZeile* za = zeile(a);
        const TFachkonferenzZeile* zb = zeile(b);
        result = 0;
        if (!za || !zb)
            return;
        // Multiplying by the direction cancels the reversal of a descending sort for everything
        // that must keep its order: the subjects among each other and the heading above its
        // members.
        const int richtung = FSortierung->Absteigend(&tree) ? -1 : 1;
        if (za->Fach != zb->Fach) {
            result = richtung * QString::compare(za->Fach->Bezeichnung(), zb->Fach->Bezeichnung(), Qt::CaseInsensitive);
            // Two subjects may have the same name. The identifier then decides, since a tie would
            // let the members of both mix; 12 against 15 puts 12 first.
            if (result == 0)
                result = richtung * (za->Fach->OID().AsInteger() < zb->Fach->OID().AsInteger() ? -1 : 1);
            return;
        }
        // Both rows belong to one subject, and a subject has one heading, so exactly one of the
        // two is that heading. It comes first: a member compared with it gives 1.
        if (!za->Teilnahme || !zb->Teilnahme) {
            result = richtung * (za->Teilnahme ? 1 : -1);
            return;
        }
        // Two members of the same subject. The direction is not applied here, so the clicked
        // column sorts them up or down in the usual way.
        result = TeilnahmenVergleich(*za->Teilnahme, *zb->Teilnahme, 2, 3, 4, column);
    };
    vstFachkonferenz->OnHeaderClick = [this](TObjectAwareVirtualIdTree& tree, int column) {
        FSortierung->Klick(tree, column, column == 0 || column >= 2);
    };

    pmFachkonferenz = new QMenu(this);
    pmFachkonferenz->setObjectName(QStringLiteral("pmFachkonferenz"));
    miSGTeilnehmerHinzufuegen = pmFachkonferenz->addAction(QStringLiteral("Teilnehmer hinzufügen..."));
    miSGTeilnehmerHinzufuegen->setObjectName(QStringLiteral("miSGTeilnehmerHinzufuegen"));
    miSGTeilnehmerHinzufuegen->setProperty("Tag", 3);
    miSGTeilnehmerHinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miSGTeilnehmerHinzufuegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstFachkonferenz->addAction(miSGTeilnehmerHinzufuegen);
    miTeilnehmerEntfernen = pmFachkonferenz->addAction(QStringLiteral("Teilnehmer entfernen"));
    miTeilnehmerEntfernen->setObjectName(QStringLiteral("miTeilnehmerEntfernen"));
    miTeilnehmerEntfernen->setProperty("Tag", 3);
    connect(miSGTeilnehmerHinzufuegen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::FachkonferenzTeilnehmerHinzufuegen);
    connect(miTeilnehmerEntfernen, &QAction::triggered, this,
            &TSchulgliederungEditFrame::FachkonferenzTeilnehmerEntfernen);
    // The entries act on the focused row: a right click focuses the row under the pointer, the Delete key keeps
    // the current one.
    auto vorbereiten = [this, zeile](TVirtualNode* node) {
        const TFachkonferenzZeile* z = zeile(node);
        TSchulform* schulform = Schulgliederung() ? Schulgliederung()->GetSchulform() : nullptr;
        miSGTeilnehmerHinzufuegen->setText(
            QStringLiteral("Teilnehmer hinzufügen [%1] ...").arg(schulform ? schulform->Kuerzel() : QString()));
        // People are added to a subject, so adding needs a heading row; removing needs a member
        // row. Without a row both are off.
        miSGTeilnehmerHinzufuegen->setEnabled(z && !z->Teilnahme);
        miTeilnehmerEntfernen->setEnabled(z && z->Teilnahme);
        SetzeRecht(*miSGTeilnehmerHinzufuegen);
        SetzeRecht(*miTeilnehmerEntfernen);
    };
    EntfTasteFuerListe(*vstFachkonferenz, *miTeilnehmerEntfernen,
                       [this, vorbereiten] { vorbereiten(vstFachkonferenz->FocusedNode()); });
    connect(vstFachkonferenz, &QWidget::customContextMenuRequested, this, [this, vorbereiten](const QPoint& at) {
        TVirtualNode* node = vstFachkonferenz->Model().NodeOf(vstFachkonferenz->indexAt(at));
        // A click below the last row leaves the focus where it was, but the null node passed on
        // switches both entries off, so they cannot act on a row the user did not click.
        if (node)
            vstFachkonferenz->SetFocusedNode(node);
        vorbereiten(node);
        pmFachkonferenz->popup(vstFachkonferenz->viewport()->mapToGlobal(at));
    });
    layout->addWidget(vstFachkonferenz);
}

TSchulgliederung* TSchulgliederungEditFrame::Schulgliederung() const {
    // The unchecked cast relies on ContentClass naming TSchulgliederung. The result is null while
    // no branch is shown, which most methods test first.
    return static_cast<TSchulgliederung*>(Content());
}

const QMetaObject& TSchulgliederungEditFrame::ContentClass() const {
    return TSchulgliederung::staticMetaObject;
}

QString TSchulgliederungEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Schulgliederungsdaten geändert. Wollen Sie die Änderungen speichern?");
}

void TSchulgliederungEditFrame::CheckRechte() {
    for (QMenu* menu : {pmKurse, pmFachkonferenz, pmSchulvorstand, FBerichtePopup->pmBerichte(), pmGesamtkonferenz}) {
        // Everything is switched on first, so that a right gained since the last call shows;
        // SetzeRecht then takes away what is not allowed.
        for (QAction* action : menu->actions())
            action->setEnabled(true);
        SetzeRecht(*menu);
    }
    frmElternschaft->CheckRechte();
    EditorenNurLesen(*this);
}

void TSchulgliederungEditFrame::SetMainView(IMainView* mainView) {
    TDetailFrame::SetMainView(mainView);
    CheckRechte();
}

TKurs* TSchulgliederungEditFrame::KursVon(TVirtualNode* node) const {
    return qobject_cast<TKurs*>(vstKurse->GetNodeObject(node));
}

// Changes the branch shown and may be called with null to empty the frame. The order is rows,
// base, numbers, page: the rows hold pointers into the old branch, and the later steps already
// work on the new one.
void TSchulgliederungEditFrame::SetContent(TtiObject* value) {
    fMouseDownRow = -1;
    // The rows are dropped before the base runs, because it may free the old branch and with it
    // the participations they point to.
    vstFachkonferenz->SetRootNodeCount(0);
    FFachkonferenzZeilen.clear();
    // Freed by the base when it was new and stays unsaved; the pointer then reads null.
    QPointer<TSchulgliederung> alt = Schulgliederung();
    TDetailFrame::SetContent(value);
    if (alt && alt != value && !value) {
        // Left without a successor: the branch's pupil functions and parent body are read afresh next time.
        JGDSchulgliederungsfunktionsFrame1->SetContent(nullptr);
        if (alt->GetJGDSListeForFunktionen())
            alt->GetJGDSListeForFunktionen()->Clear();
        alt->Elternschaften()->Clear();
    }
    HoleSchuelerZahlen();
    // The note that leavers are counted in is shown when they are neither hidden by the setting
    // nor possibly left out by an active filter.
    panMitAbgaengern->setVisible(!(AppData().AbgaengerAusblenden() || AppData().FilterAktiv()));
    if (!Schulgliederung())
        return;
    // A branch not yet saved begins on the first page, where its school form is chosen, and the
    // page remembered in the main view is set to match.
    if (IstNeu()) {
        pcSchulgliederung->setCurrentIndex(0);
        if (IMainView* mainView = GetMainView())
            mainView->GetActiveColumns().SetValues(QString::fromLatin1(metaObject()->className()), QStringLiteral("0"));
    }
    // Called directly because QTabWidget reports a page change only when the index really changes;
    // with the same page kept, the new branch would stay unread.
    SeiteGezeigt(pcSchulgliederung->currentIndex());
}

void TSchulgliederungEditFrame::FillContent() {
    TSchulgliederung* gliederung = Schulgliederung();
    oacbSchulform->clear();
    if (!gliederung)
        return;
    // The pages read their lists afresh for each branch shown.
    for (TtiObjectList* liste : std::initializer_list<TtiObjectList*>{
             gliederung->GetFachkonferenzteilnahmen(), gliederung->GetGesamtkonferenzteilnahmen(), gliederung->Kurse()})
        if (gliederung->ObjectState() != posCreate)
            liste->Clear();
    // The copy's lists are emptied together with the branch's, so that a reset does not bring back
    // rows from an earlier visit. Both loops leave a new branch alone: it has nothing in the
    // database from which its lists could be read again.
    if (auto* kopie = static_cast<TSchulgliederung*>(ContentCopy()))
        for (TtiObjectList* liste : std::initializer_list<TtiObjectList*>{
                 kopie->GetFachkonferenzteilnahmen(), kopie->GetGesamtkonferenzteilnahmen(), kopie->Kurse()})
            if (gliederung->ObjectState() != posCreate)
                liste->Clear();
    SchulformenFuellen();
    // Done after the box has been filled, so the form remembered is the one the user starts from.
    SchulformMerken();
}

// Offers the forms of the school's presets that are not marked for deletion and not taken by
// another branch of the same year. With presets A, B and C and B used by a sister branch, the box
// shows A and C.
void TSchulgliederungEditFrame::SchulformenFuellen() {
    TSchulgliederung* gliederung = Schulgliederung();
    TSchule* schule = AppData().Schule();
    TSchuljahr* jahr = gliederung->GetSchuljahr();
    QList<TSchulform*> vergeben;
    if (jahr)
        for (int i = 0; i < jahr->Schulgliederungen()->Count(); ++i) {
            auto* andere = static_cast<TSchulgliederung*>(jahr->Schulgliederungen()->Items(i));
            // A branch marked for deletion gives its form free again, even before the save.
            if (andere != gliederung && !andere->Deleted() && andere->GetSchulform())
                vergeben << andere->GetSchulform();
        }
    QList<TSchulform*> angeboten;
    if (schule)
        for (int i = 0; i < schule->SchulformVorgaben()->Count(); ++i) {
            auto* vorgabe = static_cast<TSchulformVorgaben*>(schule->SchulformVorgaben()->Items(i));
            TSchulform* form = vorgabe->Schulform();
            if (vorgabe->Deleted() || !form || angeboten.contains(form) || vergeben.contains(form))
                continue;
            angeboten << form;
        }
    // The branch's own form is always offered.
    if (TSchulform* eigene = gliederung->GetSchulform(); eigene && !angeboten.contains(eigene))
        angeboten << eigene;
    for (TSchulform* form : angeboten)
        oacbSchulform->AddObject(form->Kuerzel(), form);
}

// Notes the state SchulformGeaendert compares with: the form, and whether the branch uses the
// newer course levels. It has to run whenever a change of form has been settled.
void TSchulgliederungEditFrame::SchulformMerken() {
    fSchulformRef = nullptr;
    fNiveauAlt = false;
    TSchulgliederung* gliederung = Schulgliederung();
    try {
        if (gliederung) {
            fSchulformRef = gliederung->GetSchulform();
            fNiveauAlt = gliederung->NeueKursNiveaus();
        }
    } catch (const std::exception&) {
        // When the form or its levels cannot be determined, both values are cleared together, so
        // that no form stands beside a level mark that was not read for it.
        fSchulformRef = nullptr;
        fNiveauAlt = false;
    }
}

// Called when the box has written another form into the branch. When the new form uses a different
// set of course levels and the branch has courses of its own, the user decides between converting
// them and going back to the old form.
void TSchulgliederungEditFrame::SchulformGeaendert() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung || IstNeu())
        return;
    TSchuljahr* jahr = gliederung->GetSchuljahr();
    TSchulform* neu = gliederung->GetSchulform();
    if (!jahr || !SchuljahrNach2010(jahr->GetSchuljahr4()) || neu == fSchulformRef)
        return;
    TStringList tmp;
    // Four level names for the new form in this year mean the newer set, the counterpart of
    // fNiveauAlt. Without a form the answer is no.
    const bool n = neu && TSchulgliederung::GetNiveauBezeichner(neu->Kennzahl(), jahr->GetSchuljahr4(), tmp) == 4;
    if (n != fNiveauAlt) {
        bool eigene = false;
        // The list can also hold courses that belong to another branch or to none; they are not
        // converted, so without a course of its own the branch changes its form without a
        // question.
        for (TKurs* kurs : *gliederung->Kurse())
            if (kurs->GetSchulgliederung() == gliederung)
                eigene = true;
        if (eigene) {
            const TUserAnswer antwort = User().Ask(
                QString(),
                QStringLiteral(
                    "Bei Änderung der Schulform werden die Niveaus der Kurse angepasst.\r\nSoll die Schulform "
                    "von \r\n\"%1\" zu \"%2\"\r\ngeändert werden?")
                    .arg(fSchulformRef ? fSchulformRef->Bezeichnung() : QString(),
                         neu ? neu->Bezeichnung() : QString()),
                TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Confirmation);
            if (antwort == TUserAnswer::Yes) {
                gliederung->ConvertKursNiveaus(n);
                // The conversion changes the courses behind the tree, so their level cells have to
                // be fetched again.
                vstKurse->SetData();
            } else {
                // Putting the old form back makes it equal to fSchulformRef, so a further notice
                // from the box would end at the test above instead of asking again.
                gliederung->SetSchulform(fSchulformRef);
                oacbSchulform->SetData();
            }
        }
    }
    // Runs after either answer and also without a question, so the next change is measured against
    // the form that is now valid.
    SchulformMerken();
}

void TSchulgliederungEditFrame::HoleSchuelerZahlen() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung || IstNeu()) {
        pnlAnzahl->hide();
        return;
    }
    pnlAnzahl->show();
    // The numbers are set to zero before the count, so that a failing or slow query does not leave
    // those of the previous branch standing.
    pnlAnzahl->Setze(0, 0, 0);
    int weiblich = 0;
    int maennlich = 0;
    SchuelerGeschlechterSchulgliederung(*gliederung, weiblich, maennlich, User());
    // The total is the sum of the two counts, so a pupil counted in neither does not appear in it.
    pnlAnzahl->Setze(weiblich + maennlich, weiblich, maennlich);
}

// Brings up one page for the current branch. The lists of persons are read at most when they have
// not been read yet, and the page is then drawn from the model, so coming back to a page keeps its
// unsaved changes. A new branch skips the reading, as it has no rows in the database.
void TSchulgliederungEditFrame::SeiteGezeigt(int index) {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung)
        return;
    auto* kopie = static_cast<TSchulgliederung*>(ContentCopy());
    QWidget* seite = pcSchulgliederung->widget(index);
    const bool neu = IstNeu();
    if (seite == tsAllgemein) {
        KurseLaden();
    } else if (seite == tsElternschaft) {
        // True means that rows were really read. They then go into the copy as well; without that
        // a reset would return to an empty list.
        if (!neu && MitPersonenFlagsLesen(*gliederung->Elternschaften())) {
            ++FGeleseneListen;
            if (kopie)
                kopie->Elternschaften()->Assign(*gliederung->Elternschaften());
        }
        frmElternschaft->SetSchulgliederung(gliederung);
        frmElternschaft->Aktualisieren();
    } else if (seite == tsFachkonferenz) {
        if (!neu && MitPersonenFlagsLesen(*gliederung->GetFachkonferenzteilnahmen())) {
            ++FGeleseneListen;
            if (kopie)
                kopie->GetFachkonferenzteilnahmen()->Assign(*gliederung->GetFachkonferenzteilnahmen());
        }
        // Built again at each visit, since leavers, chosen subjects or participations may have
        // changed while another page was open.
        FachkonferenzAufbauen();
    } else if (seite == tsGesamtkonferenz) {
        if (!neu && MitPersonenFlagsLesen(*gliederung->GetGesamtkonferenzteilnahmen())) {
            ++FGeleseneListen;
            if (kopie)
                kopie->GetGesamtkonferenzteilnahmen()->Assign(*gliederung->GetGesamtkonferenzteilnahmen());
        }
        vstGesamtkonferenz->SetData();
    } else if (seite == tsSchulvorstand) {
        if (!neu && MitPersonenFlagsLesen(*gliederung->GetSchulvorstandteilnahmen())) {
            ++FGeleseneListen;
        }
        vstSchulvorstand->SetData();
    } else if (seite == tsSchuelervertretung) {
        // The frame for the pupil functions gets its branch when the page is opened. Until then
        // its Content() differs from the current branch, which IstGeaendert and SaveContent use to
        // leave it out.
        JGDSchulgliederungsfunktionsFrame1->SetContent(gliederung);
        if (kopie && gliederung->GetJGDSListeForFunktionen())
            kopie->GetJGDSListeForFunktionen()->Assign(*gliederung->GetJGDSListeForFunktionen());
    }
}

void TSchulgliederungEditFrame::KurseLaden() {
    TSchulgliederung* gliederung = Schulgliederung();
    // A list that has been read is left alone, so unsaved courses survive a change of page.
    if (!gliederung || IstNeu() || gliederung->Kurse()->ObjectState() != posEmpty)
        return;
    // The controls are taken off during the read, so that they do not follow a list that is only
    // half filled. They are bound again on failure too, before the exception goes on.
    BindControls(nullptr);
    try {
        // The two reading modes are objects of this block and cover the Read call; both end with
        // it, also when it throws.
        const TLesemodus personen(ELesemodus::PersonEditable, true);
        const TLesemodus nurKurse(ELesemodus::NachKursWeiter, false);
        gliederung->Kurse()->Read();
    } catch (...) {
        BindControls(gliederung);
        throw;
    }
    ++FGeleseneListen;
    // The copy gets the courses just read before the controls are bound, because ConfirmSave pairs
    // each course with the one in the copy to find changed periods.
    if (auto* kopie = static_cast<TSchulgliederung*>(ContentCopy()))
        kopie->Kurse()->Assign(*gliederung->Kurse());
    BindControls(gliederung);
    // -1 measures every column the method handles.
    CalcColumnWidth(-1);
}

// Turns the participations into rows: for each subject shown a heading, then its members. Both
// levels lie one after the other in one vector, and the comparison callback keeps them together
// when sorted.
void TSchulgliederungEditFrame::FachkonferenzAufbauen() {
    FFachkonferenzZeilen.clear();
    TSchulgliederung* gliederung = Schulgliederung();
    TSchule* schule = AppData().Schule();
    if (!gliederung || !schule) {
        vstFachkonferenz->SetRootNodeCount(0);
        return;
    }
    TFachkonferenzteilnahmenListe* liste = gliederung->GetFachkonferenzteilnahmen();
    for (TFach* fach : *schule->Faecher()) {
        if (fach->Deleted())
            continue;
        std::vector<TFachkonferenzteilnahme*> mitglieder;
        for (TFachkonferenzteilnahme* t : *liste) {
            if (t->Deleted() || t->FachId() != fach->OID())
                continue;
            // A hidden leaver gets no row but stays in the list.
            if (AppData().AbgaengerAusblenden() && !t->Aktiv())
                continue;
            mitglieder.push_back(t);
        }
        // Counted apart from the rows collected above, because hidden leavers count here. A
        // subject no longer chosen, whose one member has left, still shows its heading, so that
        // its data does not vanish without a trace.
        bool hatMitglieder = false;
        for (TFachkonferenzteilnahme* t : *liste)
            if (t->FachId() == fach->OID() && !t->Deleted())
                hatMitglieder = true;
        if (!(fach->Ausgewaehlt() && fach->Fachkonferenz()) && !hatMitglieder)
            continue;
        // The entry without a participation is the heading; the callbacks tell the two kinds of
        // row apart by that null pointer.
        FFachkonferenzZeilen.push_back({fach, nullptr});
        for (TFachkonferenzteilnahme* t : mitglieder)
            FFachkonferenzZeilen.push_back({fach, t});
    }
    vstFachkonferenz->SetRootNodeCount(int(FFachkonferenzZeilen.size()));
    FSortierung->Anwenden(*vstFachkonferenz);
    // Before the user has clicked a header there is no sort to restore, so the list starts by
    // name, ascending.
    if (FSortierung->Spalte(vstFachkonferenz) < 0)
        vstFachkonferenz->SortTree(0, sdAscending);
}

bool TSchulgliederungEditFrame::IstGeaendert() {
    TSchulgliederung* gliederung = Schulgliederung();
    // While a course editor is open, the answer given before it opened is repeated, so that
    // half-finished input does not change the state shown.
    if (InEditing)
        return gliederung && WasDirtyBeforeEditing;
    // Three sources count: changes in the branch, steps that a partly failed save left open, and
    // the pupil functions. The functions count only while their frame holds this branch, since
    // otherwise its state belongs to another one.
    return gliederung && (gliederung->Dirty() || TSchulgliederungSpeicherung::HatOffeneSchritte(*gliederung) ||
                          (JGDSchulgliederungsfunktionsFrame1->Content() == gliederung &&
                                                  JGDSchulgliederungsfunktionsFrame1->IstGeaendert()));
}

// Fits columns 0 to 12, or one of them, to the header and the widest cell. Column 13 is not
// touched.
void TSchulgliederungEditFrame::CalcColumnWidth(int column) {
    TSchulgliederung* gliederung = Schulgliederung();
    const QFontMetrics metrik(vstKurse->header()->font());
    const int rand = 2 * vstKurse->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 9;
    const int nichtZutreffend = metrik.horizontalAdvance(StrukturFremdsprachenTypen().value(0));
    for (int spalte = 0; spalte <= 12; ++spalte) {
        if (column >= 0 && spalte != column)
            continue;
        int breite =
            metrik.horizontalAdvance(vstKurse->Model().headerData(spalte, Qt::Horizontal, Qt::DisplayRole).toString());
        if (gliederung)
            for (int row = 0; row < vstKurse->RootNodeCount(); ++row) {
                TVirtualNode* node = vstKurse->GetNodeAt(row);
                TKurs* kurs = KursVon(node);
                if (!kurs)
                    continue;
                int w = 0;
                // Column 10 shows an image and no text, so it gets a fixed width. In column 9 a
                // long language type is capped at the width of the first type name: with texts of
                // 80 and a first name of 55, the cell counts as 55. Other subjects count as 0
                // there, and the header still sets the minimum.
                if (spalte == 10)
                    w = 20;
                else if (spalte == 9)
                    w = IstFremdsprache(*kurs)
                            ? std::min(metrik.horizontalAdvance(vstKurse->GetText(node, 9)), nichtZutreffend)
                            : 0;
                else
                    w = metrik.horizontalAdvance(vstKurse->GetText(node, spalte));
                breite = std::max(breite, w);
            }
        vstKurse->header()->resizeSection(spalte, breite + rand);
    }
}

void TSchulgliederungEditFrame::KursBearbeitet(TKurs* kurs, int column) {
    // The editor is finished, so its borrowed list of subjects can go. This and the end of
    // InEditing come before the null test, because they are due even when the row no longer has a
    // course.
    FFaecher.reset();
    InEditing = false;
    if (!kurs)
        return;
    // A new subject can fill or blank the type column, so a change in column 2 measures column 9
    // again.
    if (column == 2 || column == 9)
        CalcColumnWidth(9);
    else if (column == 7)
        CalcColumnWidth(7);
    // The answer is kept as a mark on the course; the enrolments themselves are not changed here.
    // A level picked again unchanged asks nothing.
    if (column == 8 && int(kurs->Niveau()) != knOldNiveau)
        kurs->fNiveauInBelegungen = FrageNiveauInBelegungen(*kurs);
    vstKurse->viewport()->update();
}

bool TSchulgliederungEditFrame::FrageNiveauInBelegungen(TKurs& kurs) {
    TKursBelegungRefListe* refs = kurs.BelegungsReferenzen();
    // Emptied first so that the read shows the present enrolments and not those of an earlier
    // question.
    refs->Clear();
    refs->Read();
    // Nobody is enrolled, so there is nothing to carry the level over to and no question is asked.
    if (refs->Count() == 0)
        return false;
    const TUserAnswer antwort = User().Ask(
        QStringLiteral("Kursniveau im Kurs \"%1\"").arg(kurs.Bezeichnung()),
        QStringLiteral("Soll die Niveauänderung auf \"%1\"auch bei allen Kursteilnehmerinnen\r\nund -teilnehmern "
                       "übernommen werden?")
            .arg(kurs.NiveauBezeichnungKurz()),
        TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No, TUserMessageKind::Confirmation);
    return antwort == TUserAnswer::Yes;
}

void TSchulgliederungEditFrame::KursFlagUmschalten(TKurs* kurs, int column) {
    // Clicks and the space bar do not pass through OnEditing, so the branch and the right to write
    // have to be tested here.
    if (!kurs || !kurs->GetSchulgliederung() || !SGSchreibrecht())
        return;
    if (column == 10)
        kurs->SetOffenerKurs(!kurs->OffenerKurs());
    else if (column == 13)
        kurs->SetGrWechsel(!kurs->GrWechsel());
    vstKurse->viewport()->update();
}

// Switches the flags in columns 10 and 13. A click counts when press and release hit the same row:
// pressing in row 3 and letting go in row 4 changes nothing.
bool TSchulgliederungEditFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstKurse->viewport()) {
        // The cast is unchecked, so the pointer may be read only after the event type has been
        // tested, as both conditions below do.
        auto* maus = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && maus->button() == Qt::LeftButton) {
            const QModelIndex index = vstKurse->indexAt(maus->position().toPoint());
            fMouseDownRow = index.isValid() ? index.row() : -1;
            if (index.isValid() && (index.column() == 10 || index.column() == 13) && vstKurse->IsEditing()) {
                // A press on a flag while an editor is open only ends the edit.
                vstKurse->EndEditNode();
                // Forgetting the row makes the release that follows do nothing; otherwise the
                // click that closes the editor would also switch the flag.
                fMouseDownRow = -1;
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && maus->button() == Qt::LeftButton) {
            const QModelIndex index = vstKurse->indexAt(maus->position().toPoint());
            if (index.isValid() && index.row() == fMouseDownRow && (index.column() == 10 || index.column() == 13))
                KursFlagUmschalten(KursVon(vstKurse->Model().NodeOf(index)), index.column());
            // Cleared after each release, so that a later one without its own press finds no row.
            fMouseDownRow = -1;
        }
    } else if (watched == vstKurse && event->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(event);
        const int spalte = vstKurse->FocusedColumn();
        // While an editor is open the space belongs to its text and is passed on.
        if (taste->key() == Qt::Key_Space && (spalte == 10 || spalte == 13) && !vstKurse->IsEditing()) {
            KursFlagUmschalten(KursVon(vstKurse->GetFirstSelected()), spalte);
            return true;
        }
    }
    return TDetailFrame::eventFilter(watched, event);
}

// Sets texts and states of the course menu for the selected course. It also serves the Delete key,
// so it must not rely on the menu being visible.
void TSchulgliederungEditFrame::KursPopupVorbereiten() {
    TKurs* kurs = KursVon(vstKurse->GetFirstSelected());
    TSchulgliederung* gliederung = Schulgliederung();
    for (QAction* action : pmKurse->actions())
        action->setEnabled(true);
    miNeuerKurs->setEnabled(gliederung != nullptr);
    // A course of another branch may be copied into this one but not deleted here; the copy entry
    // changes its text to say so.
    const bool kopieren = kurs && !kurs->Deleted();
    const bool eigener = kurs && kurs->GetSchulgliederung() == gliederung;
    const bool loeschen = kopieren && eigener;
    miKursKopieren->setEnabled(kopieren);
    miKursLoeschen->setEnabled(loeschen);
    miKursbelegungZeigen->setEnabled(loeschen);
    miKursbelegungZeigen->setVisible(bool(KursbelegungAnzeigen()));
    // Copying into the second half-year makes sense for a course that lies wholly in the first,
    // that is from 1 to 1.
    miHalbjahreskursKopieren->setEnabled(loeschen && kurs->Von() == 1 && kurs->Bis() == 1);
    miAlleHalbjahresKurseKopieren->setEnabled(gliederung != nullptr);
    miKursKopieren->setText(kopieren && !eigener ? QStringLiteral("Kurs in diese Schulgliederung kopieren")
                                                 : QStringLiteral("Kurs kopieren"));
    int n = 0;
    // A new course has no stored enrolments to count, so the query is left out and n stays 0,
    // which switches the entry below off.
    if (kurs && !kurs->OID().IsNull() && kurs->ObjectState() != posCreate) {
        try {
            n = AnzahlBelegungenMitAnderemNiveau(kurs);
        } catch (const std::exception& e) {
            // Without the count the command stays off; the office learns why.
            User().Error(QString(), ExceptionText(e));
        }
    }
    miKursniveauReset->setEnabled(n > 0);
    miKursniveauReset->setText(n > 0
                                   ? QStringLiteral("Kursniveau von %1 Belegungen auf Niveau des Kurses setzen").arg(n)
                                   : QStringLiteral("Kursniveau von Belegungen auf Niveau des Kurses setzen"));
    // Last, so that the rights can switch off what the course would allow.
    for (QAction* action : pmKurse->actions())
        SetzeRecht(*action);
}

// Expects the new course to be in the branch's list already. Shows it and opens the editor on its
// name.
void TSchulgliederungEditFrame::KursAnhaengenUndBearbeiten() {
    // The new course may still be empty when the open editor closes, so the removal of empty rows
    // is suspended for that one exit. It has to be set before EndEditNode.
    vstKurse->SetDisableIsEmptyDeleteOnNextExit(true);
    vstKurse->EndEditNode();
    // The tree has to fetch its rows again before the last one can be the new course.
    vstKurse->SetData();
    if (TVirtualNode* letzter = vstKurse->GetLastVisible()) {
        vstKurse->setFocus();
        vstKurse->SetFocusedNode(letzter);
        vstKurse->EditNode(letzter, 0);
    }
}

void TSchulgliederungEditFrame::NeuerKurs() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung || !gliederung->Kurse())
        return;
    std::unique_ptr<TKurs> kurs = TBaseObject::CreateNew<TKurs>();
    // The level is fitted to the branch's school form before the course enters the list, so that
    // the level column and its editor find a value that belongs to this form.
    kurs->ConvertNiveau(*gliederung);
    gliederung->Kurse()->Add(std::move(kurs));
    KursAnhaengenUndBearbeiten();
}

void TSchulgliederungEditFrame::KursKopieren() {
    TSchulgliederung* gliederung = Schulgliederung();
    TKurs* kurs = KursVon(vstKurse->GetFirstSelected());
    if (!gliederung || !kurs)
        return;
    try {
        std::unique_ptr<TKurs> kopie = kurs->Clone();
        // The clone takes over the identity of the original. Turning it into a new object keeps
        // the save from writing over the course it came from.
        ForceAsCreate(*kopie);
        // The pupils are not copied with the course, so the count starts at zero.
        kopie->SetBelegungszahl(0);
        kopie->SetBezeichnung(QStringLiteral("Kopie von %1").arg(kurs->Bezeichnung()));
        gliederung->Kurse()->Add(std::move(kopie));
    } catch (const std::exception&) {
        // A failing copy is dropped without a message.
        return;
    }
    KursAnhaengenUndBearbeiten();
}

void TSchulgliederungEditFrame::HalbjahreskursKopieren() {
    TSchulgliederung* gliederung = Schulgliederung();
    TKurs* kurs = KursVon(vstKurse->GetFirstSelected());
    if (!gliederung || !kurs)
        return;
    // Works on the selected course as it is; that it lies in the first half-year is ensured by
    // KursPopupVorbereiten, which opens the entry for such courses.
    gliederung->Kurse()->HalbjahresKurseKopieren(*kurs);
    KursAnhaengenUndBearbeiten();
}

void TSchulgliederungEditFrame::AlleHalbjahresKurseKopieren() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung)
        return;
    gliederung->Kurse()->HalbjahresKurseKopieren(1);
    // Several courses may have been added, so the controls are taken off and bound again to show
    // them all, and no single one is opened for editing.
    BindControls(nullptr);
    BindControls(gliederung);
}

void TSchulgliederungEditFrame::KursniveauReset() {
    if (TKurs* kurs = KursVon(vstKurse->GetFirstSelected())) {
        kurs->fNiveauInBelegungen = true;
        // The mark alone does not count as a change. Setting the course dirty makes IstGeaendert
        // report it and shows the row in bold; the enrolments follow with the save.
        kurs->SetDirty(true);
        vstKurse->viewport()->update();
    }
}

void TSchulgliederungEditFrame::KursbelegungZeigen() {
    TKurs* kurs = KursVon(vstKurse->GetFirstSelected());
    if (!kurs || !KursbelegungAnzeigen())
        return;
    TKursBelegungRefListe* refs = kurs->BelegungsReferenzen();
    refs->Clear();
    refs->Read();
    // Without enrolments no window is opened.
    if (refs->Count() == 0)
        return;
    KursbelegungAnzeigen()(this, *kurs);
}

void TSchulgliederungEditFrame::KursLoeschen() {
    TVirtualNode* node = vstKurse->GetFirstSelected();
    TKurs* kurs = KursVon(node);
    if (!kurs || kurs->GetSchulgliederung() != Schulgliederung())
        return;
    // The count is taken before the unfiltered read so that the dialog can tell how many
    // enrolments the current view hides: 14 references against a count of 12 gives 2.
    const int belegungszahl = kurs->Belegungszahl();
    TKursBelegungRefListe* refs = kurs->BelegungsReferenzen();
    refs->Clear();
    // The user has to see everyone who would lose the course, including pupils the current filter
    // leaves out. The filter is switched back on each way out, also after an exception.
    refs->SetKeineFilterung(true);
    bool mitBelegungen = false;
    try {
        // A course that was never saved has no enrolments in the database, so it goes without a
        // question.
        if (!kurs->OID().IsNull() && kurs->ObjectState() != posCreate)
            refs->Read();
        if (refs->Count() == 0) {
            // Marked and hidden, not taken out of the list, so that the save still finds the
            // course to delete and a reset can bring it back.
            kurs->SetDeleted(true);
            vstKurse->SetVisible(node, false);
        } else {
            QStringList zeilen;
            for (TKursBelegungRef* ref : *refs)
                zeilen << ref->GruppenName() + QStringLiteral(": ") + ref->Nachname() + QStringLiteral(", ") +
                              ref->Rufname();
            if (KursLoeschenFragen(kurs->Caption(), zeilen, refs->Count() - belegungszahl) == mrYes) {
                kurs->SetDeleted(true);
                vstKurse->SetVisible(node, false);
                mitBelegungen = true;
            }
        }
    } catch (...) {
        refs->SetKeineFilterung(false);
        throw;
    }
    refs->SetKeineFilterung(false);
    // The references stay when a course with enrolments was marked. In the other cases they were
    // read without the filter just for the question and are emptied, so that nobody later takes
    // them for the filtered list.
    if (!mitBelegungen)
        refs->Clear();
}

// Fills the shared selection with the groups open to this person in the current branch. Each call
// replaces the earlier content, so a group taken from it has to be used before the next call.
void TSchulgliederungEditFrame::FillGruppenAuswahl(TPerson* person) {
    fGruppeAuswahlElternschaft->Clear();
    TSchulgliederung* gliederung = Schulgliederung();
    fGruppeAuswahlElternschaft->fSchulgliederung = gliederung ? int(gliederung->OID().AsInteger()) : -1;
    const int id = person ? int(person->OID().AsInteger()) : -1;
    // One of the two keys holds the identifier and the other is -1: guardians are looked up by
    // their own key, other persons by the second. Without a person both are -1.
    if (qobject_cast<TVerantwortlicher*>(person)) {
        fGruppeAuswahlElternschaft->fVerantwortlicher = id;
        fGruppeAuswahlElternschaft->fSchueler = -1;
    } else {
        fGruppeAuswahlElternschaft->fVerantwortlicher = -1;
        fGruppeAuswahlElternschaft->fSchueler = id;
    }
    fGruppeAuswahlElternschaft->Read();
}

void TSchulgliederungEditFrame::FachkonferenzTeilnehmerHinzufuegen() {
    TSchulgliederung* gliederung = Schulgliederung();
    TVirtualNode* node = vstFachkonferenz->FocusedNode();
    if (!gliederung || !node || node->Index >= int(FFachkonferenzZeilen.size()))
        return;
    // Taken as a copy, since a reference into the vector would not survive the rebuilding of the
    // rows.
    const TFachkonferenzZeile z = FFachkonferenzZeilen[size_t(node->Index)];
    TSchule* schule = AppData().Schule();
    // Acts on a heading alone, and only while its subject is still in the school's list.
    if (z.Teilnahme || !z.Fach || !schule || schule->Faecher()->IndexOf(z.Fach) < 0)
        return;
    // The picker gets the address of this identifier, so it has to live as long as the picker.
    const TOID ebene = gliederung->OID();
    TPersonSelectForm picker(window(), &ebene, paAlleInSchulgliederung);
    if (!PersonenWaehlen(picker))
        return;
    TFachkonferenzteilnahmenListe* liste = gliederung->GetFachkonferenzteilnahmen();
    for (int i = 0; i < picker.SelectedPersons()->Count(); ++i) {
        auto* person = qobject_cast<TPerson*>(picker.SelectedPersons()->Items(i));
        // Passes over persons who already take part in this subject's conference, so picking
        // somebody twice adds no second row.
        if (!person || !liste->ExistiertUndNimmtNichtTeil(person, z.Fach))
            continue;
        std::unique_ptr<TFachkonferenzteilnahme> teilnahme = TBaseObject::CreateNew<TFachkonferenzteilnahme>();
        teilnahme->SetFach(z.Fach);
        if (qobject_cast<TVerantwortlicher*>(person)) {
            teilnahme->SetPerson(GelesenerVerantwortlicher(*person));
            FillGruppenAuswahl(person);
            // With exactly one possible group there is nothing to choose. With none or several the
            // field stays empty, and the user can pick in the group column.
            if (fGruppeAuswahlElternschaft->Count() == 1)
                teilnahme->SetGruppeID(fGruppeAuswahlElternschaft->Items(0));
        } else {
            // The participation takes a copy of its own, because the picked persons are in the
            // picker's list, which ends with this method.
            std::unique_ptr<TPerson> kopie = TKonferenzteilnahmenListe::PersonenKopie(*person);
            if (qobject_cast<TSchueler*>(person)) {
                tGruppeVonSchueler gruppeVon;
                gruppeVon.SetSchuelerID(int(person->OID().AsInteger()));
                gruppeVon.Read();
                // A pupil without a group gives no positive identifier; the participation is then
                // added without one.
                if (gruppeVon.GruppeID() > 0) {
                    TGruppe gruppe;
                    NachKennungLesen(gruppe, TOID(gruppeVon.GruppeID()));
                    teilnahme->SetGruppeID(&gruppe);
                }
            }
            teilnahme->SetPerson(std::move(kopie));
        }
        liste->Add(std::move(teilnahme));
    }
    FachkonferenzAufbauen();
}

void TSchulgliederungEditFrame::FachkonferenzTeilnehmerEntfernen() {
    TVirtualNode* node = vstFachkonferenz->FocusedNode();
    if (!node || node->Index >= int(FFachkonferenzZeilen.size()))
        return;
    if (TFachkonferenzteilnahme* t = FFachkonferenzZeilen[size_t(node->Index)].Teilnahme) {
        t->SetDeleted(true);
        // The row is hidden and the vector left as it is, so the indexes of the other rows still
        // fit. The next FachkonferenzAufbauen leaves the marked participation out.
        vstFachkonferenz->SetVisible(node, false);
    }
}

// Adds picked persons to the general conference or the school board. The conference offers the
// people of this branch, the board everyone; from then on both go through the common base list,
// and the tree is refreshed once at the end.
void TSchulgliederungEditFrame::TeilnehmerHinzufuegen(TObjectAwareVirtualStringTreeDynFilter& anzeige,
                                                      bool gesamtkonferenz) {
    TSchulgliederung* gliederung = Schulgliederung();
    if (!gliederung)
        return;
    const TOID ebene = gliederung->OID();
    TPersonSelectForm picker(window(), gesamtkonferenz ? &ebene : nullptr,
                             gesamtkonferenz ? paAlleInSchulgliederung : paAlle);
    if (!PersonenWaehlen(picker))
        return;
    TKonferenzteilnahmenListe* liste =
        gesamtkonferenz ? static_cast<TKonferenzteilnahmenListe*>(gliederung->GetGesamtkonferenzteilnahmen())
                        : static_cast<TKonferenzteilnahmenListe*>(gliederung->GetSchulvorstandteilnahmen());
    for (int i = 0; i < picker.SelectedPersons()->Count(); ++i) {
        auto* person = qobject_cast<TPerson*>(picker.SelectedPersons()->Items(i));
        // Persons who already take part are passed over.
        if (!person || liste->NimmtTeil(person))
            continue;
        std::unique_ptr<TKonferenzteilnahme> teilnahme;
        // The concrete class has to fit the list, since the list of each page expects its own kind
        // of participation.
        if (gesamtkonferenz)
            teilnahme = TBaseObject::CreateNew<TGesamtkonferenzTeilnahme>();
        else
            teilnahme = TBaseObject::CreateNew<TSchulvorstandTeilnahme>();
        // A borrowed pointer, either into the shared group selection or to schuelerGruppe. The
        // latter is declared beside it so that a pupil's group lives until it has been handed over
        // below.
        TGruppe* gruppe = nullptr;
        std::unique_ptr<TGruppe> schuelerGruppe;
        if (qobject_cast<TVerantwortlicher*>(person)) {
            teilnahme->SetPerson(GelesenerVerantwortlicher(*person));
            FillGruppenAuswahl(person);
            // The general conference also accepts several entries when they all name the same
            // group, as can happen with more than one child in it; the board asks for exactly one
            // entry.
            const bool eine = gesamtkonferenz ? fGruppeAuswahlElternschaft->AllEqualAndNotEmpty()
                                              : fGruppeAuswahlElternschaft->Count() == 1;
            if (eine)
                gruppe = fGruppeAuswahlElternschaft->Items(0);
        } else {
            if (qobject_cast<TSchueler*>(person)) {
                tGruppeVonSchueler gruppeVon;
                gruppeVon.SetSchuelerID(int(person->OID().AsInteger()));
                gruppeVon.Read();
                if (gruppeVon.GruppeID() > 0) {
                    schuelerGruppe = NachKennungGelesen<TGruppe>(TOID(gruppeVon.GruppeID()));
                    gruppe = schuelerGruppe.get();
                }
            }
            teilnahme->SetPerson(TKonferenzteilnahmenListe::PersonenKopie(*person));
        }
        if (gruppe) {
            // Each concrete class has its own SetGruppeID, so the type made above is asked for
            // again here.
            if (auto* g = qobject_cast<TGesamtkonferenzTeilnahme*>(teilnahme.get()))
                g->SetGruppeID(gruppe);
            else if (auto* s = qobject_cast<TSchulvorstandTeilnahme*>(teilnahme.get()))
                s->SetGruppeID(gruppe);
        }
        static_cast<TtiObjectList*>(liste)->Add(std::unique_ptr<TtiObject>(teilnahme.release()));
    }
    anzeige.SetData();
}

void TSchulgliederungEditFrame::TeilnehmerEntfernen(TObjectAwareVirtualStringTreeDynFilter& liste) {
    TVirtualNode* node = liste.GetFirstSelected();
    auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(liste.GetNodeObject(node));
    if (!teilnahme || teilnahme->Deleted())
        return;
    // As with courses, the row is marked and hidden; the database changes with the save.
    teilnahme->SetDeleted(true);
    liste.SetVisible(node, false);
}

void TSchulgliederungEditFrame::GesamtkonferenzTeilnehmerHinzufuegen() {
    TeilnehmerHinzufuegen(*vstGesamtkonferenz, true);
}

void TSchulgliederungEditFrame::GesamtkonferenzTeilnehmerEntfernen() {
    TeilnehmerEntfernen(*vstGesamtkonferenz);
}

void TSchulgliederungEditFrame::SchulvorstandTeilnehmerHinzufuegen() {
    TeilnehmerHinzufuegen(*vstSchulvorstand, false);
}

void TSchulgliederungEditFrame::SchulvorstandTeilnehmerEntfernen() {
    TeilnehmerEntfernen(*vstSchulvorstand);
}

// Returns the line for the question in ConfirmSave and, as a side effect, sets FBelUpdate on the
// course, so a call is more than a mere query. Its caller has to take the mark back when the user
// declines.
QString TSchulgliederungEditFrame::KursZeitraumMeldung(TKurs& kurs, const TKurs& alt) {
    // A course now running through the whole year keeps its enrolments' periods.
    if (kurs.Von() == 1 && kurs.Bis() == 2) {
        kurs.FBelUpdate = false;
        return QString();
    }
    kurs.FBelUpdate = true;
    QString was;
    // From 1-1 to 2-2 reads "vom 1. ins 2. Halbjahr verschoben"; from 1-2 to 1-1 reads "auf das 1.
    // Halbjahr verkürzt". A course now running 1-2 returned above with no text, so it is not asked
    // about.
    if (kurs.Von() == kurs.Bis() && alt.Von() == alt.Bis() && kurs.Von() != alt.Von())
        was = QStringLiteral("vom %1. ins %2. Halbjahr verschoben").arg(alt.Von()).arg(kurs.Bis());
    else
        was = QStringLiteral("auf das %1. Halbjahr verkürzt").arg(kurs.Bis());
    return QStringLiteral("Der Kurs \"%1\" wurde %2.").arg(kurs.Bezeichnung(), was);
}

// Asks once for all courses whose period has become narrower or has moved while pupils are
// enrolled, since grades of the other half-year may be lost. Returning false stops the save before
// anything is written.
bool TSchulgliederungEditFrame::ConfirmSave() {
    fAnzAskAktBelegungen = 0;
    flmsg = 2;
    TSchulgliederung* gliederung = Schulgliederung();
    auto* kopie = static_cast<TSchulgliederung*>(ContentCopy());
    // Changed periods of courses with enrolments, each course paired with the copy's course of its identifier. A
    // period mark a failed save left stays: its enrolments still wait for it.
    QStringList zeilen;
    std::vector<TKurs*> markiert;
    for (TKurs* kurs : *gliederung->Kurse()) {
        // New courses have no earlier period, and courses marked for deletion are not asked about
        // here.
        if (kurs->ObjectState() != posUpdate)
            continue;
        auto* alt = qobject_cast<TKurs*>(kopie ? kopie->Kurse()->Find(kurs->OID()) : nullptr);
        if (alt && !kurs->ZeitraumGleich(alt) && kurs->Belegungszahl() > 0) {
            // The earlier value shows whether the mark comes from this question or from an older
            // failed save; only marks set here may be taken back after a No.
            const bool vorher = kurs->FBelUpdate;
            const QString zeile = KursZeitraumMeldung(*kurs, *alt);
            if (kurs->FBelUpdate && !vorher)
                markiert.push_back(kurs);
            if (!zeile.isEmpty()) {
                zeilen << zeile;
                ++fAnzAskAktBelegungen;
            }
        }
    }
    if (zeilen.isEmpty())
        return true;
    const QString text =
        QStringLiteral("%1%2\r\n%3Wollen Sie das wirklich? ")
            .arg(zeilen.size() > 1 ? QStringLiteral("Mehrere Kurse wurden geändert.\r\n") : QString(),
                 zeilen.join(QStringLiteral("\r\n")),
                 QStringLiteral("Hierdurch werden evtl. vorhandene Bewertungen des anderen "
                                "Halbjahres gelöscht. \r\n"));
    const TUserAnswer antwort = User().Ask(QString(), text, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                                           TUserMessageKind::Confirmation);
    flmsg = antwort == TUserAnswer::Yes ? mrYes : mrNo;
    if (antwort == TUserAnswer::Yes)
        return true;
    // Nothing is written, so the periods this question marked are owed to nobody.
    for (TKurs* kurs : markiert)
        kurs->FBelUpdate = false;
    return false;
}

void TSchulgliederungEditFrame::BeforeSave() {
    // Noted before the save, because afterwards the branch no longer counts as new and AfterSave
    // could not tell.
    FWarNeu = IstNeu();
}

// Saves the branch first and the pupil functions after it, and reports both in one outcome. The
// functions are part of it when their frame holds this branch and has changes.
TSpeicherErgebnis TSchulgliederungEditFrame::SaveContent() {
    TSchulgliederung* gliederung = Schulgliederung();
    TSchulgliederungSpeicherung speicherung(*gliederung, User());
    TSpeicherErgebnis ergebnis = speicherung.Ausfuehren();
    // Passed on to AfterSave, which then has the subject conferences read again.
    FbAdded = speicherung.FachkonferenzErgaenzt();
    if (JGDSchulgliederungsfunktionsFrame1->Content() != gliederung || !JGDSchulgliederungsfunktionsFrame1->IstGeaendert())
        return ergebnis;
    const QString funktionen = QStringLiteral("Schülerfunktionen der Schulgliederung");
    // After a failed branch save the functions are not tried, but they are listed as not saved, so
    // that the message is complete.
    if (!ergebnis.Ok()) {
        ergebnis.NichtGespeichert(funktionen);
        return ergebnis;
    }
    try {
        if (JGDSchulgliederungsfunktionsFrame1->Speichern())
            ergebnis.Gespeichert(funktionen);
        else
            ergebnis.Fehlgeschlagen(funktionen, QStringLiteral("die Angaben sind nicht gültig"));
    } catch (const std::exception& e) {
        // An exception becomes an entry in the outcome; thrown on, it would lose the report of the
        // steps that have already been written.
        ergebnis.Fehlgeschlagen(funktionen, e);
    }
    return ergebnis;
}

void TSchulgliederungEditFrame::AfterSave() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (FWarNeu)
        if (TSchuljahr* jahr = gliederung->GetSchuljahr()) {
            // From here on the year's list owns the branch; until now it stood alone. Its form is
            // remembered afresh, as changes of form are followed only for a branch that is no
            // longer new.
            jahr->Schulgliederungen()->Add(std::unique_ptr<TSchulgliederung>(gliederung));
            SchulformMerken();
        }
    // Course teachers joined subject conferences: the page reads the list again.
    if (FbAdded) {
        gliederung->GetFachkonferenzteilnahmen()->Clear();
        // The copy is emptied as well, so that both are filled from the same read. The rows have
        // to go too, because they point to the participations just dropped.
        static_cast<TSchulgliederung*>(ContentCopy())->GetFachkonferenzteilnahmen()->Clear();
        FFachkonferenzZeilen.clear();
        vstFachkonferenz->SetRootNodeCount(0);
        FbAdded = false;
        // The open page is read again at once; otherwise that happens when the user next opens it.
        if (pcSchulgliederung->currentWidget() == tsFachkonferenz)
            SeiteGezeigt(pcSchulgliederung->currentIndex());
    }
    vstKurse->viewport()->update();
}

void TSchulgliederungEditFrame::Zuruecksetzen() {
    TSchulgliederung* gliederung = Schulgliederung();
    if (gliederung) {
        // The rows go before the reset, which may replace the participations they point to;
        // SeiteGezeigt builds them again when their page is open.
        vstFachkonferenz->SetRootNodeCount(0);
        FFachkonferenzZeilen.clear();
        JGDSchulgliederungsfunktionsFrame1->Zuruecksetzen();
        TDetailFrame::Zuruecksetzen();
        SeiteGezeigt(pcSchulgliederung->currentIndex());
    }
    // Runs without a branch as well, so that no changed state is left over.
    ResetModifiedHandling();
}
