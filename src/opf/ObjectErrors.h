#pragma once
// The errors IsValid reports: one message with an error code per entry, in the order they were found; a check that
// is about one property names it, so that an editor can take the user to that field.
#include <QtCore/QString>
#include <vector>

struct TtiObjectError {
    QString ErrorMessage;
    int ErrorCode = 0;
    QString ErrorProperty;
};

class TtiObjectErrors {
public:
    void Add(const QString& message, int errorCode = 0) { FItems.push_back({message, errorCode, QString()}); }
    void Add(const TtiObjectError& error) { FItems.push_back(error); }
    void AddError(const QString& propertyName, const QString& message) { FItems.push_back({message, 0, propertyName}); }
    bool HasMessage(const QString& message) const {
        for (const TtiObjectError& error : FItems)
            if (error.ErrorMessage == message)
                return true;
        return false;
    }
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const TtiObjectError& Items(int index) const { return FItems.at(size_t(index)); }
    void Clear() { FItems.clear(); }
    // The messages as the user reads them, one per line, in the order they were found.
    QString Text(const QString& separator = QStringLiteral("\r\n")) const {
        QString text;
        for (const TtiObjectError& error : FItems) {
            if (&error != &FItems.front())
                text += separator;
            text += error.ErrorMessage;
        }
        return text;
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TtiObjectError> FItems;
};
