#include "projectreport.h"

namespace orvane::remote {

QJsonObject projectStatusObject(const ProjectStatus& s)
{
    return {{QStringLiteral("name"), s.name},
            {QStringLiteral("running"), s.running},
            {QStringLiteral("paused"), s.paused},
            {QStringLiteral("cycle"), s.cycle},
            {QStringLiteral("step"), s.step},
            {QStringLiteral("repetition"), s.repetition},
            {QStringLiteral("percent"), QJsonObject{{QStringLiteral("repetitions"), s.percent[0]},
                                                    {QStringLiteral("steps"), s.percent[1]},
                                                    {QStringLiteral("cycles"), s.percent[2]}}},
            {QStringLiteral("run_time"), s.runTime}};
}

} // namespace orvane::remote
