#pragma once
// TVerkoXMLMapper: whole sets of pupils between the database and one exchange file. Write puts the pupils named
// by their identifiers into a new file; Read validates a file, checks its version and imports every pupil in it,
// each saved on its own, asking what to do with pupils and year records that are stored already. No widgets:
// messages go to the user interaction, the conflict questions to the decider, the progress to the sink.
#include "exchange/ImportExportTypes.h"
#include "exchange/VerkoXML.h"
#include "opf/Oid.h"

#include <QtCore/QByteArray>
#include <memory>
#include <vector>

class IUserInteraction;
class TSchueler;
class TSchuelerListe;

// What one write or import talks to.
struct TVerkoXMLUmgebung {
    IUserInteraction& UI;
    IImportEntscheidung& Entscheidung;
    IExportProgress& Progress;
};

class TVerkoXMLMapper {
public:
    TVerkoXMLMapper() = delete;

    // strMessage: the completion text (with the photos that could not be read and were left out), or empty when
    // writing failed and the error was shown. A pupil that breaks the schema stops the write (with output
    // validation) with the message of DoValidate, before the file is written. The file replaces an existing one
    // only when it is complete.
    static void Write(const std::vector<TOID>& ASchuelerIDs, const QString& AFileName, QString& strMessage,
                      bool bValidateOutput, TImportExportArt cImportExport, TVerkoXMLUmgebung& AUmgebung);
    // The list is emptied when pupils were imported, so that its owner reads it again. ASchuelerListe may be null.
    static void Read(TSchuelerListe* ASchuelerListe, const QString& AFileName, TVerkoXMLUmgebung& AUmgebung);
    // True for an accepted file version; otherwise the error is shown and the result is false.
    static bool CheckVersion(const QString& Version, const QString& programmversion, IUserInteraction& AUI);
    // Whether this pupil, as it is in memory, makes a valid exchange file. bDoRaise: an exception with the message
    // instead of false.
    static bool DoValidate(TSchueler& cSchueler, QString& strMessage, bool bDoRaise);
    // One `schueler` per identifier, in the given order, each pupil read from the database.
    static void ObjToXML2(const IXMLVerko& xmlSchuelerList, const std::vector<TOID>& ASchuelerIDs,
                          TImportExportArt cImportExport, bool bDoValidateSeparate, IExportProgress& AProgress);
    static void ObjToXML(const IXMLVerko& xmlSchuelerList, const std::vector<TOID>& ASchuelerIDs, bool bShowProgress,
                         bool bDoValidateSeparate, IExportProgress& AProgress);
    // The import loop over the `schueler` elements of a loaded document. The stored pupils' keys are read once for
    // the file and kept up to date with every pupil it saves.
    static void XMLToObj(TSchuelerListe* ASchuelerListe, const IXMLVerko& xmlSchuelerList,
                         TVerkoXMLUmgebung& AUmgebung);
    // The stored pupil with the element's ident number (the first in key order), read completely; null without.
    static std::unique_ptr<TSchueler> SucheSchueler(const IXMLSchueler& AXMLSchueler);
    // Parses a serialised exchange document again and validates it against "verko.xsd" among the program's data
    // (the bytes carry no base for the schema location): EValidateXMLError.
    static void ValidateOutput(const QByteArray& AStream);

    // A new document with the five root attributes of every written file.
    static IXMLVerko NeuesDokument();
};
