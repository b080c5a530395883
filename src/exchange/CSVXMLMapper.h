#pragma once
// TCSVXMLMapper: the pupils the CSV import built, written into an exchange file that the ordinary exchange-file
// import then reads.
#include "exchange/ImportExportTypes.h"

#include <QtCore/QString>

class TCSVXMLMapper {
public:
    TCSVXMLMapper() = delete;
    // Every pupil of the temporary pupil list, in list order, into a new file. strMessage: the completion text,
    // empty when writing failed (then an exception says why).
    // `programmversion` replaces the running program's version in the file when not empty (the converter writes
    // the main program's).
    static void Write(const QString& AFileName, QString& strMessage, IExportProgress& AProgress,
                      const QString& programmversion = QString());
};
