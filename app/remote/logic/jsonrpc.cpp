/*
 * Reads and writes JSON-RPC 2.0 lines: parseRequest turns one line into a Request or a BadRequest
 * carrying the error to answer, and the three writers build compact objects ending in LF through
 * one helper. Error texts come in English or the other language by the caller's flag.
 */
#include "jsonrpc.h"

#include "remotetexts.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace orvane::remote {
namespace {

QByteArray line(const QJsonObject& object)
{
    // Compact JSON holds no raw newline, since strings escape theirs, so the appended LF is the
    // line's only end.
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    bytes.append('\n');
    return bytes;
}

BadRequest invalid(const QJsonValue& id, bool english)
{
    return {id, {ErrorCode::InvalidRequest, texts::kInvalidRequest.in(english), QStringLiteral("invalid-request"), {}}};
}

} // namespace

std::variant<Request, BadRequest> parseRequest(const QByteArray& text, bool english)
{
    QJsonParseError failure{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &failure);
    // Text that is no JSON, or JSON that is no object, is answered with a null id, as no id could
    // be read.
    if (failure.error != QJsonParseError::NoError)
        return BadRequest{QJsonValue::Null,
                          {ErrorCode::ParseError, texts::kParseError.in(english), QStringLiteral("parse-error"), {}}};
    if (!document.isObject())
        return invalid(QJsonValue::Null, english);
    const QJsonObject object = document.object();
    Request request;
    const QJsonValue id = object.value(QLatin1String("id"));
    // A missing id makes a notification; an id that is not a string, number or null is invalid and
    // answered with null.
    if (id.isUndefined()) {
        request.notification = true;
        request.id = QJsonValue::Null;
    } else if (id.isString() || id.isDouble() || id.isNull()) {
        request.id = id;
    } else {
        return invalid(QJsonValue::Null, english);
    }
    const QJsonValue method = object.value(QLatin1String("method"));
    const QJsonValue params = object.value(QLatin1String("params"));
    // From here the id that was read goes into the error; params may be absent or an object, never
    // an array.
    if (object.value(QLatin1String("jsonrpc")) != QJsonValue(QStringLiteral("2.0")) || !method.isString()
        || !(params.isUndefined() || params.isObject()))
        return invalid(request.id, english);
    request.method = method.toString();
    request.params = params.toObject();
    return request;
}

QByteArray resultLine(const QJsonValue& id, const QJsonValue& result)
{
    return line({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id},
                 {QStringLiteral("result"), result}});
}

QByteArray errorLine(const QJsonValue& id, const RpcError& error)
{
    QJsonObject data = error.data;
    // This reason replaces any reason member already in data.
    data.insert(QStringLiteral("reason"), error.reason);
    const QJsonObject body{{QStringLiteral("code"), int(error.code)},
                           {QStringLiteral("message"), error.message},
                           {QStringLiteral("data"), data}};
    return line({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id},
                 {QStringLiteral("error"), body}});
}

QByteArray notificationLine(const QString& method, const QJsonObject& params)
{
    return line({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method},
                 {QStringLiteral("params"), params}});
}

} // namespace orvane::remote
