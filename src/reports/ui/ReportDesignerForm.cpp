/*
 * Edits a report template as raw XML in a dialog, where the editor's text is the working copy:
 * checking, previewing, listing datasets and inserting a verko column parse it afresh. FDatei
 * holds the target path and stays empty until a new template has been saved, which decides whether
 * saving asks for a name first. Saving runs the check beforehand and reads its message back from
 * lbMeldung. The document's modified flag, cleared by loading and by a completed save, decides
 * whether closing asks a question. The save dialog and the preview's showing are replaceable
 * functions, preset by the constructor.
 */
#include "reports/ui/ReportDesignerForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ExportOrdner.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtFunktionen.h"
#include "reports/BerichtVorlage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Stands in for the file name while FDatei is empty: in the title, the save suggestion and the
// name handed to the loader.
constexpr const char* kNeuerBerichtName = "Neuer Bericht.fr3";

// Asks through the given interaction object if there is one, otherwise through a message box, and
// brings both to TUserAnswer so that callers need not know which was used. `abbrechen` adds the
// Cancel button.
TUserAnswer DesignerFrage(IUserInteraction* ui, QWidget* parent, const QString& text, bool abbrechen) {
    if (ui)
        return ui->Ask(QStringLiteral("Designer"), text,
                       abbrechen ? TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::Cancel
                                 : TUserAnswer::Yes | TUserAnswer::No,
                       TUserAnswer::Yes);
    const auto antwort = QMessageBox::question(parent, QStringLiteral("Designer"), text,
                                               abbrechen ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                                         : QMessageBox::Yes | QMessageBox::No);
    // Whatever is neither Yes nor No counts as Cancel, so a caller that goes on only with Yes
    // stops.
    return antwort == QMessageBox::Yes  ? TUserAnswer::Yes
           : antwort == QMessageBox::No ? TUserAnswer::No
                                        : TUserAnswer::Cancel;
}

} // namespace

// The band refers to its dataset by name, so `daten` and the dataset's `name` must change
// together, as must the prefix in the bracketed fields. The two texts adjoin: the first starts at
// 0 and is 60 wide, so the second starts at 60.
QString TReportDesignerForm::NeueVorlage() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<bericht xmlns=\"%1\" name=\"Neuer Bericht\">\n"
                          "  <seite format=\"A4\" ausrichtung=\"hoch\" schrift=\"Liberation Sans\" groesse=\"10\"/>\n"
                          "  <datenmenge name=\"verko\">SELECT * FROM verko</datenmenge>\n"
                          "  <stammdaten daten=\"verko\">\n"
                          "    <zeile hoehe=\"5\">\n"
                          "      <text x=\"0\" y=\"0\" breite=\"60\" hoehe=\"5\">[verko.SchuelerNachname]</text>\n"
                          "      <text x=\"60\" y=\"0\" breite=\"60\" hoehe=\"5\">[verko.SchuelerRufname]</text>\n"
                          "    </zeile>\n"
                          "  </stammdaten>\n"
                          "</bericht>\n")
        .arg(QString::fromLatin1(kBerichtNamespace));
}

// The engine is kept by reference and the other services as plain pointers, so they must outlive
// the dialog. The text has to be in the editor before the data tree is filled, because the tree's
// datasets are parsed from it.
TReportDesignerForm::TReportDesignerForm(TReportEngine& engine, const QString& datei, QWidget* parent,
                                         IUserInteraction* ui, const IRechteProvider* rights)
    : QDialog(parent), FEngine(engine), FDatei(datei), FUi(ui), FRechte(rights) {
    setObjectName(QStringLiteral("ReportDesignerForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 750);

    edVorlage = new QPlainTextEdit(this);
    edVorlage->setObjectName(QStringLiteral("edVorlage"));
    edVorlage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edVorlage->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the data tree instead of typing a tab character, which the tab order set
    // below relies on.
    edVorlage->setTabChangesFocus(true);
    lbMeldung = new QLabel(this);
    lbMeldung->setObjectName(QStringLiteral("lbMeldung"));
    lbMeldung->setWordWrap(true);
    lbMeldung->setTextInteractionFlags(Qt::TextSelectableByMouse);

    twDaten = new QTreeWidget(this);
    twDaten->setObjectName(QStringLiteral("twDaten"));
    twDaten->setHeaderLabel(QStringLiteral("Daten"));
    twFunktionen = new QTreeWidget(this);
    twFunktionen->setObjectName(QStringLiteral("twFunktionen"));
    twFunktionen->setHeaderLabel(QStringLiteral("Funktionen"));
    for (const TBerichtFunktion& f : TFunctions::Funktionen()) {
        // Without the recursive flag the search covers top-level items only, so a function named
        // like a category is not mistaken for one. The first function of a category creates its
        // heading and later ones join it, even if the list is not sorted by category.
        QList<QTreeWidgetItem*> kategorie = twFunktionen->findItems(f.Kategorie, Qt::MatchExactly);
        QTreeWidgetItem* oben = kategorie.isEmpty() ? new QTreeWidgetItem(twFunktionen, {f.Kategorie}) : kategorie[0];
        auto* item = new QTreeWidgetItem(oben, {f.Name});
        // FunktionGewaehlt reads the declaration from UserRole and the description from UserRole +
        // 1, so these roles must agree with it.
        item->setData(0, Qt::UserRole, f.Deklaration);
        item->setData(0, Qt::UserRole + 1, f.Beschreibung);
        item->setToolTip(0, f.Deklaration);
    }
    twFunktionen->expandAll();
    lbBeschreibung = new QLabel(this);
    lbBeschreibung->setObjectName(QStringLiteral("lbBeschreibung"));
    lbBeschreibung->setWordWrap(true);
    lbBeschreibung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbBeschreibung->setMinimumHeight(80);
    lbBeschreibung->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnCheck = new QPushButton(QStringLiteral("&Prüfen"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnPreview = new QPushButton(QStringLiteral("&Vorschau"), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnSave = new QPushButton(QStringLiteral("&Speichern"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSaveAs = new QPushButton(QStringLiteral("Speichern &unter..."), this);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnClose = new QPushButton(QStringLiteral("S&chließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a dialog are auto-default otherwise, and Enter in one of the trees could
    // then press a button as well as activate the item.
    for (QPushButton* b : {btnCheck, btnPreview, btnSave, btnSaveAs, btnClose})
        b->setAutoDefault(false);

    auto* links = new QWidget(this);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(edVorlage, 1);
    auto* rechts = new QWidget(this);
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->addWidget(twDaten, 1);
    rechtsLayout->addWidget(twFunktionen, 1);
    rechtsLayout->addWidget(lbBeschreibung);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(links);
    splitter->addWidget(rechts);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({800, 300});

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnCheck);
    knoepfe->addWidget(btnPreview);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnSave);
    knoepfe->addWidget(btnSaveAs);
    knoepfe->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(lbMeldung);
    layout->addLayout(knoepfe);

    QString text = NeueVorlage();
    if (!FDatei.isEmpty()) {
        QFile file(FDatei);
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    edVorlage->setPlainText(text);
    // The loaded text or the untouched skeleton counts as unchanged, so closing without an edit
    // asks nothing.
    edVorlage->document()->setModified(false);
    setWindowTitle(QStringLiteral("Designer - %1").arg(VorlagenName()));

    // Both functions are preset here, so a caller replaces them after construction.
    SpeichernDialog = [this](const QString& caption, const QString& vorschlag, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, vorschlag, filter);
    };
    // exec() returns only when the preview is closed. Vorschau keeps the form and its pages as
    // locals, so a replacement must not use the form after it returns.
    VorschauZeigen = [](TReportPreviewForm& form) { form.exec(); };

    // FVerkoSpalten is still empty at this point; the verko branch gets its columns when
    // SetVerkoSpalten is called.
    DatenmengenAktualisieren();

    // Each call places its second widget after its first, so the pairs form a chain and must stay
    // in this order.
    setTabOrder(edVorlage, twDaten);
    setTabOrder(twDaten, twFunktionen);
    setTabOrder(twFunktionen, btnCheck);
    setTabOrder(btnCheck, btnPreview);
    setTabOrder(btnPreview, btnSave);
    setTabOrder(btnSave, btnSaveAs);
    setTabOrder(btnSaveAs, btnClose);

    connect(btnCheck, &QPushButton::clicked, this, &TReportDesignerForm::Pruefen);
    connect(btnPreview, &QPushButton::clicked, this, &TReportDesignerForm::Vorschau);
    connect(btnSave, &QPushButton::clicked, this, &TReportDesignerForm::Speichern);
    connect(btnSaveAs, &QPushButton::clicked, this, &TReportDesignerForm::SpeichernUnter);
    // The button takes the same path as Escape and the window's close box, so the question about
    // unsaved changes covers all three.
    connect(btnClose, &QPushButton::clicked, this, &TReportDesignerForm::reject);
    connect(twFunktionen, &QTreeWidget::currentItemChanged, this, &TReportDesignerForm::FunktionGewaehlt);
    // A double click, or Enter on the chosen field (the style's activation), puts it at the cursor.
    connect(twDaten, &QTreeWidget::itemActivated, this, &TReportDesignerForm::FeldEinfuegen);
    connect(twFunktionen, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Category headings have no parent and are skipped. A function goes in as its bare name,
        // without parentheses or arguments.
        if (item && item->parent()) {
            edVorlage->insertPlainText(item->text(0));
            edVorlage->setFocus();
        }
    });
}

QStringList TReportDesignerForm::Hilfstabellen() {
    return {QStringLiteral("temp_adr"),
            QStringLiteral("temp_adr2"),
            QStringLiteral("temp_adr3"),
            QStringLiteral("TEMP_SONDERPAED"),
            QStringLiteral("temp_verantwortliche"),
            QStringLiteral("temp_verantwortliche0"),
            QStringLiteral("temp_verantwortliche1"),
            QStringLiteral("temp_verantwortliche2")};
}

// Replaces the earlier columns and rebuilds the whole tree, so it can be called again with another
// list.
void TReportDesignerForm::SetVerkoSpalten(const QStringList& spalten) {
    FVerkoSpalten = spalten;
    DatenmengenAktualisieren();
}

// Clearing deletes the old items, so pointers to them must not be kept across a call.
void TReportDesignerForm::DatenmengenAktualisieren() {
    twDaten->clear();
    // This must stay the first top-level item: FeldEinfuegen recognises a column by its parent
    // being item 0.
    auto* verko = new QTreeWidgetItem(twDaten, {QStringLiteral("verko")});
    for (const QString& spalte : FVerkoSpalten)
        new QTreeWidgetItem(verko, {spalte});
    auto* mengen = new QTreeWidgetItem(twDaten, {QStringLiteral("Datenmengen")});
    // The text as it stands; a text that does not load lists no datasets.
    try {
        const TReportTemplate vorlage =
            TReportTemplate::LoadFromBytes(edVorlage->toPlainText().toUtf8(), QString::fromLatin1(kNeuerBerichtName));
        for (const TBerichtDatenmenge& d : vorlage.Datenmengen) {
            auto* menge = new QTreeWidgetItem(mengen, {d.Name});
            menge->setToolTip(0, d.SQL);
            menge->setData(0, Qt::UserRole, d.Name);
        }
    } catch (const Exception&) {
    }
    auto* hilfe = new QTreeWidgetItem(twDaten, {QStringLiteral("Hilfstabellen")});
    for (const QString& tabelle : Hilfstabellen())
        new QTreeWidgetItem(hilfe, {tabelle});
    // New items start collapsed, so these two branches are opened again after each rebuild.
    verko->setExpanded(true);
    mengen->setExpanded(true);
}

// Headings are ignored. Dataset and helper table names go in bare, as SQL or attributes need them,
// while a verko column becomes a bracketed field.
void TReportDesignerForm::FeldEinfuegen(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return;
    QString text = item->text(0);
    if (item->parent() == twDaten->topLevelItem(0)) {
        // A column of verko in the first dataset that reads it, as the texts of a template write fields.
        QString menge;
        // The word boundaries keep longer names out: "FROM Verko" matches, "FROM verko2" and "FROM
        // temp_verko" do not, since digits and underscores count as word characters.
        const QRegularExpression liestVerko(QStringLiteral("\\bverko\\b"), QRegularExpression::CaseInsensitiveOption);
        try {
            const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(edVorlage->toPlainText().toUtf8(),
                                                                           QString::fromLatin1(kNeuerBerichtName));
            for (const TBerichtDatenmenge& d : vorlage.Datenmengen)
                if (menge.isEmpty() && liestVerko.match(d.SQL).hasMatch())
                    menge = d.Name;
        } catch (const Exception&) {
        }
        // With a dataset "Liste" reading "SELECT * FROM verko", the column SchuelerNachname
        // becomes "[Liste.SchuelerNachname]". If no dataset reads verko or the text does not load,
        // it becomes "[SchuelerNachname]".
        text = QStringLiteral("[%1]").arg(menge.isEmpty() ? text : menge + QLatin1Char('.') + text);
    }
    edVorlage->insertPlainText(text);
    edVorlage->setFocus();
}

// Gives the name without its folder, for display and as the suggestion when saving.
QString TReportDesignerForm::VorlagenName() const {
    return QFileInfo(FDatei.isEmpty() ? QString::fromLatin1(kNeuerBerichtName) : FDatei).fileName();
}

void TReportDesignerForm::Meldung(const QString& text, bool fehler) {
    lbMeldung->setText(text);
    // The empty style sheet takes the red of an earlier error away again.
    lbMeldung->setStyleSheet(fehler ? QStringLiteral("color: #b00000;") : QString());
}

bool TReportDesignerForm::Pruefen() {
    try {
        // A new template is given a path inside the report folder, although no such file needs to
        // exist; the text checked comes from the editor.
        const QString name = FDatei.isEmpty() ? QDir(Ordner).filePath(QString::fromLatin1(kNeuerBerichtName)) : FDatei;
        TReportTemplate::LoadFromBytes(edVorlage->toPlainText().toUtf8(), name);
    } catch (const Exception& error) {
        // Speichern quotes this text in its question, so a failed check must leave its message in
        // the label. Returning here also leaves the data tree as it was, with the datasets listed
        // last, while the user repairs the XML.
        Meldung(error.Message(), true);
        return false;
    }
    DatenmengenAktualisieren();
    Meldung(QStringLiteral("Die Vorlage ist gültig."), false);
    return true;
}

void TReportDesignerForm::Vorschau() {
    // Declared ahead of the form built on it, so the pages outlive the form.
    TPageModel seiten;
    try {
        const QString name = FDatei.isEmpty() ? QDir(Ordner).filePath(QString::fromLatin1(kNeuerBerichtName)) : FDatei;
        const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(edVorlage->toPlainText().toUtf8(), name);
        // Preparing inside the same try shows errors from running the template in the label, just
        // like loading errors, and no preview opens.
        FEngine.Prepare(vorlage, seiten);
    } catch (const Exception& error) {
        Meldung(error.Message(), true);
        return;
    }
    Meldung(QStringLiteral("Die Vorlage ist gültig."), false);
    TReportPreviewForm form(seiten, this, FRechte, FUi);
    // Only the last extension is dropped: "Klasse.5b.fr3" gives "Klasse.5b".
    form.SetPreviewFilename(QFileInfo(VorlagenName()).completeBaseName());
    VorschauZeigen(form);
}

// Without a path this hands over to SpeichernUnter, which sets FDatei and calls back here; the
// path is then filled, so the calls do not go round again.
bool TReportDesignerForm::Speichern() {
    if (FDatei.isEmpty())
        return SpeichernUnter();
    // An invalid template may be saved as unfinished work, but only after an explicit Yes. The
    // check runs first, so the label already holds the error when the question is built.
    if (!Pruefen() &&
        DesignerFrage(FUi, this,
                      QStringLiteral("Die Vorlage ist nicht gültig:\n%1\n\nTrotzdem speichern?").arg(lbMeldung->text()),
                      false) != TUserAnswer::Yes)
        return false;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the existing template intact.
    QSaveFile file(FDatei);
    if (!file.open(QIODevice::WriteOnly) || file.write(edVorlage->toPlainText().toUtf8()) < 0 || !file.commit()) {
        const QString text = QStringLiteral("Die Vorlage „%1“ kann nicht gespeichert werden: %2")
                                 .arg(QDir::toNativeSeparators(FDatei), file.errorString());
        if (FUi)
            FUi->Error(QStringLiteral("Fehler"), text);
        else
            QMessageBox::critical(this, QStringLiteral("Fehler"), text);
        return false;
    }
    // Reached only after the commit; after a failure the text stays modified and closing asks
    // again.
    edVorlage->document()->setModified(false);
    return true;
}

bool TReportDesignerForm::SpeichernUnter() {
    // A new template without a report folder goes to the documents folder, not to the working folder.
    const QString vorschlag = SpeicherVorschlag(VorlagenName(), QString::fromLatin1(kNeuerBerichtName),
                                                FDatei.isEmpty() ? Ordner : QFileInfo(FDatei).absolutePath());
    QString datei = SpeichernDialog(QStringLiteral("Vorlage speichern"), vorschlag, QStringLiteral("Bericht (*.fr3)"));
    if (datei.isEmpty())
        return false;
    // "Liste" becomes "Liste.fr3", while "Liste.FR3" stays as typed.
    if (!datei.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        datei += QLatin1String(".fr3");
    // Speichern writes to FDatei, so the new path has to be set before the call. If saving fails
    // or is declined, the old path returns, and an empty one makes the template new again.
    const QString vorher = FDatei;
    FDatei = datei;
    if (!Speichern()) {
        FDatei = vorher;
        return false;
    }
    setWindowTitle(QStringLiteral("Designer - %1").arg(VorlagenName()));
    return true;
}

void TReportDesignerForm::reject() {
    if (edVorlage->document()->isModified()) {
        const TUserAnswer antwort =
            DesignerFrage(FUi, this, QStringLiteral("Die Änderungen an „%1“ speichern?").arg(VorlagenName()), true);
        // None, an answer without a choice, is treated like Cancel, so edits are not lost by it.
        if (antwort == TUserAnswer::Cancel || antwort == TUserAnswer::None)
            return;
        // A save that fails or is cancelled keeps the dialog open. No falls through and discards
        // the changes.
        if (antwort == TUserAnswer::Yes && !Speichern())
            return;
    }
    QDialog::reject();
}

void TReportDesignerForm::FunktionGewaehlt() {
    QTreeWidgetItem* item = twFunktionen->currentItem();
    // There may be no current item, and a category has no description; both empty the label.
    if (!item || !item->parent()) {
        lbBeschreibung->clear();
        return;
    }
    // The label shows this as rich text, so characters such as "<" in a declaration are escaped.
    // Passing both values in one arg call keeps a "%2" inside the declaration from being replaced.
    lbBeschreibung->setText(QStringLiteral("<b>%1</b><br>%2")
                                .arg(item->data(0, Qt::UserRole).toString().toHtmlEscaped(),
                                     item->data(0, Qt::UserRole + 1).toString().toHtmlEscaped()));
}
