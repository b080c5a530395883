#include "shell/SchuldatenAbgleich.h"

#include "base/CodePage.h"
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
        QStringDecoder utf16(QStringDecoder::Utf16);
        bytes = QString(utf16.decode(bytes)).toUtf8();
    }
    QString text = FromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList zeilen = text.split(u'\n');
    if (text.endsWith(u'\n'))
        zeilen.removeLast();
    QString ergebnis;
    for (const QString& zeile : zeilen)
        ergebnis += zeile + QStringLiteral("\r\n");
    return ergebnis;
}

bool SchuldatenLaden(const QByteArray& stream, int result) {
    if (result != 0)
        return false;
    JSONSchule().JSONDocument().SetJsonText(SchuldatenText(stream));
    JSONSchule().LoadJson();
    return JSONSchule().Success();
}
