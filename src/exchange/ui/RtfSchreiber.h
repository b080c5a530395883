#pragma once
// The rich text of a document as RTF (Qt writes none): paragraphs with their text colours and bold runs, in the
// Windows-1252 code page with \u escapes for the characters it lacks. Enough for a log that another program opens.
#include <QtCore/QByteArray>

class QTextDocument;

QByteArray RtfAusDokument(const QTextDocument& dokument);
