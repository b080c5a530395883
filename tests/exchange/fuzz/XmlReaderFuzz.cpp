// libFuzzer entry for the readers of outside XML: a stored filter (TFilter::LoadFromStream) and an exchange file
// (LoadVerkoBytes and the binding's getters). Whatever the bytes, a reader ends with its message or an exception
// of the program, never with a crash. Build and run for a minute with clang:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVERKO_BUILD_FUZZERS=ON
//   cmake --build build-fuzz --target xml_reader_fuzz
//   build-fuzz/tests/exchange/fuzz/xml_reader_fuzz tests/exchange/fuzz/corpus -max_total_time=60
// The CTest exchange_tests replays the corpus and variants of it without libFuzzer.
#include "base/UserInteraction.h"
#include "base/XMLTools.h"
#include "exchange/VerkoXML.h"
#include "model/Filter.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef VERKO_XSD_DIR
#error "VERKO_XSD_DIR names the folder of filter.xsd and verko.xsd"
#endif

namespace {

// Feeds the same bytes first to the filter reader and then to the exchange reader, and walks the
// tree that the second one returns. This class answers the filter reader's messages and questions
// without a user, while the Read functions call getters and discard the results, so that values
// are converted and not merely parsed. Exceptions from the walk pass up to the entry, which
// accepts those of the program but aborts on an error that explains nothing.
class TSilentUserInteraction : public IUserInteraction {
public:
    int Messages = 0;
    void Inform(const QString&, const QString&) override { ++Messages; }
    void Warn(const QString&, const QString&) override { ++Messages; }
    // An error must carry a text; an empty one aborts, so that it counts as a finding like a
    // crash. The title is not checked.
    void Error(const QString&, const QString& text) override {
        ++Messages;
        if (text.isEmpty()) {
            std::fprintf(stderr, "XmlReaderFuzz: an empty error message\n");
            std::abort();
        }
    }
    int PickItem(const QString&, const QString&, const QStringList&, int) override { return -1; }
    // Returns false and leaves the caller's text as it was.
    bool AskText(const QString&, const QString&, QString&) override { return false; }

protected:
    // Answers Cancel whatever buttons and default the caller offers, so a question can neither
    // block the run nor be agreed to.
    TUserAnswer DoAsk(const QString&, const QString&, TUserButtons, TUserAnswer, TUserMessageKind) override {
        return TUserAnswer::Cancel;
    }
};

void ReadKennzahltext(const IXMLKennzahltext& x) {
    if (x)
        (void)(x->Kennzahl().size() + x->Text().size());
}

// Serves pupils and the adults responsible for them alike. A null handle stands for an absent
// element and is skipped, here and for the nested parts tested below.
void ReadPerson(const IXMLPerson& p) {
    if (!p)
        return;
    (void)(p->Rufname().size() + p->Vorname().size() + p->Nachname().size() + p->Titel().size());
    (void)p->Geburtsdatum();
    (void)p->Geschlecht();
    if (const IXMLAdressen a = p->Adressen())
        for (int i = 0; i < a->Count(); ++i) {
            const IXMLAdresse adresse = a->Get(i);
            (void)adresse->Hauptwohnsitz();
            (void)adresse->Zweitwohnsitz();
            if (const IXMLOrt ort = adresse->Ort())
                (void)(ort->Name().size() + ort->Plz().size());
        }
    // The picture is decoded as well, since its text comes from the same outside file and can be
    // malformed even where the XML around it is sound.
    if (const IXMLBild b = p->Bild())
        (void)DecodeBildText(b->Text());
    if (const IXMLKontakte k = p->Kontakte())
        for (int i = 0; i < k->Count(); ++i) {
            (void)k->Get(i)->Typ();
            (void)k->Get(i)->Hauptkontakt();
        }
}

// Needs a non-null document, as it is dereferenced at once. The first getter that throws ends the
// walk, so a bad value in the first pupil leaves the later pupils of that input unread.
void ReadVerko(const IXMLVerko& verko) {
    (void)(verko->Version().size() + verko->Programmversion().size());
    for (int i = 0; i < verko->Count(); ++i) {
        const IXMLSchueler s = verko->Get(i);
        ReadPerson(s->Person());
        (void)s->Aufnahmedatum();
        (void)s->ErsteinschulJahr();
        (void)s->Empfehlung();
        (void)s->Vorschuleempf();
        ReadKennzahltext(s->Konfession());
        ReadKennzahltext(s->Staatsangehoerigkeit());
        (void)s->ElternwunschneuSchulformname();
        if (const IXMLVerantwortliche v = s->Verantwortliche())
            for (int j = 0; j < v->Count(); ++j) {
                ReadPerson(v->Get(j)->Person());
                (void)v->Get(j)->Art();
            }
        if (const IXMLJahrgangsdatenliste list = s->Jahrgangsdatenliste())
            for (int j = 0; j < list->Count(); ++j) {
                const IXMLJahrgangsdaten jd = list->Get(j);
                (void)jd->Jahrgangsstufe();
                (void)jd->Status();
                (void)jd->Jgdkreisschuelerrat();
                (void)jd->Lehrmittelgezahlterbetrag();
                // Third level of lists, below pupil and year: each course entry is read with its
                // grade only if it has one.
                if (const IXMLBelegungen b = jd->Belegungen())
                    for (int k = 0; k < b->Count(); ++k) {
                        const IXMLBelegung belegung = b->Get(k);
                        (void)belegung->Niveau();
                        (void)belegung->Von();
                        (void)belegung->Belegungsart();
                        if (const IXMLBewertung bewertung = belegung->Bewertung1()) {
                            (void)bewertung->Art();
                            (void)bewertung->Wert();
                        }
                    }
                if (const IXMLJahrgangsdaten_sonderpaedbedarfe sp = jd->Sonderpaedbedarfe())
                    for (int k = 0; k < sp->Count(); ++k)
                        (void)sp->Get(k);
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Created on the first call and kept for the later ones, and only if the host process has no
    // application object yet, because Qt allows just one. argc and argv are static because
    // QCoreApplication keeps referring to them for as long as it lives.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "xml_reader_fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = QStringLiteral(VERKO_XSD_DIR);

    // The message handler, filter and buffer are new for each input, so these objects carry
    // nothing from one input to the next and a finding can be repeated from its bytes alone.
    TSilentUserInteraction ui;
    TFilter filter;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Each reader has its own try block, so a refusal by the filter reader does not keep the
    // exchange reader from seeing the input.
    try {
        filter.LoadFromStream(buffer, ui, folder + QStringLiteral("/filter.xsd"));
    } catch (const Exception&) {
        // The document holds no filter: the caller's message.
    }

    try {
        // The walk runs inside the try together with the load, because getters can throw on values
        // even after the document has loaded.
        ReadVerko(LoadVerkoBytes(bytes, QString(), folder + QStringLiteral("/verko.xsd")));
    } catch (const EValidateXMLError& e) {
        // Handlers are tried in order, so this one has to stand before the general one to check
        // that a validation error brings both a nonzero code and a reason.
        if (e.ErrorCode() == 0 || e.Reason().isEmpty()) {
            std::fprintf(stderr, "XmlReaderFuzz: an error without code or reason\n");
            std::abort();
        }
    } catch (const Exception&) {
        // Not ours, or a value that does not convert: refused with a message.
    }
    // Refused inputs return 0 too, which lets libFuzzer keep them in its corpus if they reach new
    // code.
    return 0;
}
