/*
 * Saves a prepared report's page model to a binary preview file and loads it again. The layout is
 * the mark, the version, page size, orientation, resolution and page count, then for each page its
 * item count and its items, each led by a byte for its kind. The writing and reading functions
 * mirror each other field by field; nothing in the file names a field, so a change of order or
 * type on one side needs the same on the other, and a new version number. Loading checks the parts
 * in file order and hands over the model only when the whole file has been read.
 */
#include "reports/VorschauDatei.h"

#include "base/Exception.h"
#include "base/ZielDatei.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <type_traits>

namespace {

// The mark holds a line end and a Ctrl+Z, so that a file mangled as text no longer reads as ours.
constexpr char kVorschauMarke[] = "VERKO-VORSCHAU\r\n\x1a";
constexpr quint32 kVorschauVersion = 1;
// Fixed so that the encoding of Qt types such as QString, QColor and QImage does not follow the Qt
// release the program is built with. Writer and reader must both set it.
constexpr QDataStream::Version kVorschauStream = QDataStream::Qt_6_0;

// These numbers are stored in the file, Text as 1 up to Ankreuz as 5. Reordering them would make
// existing files read as the wrong kinds; 0 is no kind.
enum class TVorschauArt : quint8 { Text = 1, Linie, Rechteck, Bild, Ankreuz };

QByteArray VorschauMarke() {
    // Leaves out the string's closing zero byte: the array has 18 bytes, the mark 17.
    return QByteArray(kVorschauMarke, int(sizeof(kVorschauMarke) - 1));
}

void VorschauSchreibe(QDataStream& out, const TPageFont& font) {
    out << font.Family << font.PointSize << font.Bold << font.Italic << font.Underline;
}

void VorschauLies(QDataStream& in, TPageFont& font) {
    in >> font.Family >> font.PointSize >> font.Bold >> font.Italic >> font.Underline;
}

// Writes the kind byte first, because VorschauLies must know the kind before it can tell which
// fields follow.
void VorschauSchreibe(QDataStream& out, const TPageItem& item) {
    std::visit(
        [&out](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, TPageText>) {
                out << quint8(TVorschauArt::Text) << it.Box << it.Text;
                VorschauSchreibe(out, it.Font);
                out << quint32(it.Alignment.toInt()) << it.WordWrap << it.Color << it.Frame << it.Fill;
            } else if constexpr (std::is_same_v<T, TPageLine>) {
                out << quint8(TVorschauArt::Linie) << it.From << it.To << it.Width << it.Color;
            } else if constexpr (std::is_same_v<T, TPageRect>) {
                out << quint8(TVorschauArt::Rechteck) << it.Rect << it.Frame << it.FrameWidth << it.FrameColor
                    << it.Fill;
            } else if constexpr (std::is_same_v<T, TPagePicture>) {
                // The file keeps its picture format: the decoded image.
                out << quint8(TVorschauArt::Bild) << it.Rect << it.Decode() << it.KeepAspect;
            } else {
                // This branch has no type test: it takes whatever the ones above did not, so a
                // further item type needs its own branch before it.
                out << quint8(TVorschauArt::Ankreuz) << it.Rect << it.Checked << it.Color;
            }
        },
        item);
}

// False for an item kind this version does not know.
bool VorschauLies(QDataStream& in, TPage& page) {
    // Stays 0 when the stream has ended, which matches no case and gives false.
    quint8 art = 0;
    in >> art;
    switch (TVorschauArt(art)) {
    case TVorschauArt::Text: {
        TPageText text;
        quint32 alignment = 0;
        in >> text.Box >> text.Text;
        VorschauLies(in, text.Font);
        in >> alignment >> text.WordWrap >> text.Color >> text.Frame >> text.Fill;
        // Stored as quint32 and turned back through int, the reverse of toInt in the writer.
        text.Alignment = Qt::Alignment::fromInt(int(alignment));
        page.Add(std::move(text));
        return true;
    }
    case TVorschauArt::Linie: {
        TPageLine line;
        in >> line.From >> line.To >> line.Width >> line.Color;
        page.Add(line);
        return true;
    }
    case TVorschauArt::Rechteck: {
        TPageRect rect;
        in >> rect.Rect >> rect.Frame >> rect.FrameWidth >> rect.FrameColor >> rect.Fill;
        page.Add(rect);
        return true;
    }
    case TVorschauArt::Bild: {
        QRectF rect;
        QImage image;
        bool keepAspect = true;
        in >> rect >> image >> keepAspect;
        // An item cut short by the end of the file is still added here, as in the other cases; the
        // caller sees the stream status afterwards and discards the whole model.
        page.Add(TPagePicture::FromImage(rect, image, keepAspect));
        return true;
    }
    case TVorschauArt::Ankreuz: {
        TPageCheckBox box;
        in >> box.Rect >> box.Checked >> box.Color;
        page.Add(box);
        return true;
    }
    }
    return false;
}

QString VorschauAnzeige(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

} // namespace

void SpeichereVorschauDatei(const TPageModel& model, const QString& fileName) {
    // Laid out in memory, then written at once: a prepared report holds personal data, so it goes in place
    // privately and whole, or an earlier file stays as it was.
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // Written to the buffer directly, not through the stream, which would put a length before the
    // bytes; the loader compares the first raw bytes of the file.
    puffer.write(VorschauMarke());
    QDataStream out(&puffer);
    out.setVersion(kVorschauStream);
    out << kVorschauVersion << model.PageSize() << quint8(model.Orientation()) << model.Dpi() << quint32(model.Count());
    for (int i = 0; i < model.Count(); ++i) {
        const TPage& page = model.Page(i);
        out << quint32(page.Items().size());
        for (const TPageItem& item : page.Items())
            VorschauSchreibe(out, item);
    }
    try {
        // One check after all the writing is enough, because a stream keeps its first error
        // status. It stands inside the try so that it too is reported with the file name.
        if (out.status() != QDataStream::Ok)
            throw Exception(puffer.errorString());
        ZielDateiSchreiben(fileName, bytes);
    } catch (const Exception& e) {
        throw EVorschauDateiFehler(QStringLiteral("Die Vorschau-Datei „%1“ kann nicht geschrieben werden: %2")
                                       .arg(VorschauAnzeige(fileName), e.Message()));
    }
}

// Throws EVorschauDateiFehler for a file that cannot be opened, is foreign, has another version or
// is damaged; in each case the caller's model is unchanged.
void LadeVorschauDatei(TPageModel& model, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVorschauDateiFehler(QStringLiteral("Die Vorschau-Datei „%1“ kann nicht gelesen werden: %2")
                                       .arg(VorschauAnzeige(fileName), file.errorString()));
    const auto fremd = [&fileName] {
        return EVorschauDateiFehler(
            QStringLiteral("Die Datei „%1“ ist keine Vorschau-Datei dieses Programms.").arg(VorschauAnzeige(fileName)));
    };
    // A file shorter than the mark yields fewer bytes and so fails the comparison too. The read
    // also moves the file on to the version, where the stream starts.
    if (file.read(VorschauMarke().size()) != VorschauMarke())
        throw fremd();
    QDataStream in(&file);
    in.setVersion(kVorschauStream);
    quint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        throw fremd();
    // Checked before anything else is read, since another version may lay out the rest
    // differently.
    if (version != kVorschauVersion)
        throw EVorschauDateiFehler(
            QStringLiteral("Die Vorschau-Datei „%1“ hat die Version %2, die dieses Programm nicht lesen kann.")
                .arg(VorschauAnzeige(fileName))
                .arg(version));
    QSizeF size;
    quint8 orientation = 0;
    double dpi = 0;
    quint32 pages = 0;
    in >> size >> orientation >> dpi >> pages;
    const auto defekt = [&fileName] {
        return EVorschauDateiFehler(
            QStringLiteral("Die Vorschau-Datei „%1“ ist beschädigt und kann nicht gelesen werden.")
                .arg(VorschauAnzeige(fileName)));
    };
    // The orientation must be 0 (portrait) or 1 (landscape) before it is cast to the enum, and a
    // resolution of 0 or less is refused.
    if (in.status() != QDataStream::Ok || dpi <= 0 || orientation > 1)
        throw defekt();
    TPageModel gelesen(size, QPageLayout::Orientation(orientation), dpi);
    for (quint32 p = 0; p < pages; ++p) {
        TPage& page = gelesen.NewPage();
        quint32 items = 0;
        in >> items;
        // The counts come from the file and may be far too large. The status test ends the loop at
        // the first failed read, so a page that claims 1000 items but holds 3 ends as damaged at
        // the fourth.
        for (quint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i)
            if (!VorschauLies(in, page))
                throw defekt();
        if (in.status() != QDataStream::Ok)
            throw defekt();
    }
    // Bytes left after the last page mean that the counts do not fit the content, so the file
    // counts as damaged.
    if (!in.atEnd())
        throw defekt();
    // The only place that touches the caller's model.
    model = std::move(gelesen);
}
