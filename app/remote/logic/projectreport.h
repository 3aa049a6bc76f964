#pragma once
// What the protocol tells about the window's project.

#include "remoteproject.h"

#include <QJsonObject>

namespace orvane::remote {

QJsonObject projectStatusObject(const ProjectStatus& status);

} // namespace orvane::remote
