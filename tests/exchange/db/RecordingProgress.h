#pragma once
// A progress sink that records every call as a line, for comparing the mapper's and the import's progress steps.
#include "exchange/ImportExportTypes.h"

#include <QtCore/QStringList>

namespace verko::test {

class RecordingProgress : public IExportProgress {
public:
    void Open(bool exporting) override { Calls << (exporting ? "Open export" : "Open import"); }
    void SetImportExportArt(TImportExportArt art) override { Calls << QStringLiteral("Art %1").arg(int(art)); }
    void Show() override { Calls << "Show"; }
    void SetMax(int value) override { Calls << QStringLiteral("Max %1").arg(value); }
    void Progress(int value, const QString& msg) override { Calls << QStringLiteral("%1 %2").arg(value).arg(msg); }
    void Progress2(int value, const QString& msg, const QString& msg2) override {
        Calls << QStringLiteral("%1 %2 [%3]").arg(value).arg(msg, msg2);
    }
    void HideCursor(bool hide) override { Calls << (hide ? "Cursor off" : "Cursor on"); }
    void Close() override { Calls << "Close"; }
    QStringList Calls;
};

} // namespace verko::test
