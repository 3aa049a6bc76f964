#include "servercontext.h"

#include <QHash>

namespace orvane::remote {

RpcError refusalError(const Refusal& refusal)
{
    static const QHash<QString, ErrorCode> codes{
        {QStringLiteral("not-connected"), ErrorCode::NotConnected},
        {QStringLiteral("reconnecting"), ErrorCode::NotConnected},
        {QStringLiteral("busy"), ErrorCode::Busy},
        {QStringLiteral("not-configured"), ErrorCode::NotConfigured},
        {QStringLiteral("below-zero"), ErrorCode::TravelLimit},
        {QStringLiteral("beyond-travel"), ErrorCode::TravelLimit},
        {QStringLiteral("below-negative-travel"), ErrorCode::TravelLimit},
        {QStringLiteral("beyond-positive-travel"), ErrorCode::TravelLimit},
        {QStringLiteral("soft-limit"), ErrorCode::TravelLimit},
        {QStringLiteral("no-answer"), ErrorCode::NoAnswer},
        {QStringLiteral("not-taken"), ErrorCode::NotCarriedOut},
        {QStringLiteral("device-lost"), ErrorCode::NotCarriedOut},
        {QStringLiteral("project-running"), ErrorCode::ProjectRefused},
        {QStringLiteral("project-check"), ErrorCode::ProjectRefused},
        {QStringLiteral("project-open"), ErrorCode::ProjectRefused},
        {QStringLiteral("project-range"), ErrorCode::ProjectRefused},
        {QStringLiteral("not-a-file"), ErrorCode::ProjectRefused},
        {QStringLiteral("file-too-large"), ErrorCode::ProjectRefused},
        {QStringLiteral("file-not-readable"), ErrorCode::ProjectRefused},
        {QStringLiteral("not-running"), ErrorCode::ProjectNotRunning},
    };
    // Whatever else the window refuses is a value it does not take (a unit
    // of another stage, a fraction of a step, a speed number or reference
    // zero out of range).
    return {codes.value(refusal.reason, ErrorCode::InvalidValue), refusal.text, refusal.reason, refusal.data};
}

} // namespace orvane::remote
