#include "shell/settingsfile.h"

#include "numbers.h"
#include "profilefile.h"

#include <QDir>
#include <optional>

namespace orvane {
namespace {

const QString kLanguageSection = QStringLiteral("Set Language");
const QString kLanguageKey = QStringLiteral("Language");
const QString kPortSection = QStringLiteral("Port");
const QString kPortKey = QStringLiteral("Com");

// The value as a 16-bit whole number; nothing when empty, not a number or too large.
std::optional<std::int16_t> readWhole16(const QString& section, const QString& key, const QString& filePath)
{
    const auto number = tarnix::asNumber(tarnix::ReadIniValue(section, key, filePath));
    if (!number)
        return std::nullopt;
    return tarnix::asWhole16(*number);
}

} // namespace

QString settingsFilePath(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kSettingsFileName)); }

ShellSettings LoadSettings(const QString& filePath)
{
    ShellSettings settings;
    const auto language = readWhole16(kLanguageSection, kLanguageKey, filePath);
    if (!language)
        return settings;
    const auto port = readWhole16(kPortSection, kPortKey, filePath);
    if (!port)
        return settings; // language stays 0 even though it was read
    settings.intAppLanguage = *language;
    settings.intComPort = *port;
    return settings;
}

tarnix::FileWrite SaveSettings(const QString& filePath, const ShellSettings& settings)
{
    // One replace of the file: it never holds the new language with the old
    // port. Both keys are written even when the file already holds them.
    return tarnix::WriteIniValues({{kLanguageSection, kLanguageKey, QString::number(settings.intAppLanguage)},
                                   {kPortSection, kPortKey, QString::number(settings.intComPort)}},
                                  filePath, tarnix::SameBytes::RewriteFile);
}

} // namespace orvane
