#pragma once
// Reading a request's parameters. Each reader returns the value, or nothing
// after recording the first error (a missing member, a wrong kind, a number
// that is not finite or out of range); the handler then answers it.

#include "jsonrpc.h"
#include "remotedevice.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace orvane::remote {

// The axis letters of requests, index 0 to 5.
QString axisLetter(int index);
std::optional<int> axisFromLetter(const QString& letter);
// "mm", "deg", "step"; empty for no unit.
QString unitName(int unitCode);
std::optional<Unit> unitFromName(const QString& name);

class Params {
public:
    Params(const QJsonObject& params, bool english) : m_params(params), m_english(english) { }

    bool has(const char* key) const { return m_params.contains(QLatin1String(key)); }
    // An axis by its index 0 to 5 or its letter.
    std::optional<int> axis(const char* key = "axis");
    // A finite number within [low, high]; `fallback` when the member is absent.
    std::optional<double> number(const char* key, double low, double high,
                                 std::optional<double> fallback = std::nullopt);
    // A whole number within [low, high].
    std::optional<qint64> whole(const char* key, qint64 low, qint64 high, std::optional<qint64> fallback = std::nullopt);
    std::optional<QString> text(const char* key, qsizetype maxLength, std::optional<QString> fallback = std::nullopt);
    std::optional<Unit> unit(const char* key, std::optional<Unit> fallback);
    // A list of texts, each one of `allowed`.
    std::optional<QStringList> choices(const char* key, const QStringList& allowed);

    bool failed() const { return m_error.has_value(); }
    const RpcError& error() const { return *m_error; }
    // Records a refusal of a value that reads well but cannot be used.
    void outOfRange(const char* key);
    // Records a member that is missing, of the wrong kind or not allowed here.
    void wrongKind(const char* key);

private:

    QJsonObject m_params;
    bool m_english;
    std::optional<RpcError> m_error;
};

} // namespace orvane::remote
