#pragma once
// The two halves of the comparison with the state school register that the school frame and the main window share:
// starting the download of the register's data, and reading its answer into the program's register reader
// (JSONSchule). Each caller owns its download and compares into the school it chooses.
#include <QtCore/QByteArray>
#include <QtCore/QString>

class TOptions;
class TWebDownload;

// The reader asks for the options' school number padded to five digits; the download gets its address (none
// without a configured register, which fails the download).
void SchuldatenUebernehmen(TWebDownload& cIED, const TOptions& options);
// The answer as the reader's text: the bytes as they came, one character each (a UTF-8 byte-order mark dropped, a
// UTF-16 answer as UTF-8), as lines joined with CR LF after every line.
QString SchuldatenText(const QByteArray& stream);
// For result 0 the answer goes into the reader's document and LoadJson runs; true when the register then reports
// success. Any other result changes nothing and gives false.
bool SchuldatenLaden(const QByteArray& stream, int result);
