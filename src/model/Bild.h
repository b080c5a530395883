#pragma once
// TBild: the picture of a person, held as the bytes of its own file format (JPEG or BMP), as table `bild` stores
// it; it is decoded only for display (Image). A picture has no identifier of its own: it answers with its
// person's (GetOID), so its row in `bild` has the person's `Id`, and marking it dirty never draws an identifier.
#include "model/BaseObject.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QImage;

enum TBildTyp { btUnbekannt, btLeer, btJPG, btBMP };

class TBild : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray Data READ Data WRITE SetData)

public:
    // No data, btLeer.
    Q_INVOKABLE TBild();
    ~TBild() override;

    const QByteArray& Data() const { return FData; }
    // Stores the bytes and marks the picture dirty; the kind is set apart (SetBildTyp), as the reader does.
    void SetData(const QByteArray& data);
    TBildTyp BildTyp() const { return fBildTyp; }
    // The kind that goes with the bytes; does not mark dirty.
    void SetBildTyp(TBildTyp typ) { fBildTyp = typ; }
    bool HasData() const { return !FData.isEmpty(); }
    // Bytes and kind at once (a picture loaded from a file or a camera); marks dirty.
    void SetBild(const QByteArray& data, TBildTyp typ);
    // No data, btLeer; marks dirty.
    void Clear();

    // The identifier of the owner (the person) when it has one, else the picture's own (null for a picture
    // without owner).
    const TOID& GetOID() const;
    // The decoded picture for display; a null image without data or when the bytes cannot be decoded.
    QImage Image() const;
    // Why the stored picture could not be taken when it was read under TDefekteBilderUebergehen (the decoder's
    // message); empty otherwise. Such a picture is read as empty and stays stored as it was.
    const QString& LeseFehler() const { return FLeseFehler; }
    void SetLeseFehler(const QString& text) { FLeseFehler = text; }

    // Takes the owner's identifier first; a picture without identifier becomes posCreate without drawing one.
    void SetDirty(bool value) override;

    // What the picture holds and whether it counts as changed, taken before a change that can fail half-way (a
    // load from a file empties the picture first): Zuruecklegen puts bytes, kind and state back as they were.
    struct TStand {
        QByteArray Data;
        TBildTyp Typ = btLeer;
        TPerObjectState Zustand = posEmpty;
    };
    TStand Stand() const { return {FData, fBildTyp, ObjectState()}; }
    void Zuruecklegen(const TStand& stand);

    std::unique_ptr<TBild> Clone() const { return CloneAs<TBild>(); }

protected:
    // Empties the target; a source with data gives its bytes and kind when it is a JPEG or a bitmap and raises
    // "Unbekanntes Bildformat" otherwise. A source without data leaves the target's kind as it was.
    void AssignClassProps(const TtiObject& source) override;

private:
    void TakeOwnerOID();

    QByteArray FData;
    TBildTyp fBildTyp = btLeer;
    QString FLeseFehler;
};
