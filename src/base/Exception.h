#pragma once
// Base of every exception the program raises; carries the (German) message that the user sees.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// The text of any exception as the user and the log see it: our own exceptions' message, else what() of the
// library's exception as UTF-8.
inline QString ExceptionText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

// A text that cannot be converted into a value (dates, numbers, designations).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value outside its range (enumeration setters: "Der Wert %d liegt außerhalb des gültigen Bereichs für ...").
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// Silent abort of an operation the user cancelled; shown to nobody.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
