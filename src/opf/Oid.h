#pragma once
// TOID: the integer object identifier, unique across all tables, with a null state for objects that have none
// yet. Identifiers are stored and bound as 32-bit integers in the database; 64-bit storage here only avoids
// conversions in the model.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <compare>

class TtiQuery;

class TOID {
public:
    constexpr TOID() = default; // null
    constexpr explicit TOID(qint64 value) : FValue(value), FNull(false) {}

    bool IsNull() const { return FNull; }
    void SetNull() {
        FValue = 0;
        FNull = true;
    }
    qint64 AsInteger() const { return FValue; } // 0 when null
    void SetAsInteger(qint64 value) {
        FValue = value;
        FNull = false;
    }
    // Decimal text; the null identifier gives "".
    QString AsString() const;
    bool Equals(const TOID& other) const { return *this == other; }
    void Assign(const TOID& other) { *this = other; }

    // Binds the parameter (by default "Id") as 32-bit integer, a null identifier as NULL.
    void AssignToTIQuery(TtiQuery& query, const QString& paramName = QStringLiteral("Id")) const;
    // Reads the field (by default "Id"); NULL gives the null identifier.
    void AssignFromTIQuery(const TtiQuery& query, const QString& fieldName = QStringLiteral("Id"));

    // Null equals null and sorts before every value.
    friend bool operator==(const TOID& a, const TOID& b) { return a.FNull == b.FNull && a.FValue == b.FValue; }
    friend std::strong_ordering operator<=>(const TOID& a, const TOID& b) {
        if (a.FNull != b.FNull)
            return a.FNull ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.FValue <=> b.FValue;
    }

private:
    qint64 FValue = 0;
    bool FNull = true;
};
