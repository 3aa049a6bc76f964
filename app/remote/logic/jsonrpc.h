#pragma once
// JSON-RPC 2.0 on lines: one JSON object per line, UTF-8, ended by LF.
// Reading a request line and writing answers and notifications.

#include "errorcodes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <variant>

namespace orvane::remote {

// A refusal as it goes on the wire: `message` in the language in force,
// `reason` machine-readable (data.reason), `data` any further members of
// data.
struct RpcError {
    ErrorCode code = ErrorCode::InternalError;
    QString message;
    QString reason;
    QJsonObject data;
};

struct Request {
    QJsonValue id;              // a number or a text; null for a notification
    bool notification = false;  // no id: nothing is answered
    QString method;
    QJsonObject params;
};

// A line that is no request: the error to answer, with the request's id
// when one could be read (null otherwise).
struct BadRequest {
    QJsonValue id;
    RpcError error;
};

std::variant<Request, BadRequest> parseRequest(const QByteArray& line, bool english);

QByteArray resultLine(const QJsonValue& id, const QJsonValue& result);
QByteArray errorLine(const QJsonValue& id, const RpcError& error);
QByteArray notificationLine(const QString& method, const QJsonObject& params);

} // namespace orvane::remote
