#pragma once
// What the protocol tells about the window's project.

#include "remoteproject.h"

#include <QJsonObject>

namespace orvane::remote {

QJsonObject projectStatusObject(const ProjectStatus& status);

// The panel's running time ("00:01:5.25", seconds as short as they go) as
// the protocol gives it: H:MM:SS.mmm ("0:01:05.250"); empty stays empty.
QString runTimeText(const QString& panelText);

} // namespace orvane::remote
