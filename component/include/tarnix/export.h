/*
 * TARNIX_EXPORT exports the library's symbols while it builds and imports them in hosts.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(TARNIX_BUILDING_LIBRARY)
#define TARNIX_EXPORT Q_DECL_EXPORT
#else
#define TARNIX_EXPORT Q_DECL_IMPORT
#endif
