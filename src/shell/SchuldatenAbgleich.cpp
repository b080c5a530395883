/*
 * Starts the download of the school data and turns its answer into input for the reader; both
 * halves work through JSONSchule().
 */
#include "shell/SchuldatenAbgleich.h"

#include "base/CodePage.h"
#include "base/StringList.h"
#include "exchange/JSONSchule.h"
#include "model/Options.h"
#include "network/WebDownload.h"

#include <QtCore/QStringDecoder>

void SchuldatenUebernehmen(TWebDownload& cIED, const TOptions& options) {
    JSONSchule().SetSchulnummer(options.GetSchulnummerForPfad());
    cIED.Go(JSONSchule().GetURL(options));
}

QString SchuldatenText(const QByteArray& stream) {
    QByteArray bytes = stream;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark and drops it, so neither order needs a
        // case of its own.
        QStringDecoder utf16(QStringDecoder::Utf16);
        bytes = QString(utf16.decode(bytes)).toUtf8();
    }
    TStringList zeilen;
    // An ü sent as the UTF-8 bytes C3 BC becomes the two characters Ã and ¼ here.
    zeilen.SetText(FromCp1252(bytes));
    return zeilen.Text();
}

bool SchuldatenLaden(const QByteArray& stream, int result) {
    if (result != 0)
        return false;
    JSONSchule().JSONDocument().SetJsonText(SchuldatenText(stream));
    JSONSchule().LoadJson();
    return JSONSchule().Success();
}
