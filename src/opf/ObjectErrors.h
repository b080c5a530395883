#pragma once
// The errors IsValid reports: one message with an error code per entry, in the order they were found.
#include <QtCore/QString>
#include <vector>

struct TtiObjectError {
    QString ErrorMessage;
    int ErrorCode = 0;
};

class TtiObjectErrors {
public:
    void Add(const QString& message, int errorCode = 0) { FItems.push_back({message, errorCode}); }
    void Add(const TtiObjectError& error) { FItems.push_back(error); }
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const TtiObjectError& Items(int index) const { return FItems.at(size_t(index)); }
    void Clear() { FItems.clear(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TtiObjectError> FItems;
};
