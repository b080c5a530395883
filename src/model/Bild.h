#pragma once
// TBild: the picture of a person, held as the bytes of its own file format (JPEG or BMP), as table `bild` stores
// it. For now a plain value holder so that the picture reader and the compression dialog have their target; the
// person classes make it the persistent object (a TBaseObject whose identifier is its person's, dirty on change).
#include <QtCore/QByteArray>

enum TBildTyp { btUnbekannt, btLeer, btJPG, btBMP };

class TBild {
public:
    const QByteArray& Data() const { return FData; }
    void SetData(const QByteArray& data) { FData = data; }
    TBildTyp BildTyp() const { return FBildTyp; }
    void SetBildTyp(TBildTyp typ) { FBildTyp = typ; }
    bool HasData() const { return !FData.isEmpty(); }

private:
    QByteArray FData;
    TBildTyp FBildTyp = btLeer;
};
