#pragma once
// The picture store of a prepared report: picture bytes kept out of memory, appended to a private temporary file
// (mode 0600 in a private folder, TPrivaterOrdner, so that the next start wipes what a killed run left; made at the
// first picture, removed when the store is freed) and read back for the painting of a page. The engine stores every large picture of its rows there, the pages keep their place in it and share the
// store: two thousand photos of certificates take the disk instead of the memory.
#include "base/Exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>

class TPrivaterOrdner;

// The file cannot take the bytes (a full disk, no temporary folder); the message says why, in German.
class EBildAblageFehler : public Exception {
public:
    using Exception::Exception;
};

class TBildAblage {
public:
    struct TStelle {
        qint64 Anfang = 0;
        qint64 Laenge = 0;
    };

    TBildAblage();
    ~TBildAblage();
    TBildAblage(const TBildAblage&) = delete;
    TBildAblage& operator=(const TBildAblage&) = delete;

    // Appends the bytes and returns their place; EBildAblageFehler when they cannot be written, and then nothing of
    // them stays in the file.
    TStelle Ablegen(const QByteArray& bytes);
    // The bytes at a place given by Ablegen; empty when they cannot be read back.
    QByteArray Lesen(TStelle stelle) const;
    // The file's path; empty before the first picture.
    QString DateiName() const;

private:
    std::unique_ptr<TPrivaterOrdner> FOrdner;
    QString FDatei;
    int FHandle = -1;
    qint64 FEnde = 0;
};
