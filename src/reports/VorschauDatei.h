#pragma once
// Prepared report files (".fp3"): a page model written whole (page size, orientation, resolution, every page with
// its texts, lines, rectangles, pictures and check boxes) in a versioned format of this program, behind a leading
// mark. Any other file, a prepared file of another program included, is refused.
#include "base/Exception.h"
#include "reports/PageModel.h"

#include <QtCore/QString>

// A prepared file that cannot be written or read; the message names the file.
class EVorschauDateiFehler : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* kVorschauDateiExtension = "fp3";

void SpeichereVorschauDatei(const TPageModel& model, const QString& fileName);
// The model is replaced only when the whole file was read.
void LadeVorschauDatei(TPageModel& model, const QString& fileName);
