#include "model/Ident.h"

#include "model/IdentFactory.h"
#include "opf/OPFManager.h"

namespace {

const QString cIdentTaskRead = QStringLiteral("IdentTask_Read");
const QString cIdentTaskWrite = QStringLiteral("IdentTask_Write");

bool AlsZahl(const QString& text, int& zahl) {
    bool ok = false;
    zahl = text.toInt(&ok);
    return ok && !text.isEmpty();
}

} // namespace

TIdent::TIdent() = default;

TIdent::~TIdent() = default;

void TIdent::SetSequenz(int value) {
    FSequenz = value;
    SetDirty(true);
}

void TIdent::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cIdentTaskRead, *this);
}

void TIdent::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cIdentTaskWrite, *this);
}

void TIdent::UpdateSequenceByIdentnummer(const QString& AIdentNummer) {
    // The prefix the numbers are issued with: a school number of fewer than five digits is stored unpadded in the
    // options, but its numbers carry it padded.
    const QString praefix = TIdentFactory::SchulPraefix();
    if (!AIdentNummer.startsWith(praefix))
        return;
    int jahr = 0;
    int sequenz = 0;
    if (!AlsZahl(AIdentNummer.mid(praefix.size(), 2), jahr))
        return;
    if (AIdentNummer.size() < 5 || !AlsZahl(AIdentNummer.right(5), sequenz))
        return;

    // One guarded statement (the row made, or its sequence raised, never lowered): a number another workstation
    // issues between a read and a write here could otherwise be issued twice.
    TIdent neu;
    neu.SetSequenz(sequenz);
    neu.SetJahr(jahr);
    neu.Save();
}
