/*
 * Holds a picture's bytes and kind and ties its identity to its owner. SetData, SetBild and Clear
 * end in SetDirty, which takes over the owner's identifier before it chooses the state.
 */
#include "model/Bild.h"

#include "base/Exception.h"

#include <QtGui/QImage>

TBild::TBild() = default;

TBild::~TBild() = default;

void TBild::SetData(const QByteArray& data) {
    FData = data;
    SetDirty(true);
}

void TBild::SetBild(const QByteArray& data, TBildTyp typ) {
    FData = data;
    fBildTyp = typ;
    SetDirty(true);
}

void TBild::Clear() {
    SetBild(QByteArray(), btLeer);
}

const TOID& TBild::GetOID() const {
    if (Owner() && !Owner()->OID().IsNull())
        return Owner()->OID();
    return OID();
}

QImage TBild::Image() const {
    QImage image;
    if (FData.isEmpty())
        return image;
    // For a kind other than JPEG or BMP no format is named, and Qt works it out from the bytes.
    const char* format = fBildTyp == btJPG ? "JPG" : fBildTyp == btBMP ? "BMP" : nullptr;
    if (!image.loadFromData(FData, format))
        return QImage();
    return image;
}

void TBild::TakeOwnerOID() {
    if (Owner() && !Owner()->OID().IsNull())
        OID() = Owner()->OID();
}

void TBild::SetDirty(bool value) {
    // During an assignment neither identifier nor state changes here.
    if (InAssignment())
        return;
    TakeOwnerOID();
    if (value && ObjectState() == posEmpty && OID().IsNull()) {
        SetObjectState(posCreate);
        return;
    }
    TBaseObject::SetDirty(value);
}

void TBild::Zuruecklegen(const TStand& stand) {
    FData = stand.Data;
    fBildTyp = stand.Typ;
    // Set directly, because SetDirty could turn a restored posEmpty into posCreate.
    SetObjectState(stand.Zustand);
}

void TBild::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    FData.clear();
    auto* other = qobject_cast<const TBild*>(&source);
    if (!other || other->FData.isEmpty())
        return;
    // The target's bytes are already cleared at this point, so after this exception it holds no
    // data.
    if (other->fBildTyp != btJPG && other->fBildTyp != btBMP)
        throw Exception(QStringLiteral("Unbekanntes Bildformat"));
    FData = other->FData;
    fBildTyp = other->fBildTyp;
}
