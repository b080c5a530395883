/*
 * Shows the picture files of a folder as draggable thumbnails in a window above the main form. The
 * edits for folder and filter feed the list model through Aktualisieren, which replaces its file
 * list. The view then asks the model for names and thumbnails, and a drag takes the file's URL
 * from it. The constructor fills in the folder but loads nothing, so the list stays empty until
 * the first Aktualisieren.
 */
#include "editing/FotoForm.h"

#include "model/Options.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QImageReader>
#include <QtGui/QPixmap>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// The pictures of one folder; each thumbnail is read when the view first asks for it and kept until the next
// folder. Dragging carries the file.
class TFotoListenModell : public QAbstractListModel {
public:
    static constexpr int kGroesse = 96;

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds the list inside a model reset, so that the view drops its old indexes. The mask is
    // cut at semicolons and trimmed: "*.jpg; *.png" gives two filters. An empty mask gives no
    // filter, and QDir then lists all readable files. The thumbnails are cleared as well, so a
    // file changed on disk is read anew.
    void Laden(const QString& ordner, const QString& maske) {
        beginResetModel();
        FDateien.clear();
        FBilder.clear();
        QStringList filter;
        for (const QString& teil : maske.split(u';', Qt::SkipEmptyParts))
            filter << teil.trimmed();
        const QDir dir(ordner);
        // An empty path would make QDir use the program's current directory, hence the test before
        // exists(). Such a path or a missing folder leaves the list empty.
        if (!ordner.isEmpty() && dir.exists())
            for (const QFileInfo& info :
                 dir.entryInfoList(filter, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
                FDateien << info.absoluteFilePath();
        endResetModel();
    }
    // Gives an empty string for a row outside the list, -1 included; data() relies on this for
    // invalid indexes.
    QString Datei(int zeile) const { return FDateien.value(zeile); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(FDateien.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const QString datei = Datei(index.row());
        if (datei.isEmpty())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return QFileInfo(datei).fileName();
        case Qt::ToolTipRole:
            return datei;
        case Qt::DecorationRole:
            return Vorschau(datei);
        default:
            return QVariant();
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    }
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // The caller takes over the returned object. The files travel as local file URLs, the form
    // that TFotoAblage accepts; the text holds the path of the first file only.
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QModelIndex& index : indexes)
            urls << QUrl::fromLocalFile(Datei(index.row()));
        data->setUrls(urls);
        if (!urls.isEmpty())
            data->setText(urls.first().toLocalFile());
        return data;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    // Called from the const data(), which is why the cache is mutable. A picture that cannot be
    // read is cached as a null pixmap too, so it is not tried again before the next Laden.
    QPixmap Vorschau(const QString& datei) const {
        auto it = FBilder.constFind(datei);
        if (it != FBilder.constEnd())
            return *it;
        QImageReader reader(datei);
        reader.setAutoTransform(true);
        const QSize groesse = reader.size();
        // Scaling while reading spares decoding to full size: 3000 x 2000 becomes 96 x 64. The box
        // is square, so a picture turned by the auto transform still fits. Without a known size
        // the picture is read unscaled.
        if (groesse.isValid())
            reader.setScaledSize(groesse.scaled(kGroesse, kGroesse, Qt::KeepAspectRatio));
        const QPixmap bild = QPixmap::fromImage(reader.read());
        FBilder.insert(datei, bild);
        return bild;
    }

    QStringList FDateien;
    mutable QHash<QString, QPixmap> FBilder;
};

TfoFoto::TfoFoto(QWidget* mainForm) : QWidget(mainForm, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("foFoto");
    setWindowTitle(QStringLiteral("Foto-Zuordnung"));
    setProperty("HelpContext", 111);
    auto* layout = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    edDirectory = new QLineEdit(this);
    edDirectory->setObjectName("edDirectory");
    btnDirectory = new QPushButton(QStringLiteral("..."), this);
    btnDirectory->setObjectName("btnDirectory");
    btnDirectory->setFixedWidth(32);
    btnAktualisieren = new QPushButton(QStringLiteral("Aktualisieren"), this);
    btnAktualisieren->setObjectName("btnAktualisieren");
    auto* filterLabel = new QLabel(QStringLiteral("Dateifilter:"), this);
    // PNG files are offered too: a photo taken from one is stored as JPEG.
    edFilter = new QLineEdit(QStringLiteral("*.jpg;*.jpeg;*.bmp;*.png"), this);
    edFilter->setObjectName("edFilter");
    edFilter->setMaximumWidth(180);
    filterLabel->setBuddy(edFilter);
    kopf->addWidget(edDirectory, 1);
    kopf->addWidget(btnDirectory);
    kopf->addWidget(btnAktualisieren);
    kopf->addWidget(filterLabel);
    kopf->addWidget(edFilter);
    layout->addLayout(kopf);

    FITV = new QListView(this);
    FITV->setObjectName("ITV");
    FModell = new TFotoListenModell(this);
    FITV->setModel(FModell);
    FITV->setViewMode(QListView::IconMode);
    FITV->setIconSize(QSize(TFotoListenModell::kGroesse, TFotoListenModell::kGroesse));
    FITV->setSpacing(20);
    FITV->setResizeMode(QListView::Adjust);
    FITV->setMovement(QListView::Static);
    FITV->setSelectionMode(QAbstractItemView::SingleSelection);
    FITV->setDragEnabled(true);
    FITV->setDragDropMode(QAbstractItemView::DragOnly);
    FITV->setUniformItemSizes(true);
    layout->addWidget(FITV, 1);

    edDirectory->setText(Options().FotoExportDir());
    connect(btnAktualisieren, &QPushButton::clicked, this, &TfoFoto::Aktualisieren);
    connect(btnDirectory, &QPushButton::clicked, this, &TfoFoto::OrdnerWaehlen);
    resize(640, 480);
    // Centres the window on the main form and needs the size set just before. With a form of 1920
    // x 1080 at the origin the centres are (959, 539) and (319, 239), so the window goes to (640,
    // 300).
    if (mainForm)
        move(mainForm->geometry().center() - rect().center());
}

TfoFoto::~TfoFoto() = default;

// Override cursors are stacked in Qt, so the wait cursor must be taken off on the exception path
// as well, or it would stay for the whole program.
void TfoFoto::Aktualisieren() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FModell->Laden(edDirectory->text(), edFilter->text());
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}

void TfoFoto::OrdnerWaehlen() {
    const QString ordner = QFileDialog::getExistingDirectory(this, QString(), edDirectory->text());
    if (ordner.isEmpty())
        return;
    edDirectory->setText(ordner);
    Aktualisieren();
}

QString TfoFoto::AusgewaehlteDatei() const {
    const QModelIndexList auswahl = FITV->selectionModel()->selectedIndexes();
    return auswahl.isEmpty() ? QString() : FModell->Datei(auswahl.first().row());
}

QObject* TfoFoto::FotoBetrachter() const {
    return FITV;
}

// Closing the window hides it, so that way emits Versteckt too.
void TfoFoto::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT Versteckt();
}
