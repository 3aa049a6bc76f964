/*
 * Gives fixed key sets for three typical stages and writes them one key at a time with
 * WriteIniValue. Port 2, axis 0 goes to section "Dimension1" of "BrellParameter2.ini". ASSERT_TRUE
 * fails the test and returns at the first failed write, so later keys are then left unwritten.
 */
#include "parameterfiles.h"

#include "profilefile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tarnix::testing {

AxisKeys translationStageInMillimetres()
{
    return {{"Type", "1"}, {"RunUnit", "0"}, {"MotorAngle", "0"}, {"Pitch", "4"},
            {"ChuanDongVal", "0"}, {"XiFen", "0"}, {"Travel", "100"}};
}

AxisKeys goniometerInDegrees(int zeroStep)
{
    return {{"Type", "3"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"}, {"ChuanDongVal", "180"},
            {"XiFen", "0"}, {"Travel", "25"}, {"Zero", QString::number(zeroStep)}, {"LowTravel", "10"},
            {"HighTravel", "15"}};
}

AxisKeys labJackInSteps()
{
    return {{"Type", "4"}, {"RunUnit", "2"}, {"MotorAngle", "0"}, {"Pitch", "1"},
            {"ChuanDongVal", "6"}, {"XiFen", "0"}, {"Travel", "50"}};
}

void writeAxisParameters(const QString& folder, int port, int axis, const AxisKeys& keys)
{
    const QString file = QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(port));
    const QString section = QStringLiteral("Dimension%1").arg(axis + 1);
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(WriteIniValue(section, key, value, file)) << file.toStdString();
}

} // namespace tarnix::testing
