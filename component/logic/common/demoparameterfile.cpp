#include "demoparameterfile.h"

#include "parameterfilename.h"
#include "profilefile.h"

#include <utility>
#include <vector>

namespace tarnix {
namespace {

using Keys = std::vector<std::pair<const char*, const char*>>;

// 1.8° motors, subdivision 8; the increment history offers a first move.
const Keys kTranslationStage{{"Type", "1"}, {"RunUnit", "0"}, {"MotorAngle", "0"}, {"Pitch", "4"},
                             {"ChuanDongVal", "0"}, {"XiFen", "0"}, {"Travel", "100"}, {"RelativePos1", "1"}};
const Keys kRotaryStage{{"Type", "2"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
                        {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "0"}, {"RelativePos1", "10"}};
const Keys kGoniometerStage{{"Type", "3"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
                            {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "25"}, {"Zero", "0"},
                            {"LowTravel", "0"}, {"HighTravel", "0"}, {"RelativePos1", "1"}};

} // namespace

FileWrite writeDemoParameterFile(const QString& folder, int port)
{
    std::vector<ProfileValue> values;
    int axis = 0;
    for (const Keys* keys : {&kTranslationStage, &kRotaryStage, &kGoniometerStage}) {
        const QString section = QStringLiteral("Dimension%1").arg(++axis);
        for (const auto& [key, value] : *keys)
            values.push_back({section, QLatin1String(key), QLatin1String(value)});
    }
    // One replace: the file is written only when missing, so a start stopped
    // halfway must not leave a part of it for good.
    return WriteIniValues(values, parameterFilePath(folder, port));
}

} // namespace tarnix
