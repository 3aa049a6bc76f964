// The published properties and the record setters of BrellRun. Property
// reads return the axis record's fields as they are; a bad index shows the
// index message and reads 0.

#include "brellrun_p.h"

#include "axes/parameterfile.h"
#include "componenttesting.h"
#include "link/serialportmap.h"

namespace tarnix {
namespace {
constexpr std::int16_t kHighestIndex = kAxes - 1;
constexpr auto kEdition = "2.5.12";
} // namespace

MessageAnswer BrellRun::Private::show(MessageId id, const QString& argument) const
{
    return presenter->present(componentMessage(id, english(), argument), q);
}

bool BrellRun::Private::checkIndex(std::int16_t index) const
{
    // Compared as an unsigned 16-bit number, so negative indexes fail too.
    if (static_cast<std::uint16_t>(index) <= kHighestIndex)
        return true;
    show(MessageId::IndexRange, QString::number(kHighestIndex));
    return false;
}

QString BrellRun::Private::parameterFile() const
{
    return parameterFilePath(componentFolder(), intCurrentPort);
}

bool BrellRun::blnConnectStatus() const { return d->blnConnectStatus; }
bool BrellRun::blnParameterFlag() const { return d->blnParameterFlag; }
bool BrellRun::blnBusyStatus() const { return d->blnBusyStatus; }
std::int16_t BrellRun::intCurrentPort() const { return d->intCurrentPort; }
std::int16_t BrellRun::intSpeed() const { return d->intSpeed; }
QString BrellRun::strEdition() const { return QString::fromLatin1(kEdition); }

namespace {
// An indexed property: the field of the axis record, 0 after a bad index.
template <typename T>
T axisField(const BrellRun::Private& d, std::int16_t index, T AxisRecord::*field)
{
    return d.checkIndex(index) ? d.axes[std::size_t(index)].*field : T{};
}
} // namespace

double BrellRun::dblTravel(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::dblTravel); }
double BrellRun::dblMinDisplace(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::dblMinDisplace); }
std::int16_t BrellRun::intObjectType(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::intObjectType); }
std::int16_t BrellRun::intRunUnit(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::intRunUnit); }
std::int32_t BrellRun::lngLowTravel(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::lngLowTravel); }
std::int32_t BrellRun::lngHighTravel(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::lngHighTravel); }
std::int32_t BrellRun::lngZeroPos(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::lngZeroPos); }
std::int32_t BrellRun::lngStep(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::lngStep); }
double BrellRun::dblPos(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::dblPos); }
bool BrellRun::blnZeroFlag(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::blnZeroFlag); }
double BrellRun::dblSpeed(std::int16_t Index) const { return axisField(*d, Index, &AxisRecord::dblSpeed); }

// The setters change the record in memory only: no file write, no page
// update, nothing recomputed; the next connection reloads the record.

void BrellRun::SetMinDisplace(std::int16_t Index, double dblMinDisplace)
{
    if (d->checkIndex(Index))
        d->axes[std::size_t(Index)].dblMinDisplace = dblMinDisplace;
}

void BrellRun::SetObjectType(std::int16_t Index, std::int16_t ObjectType)
{
    if (!d->checkIndex(Index))
        return;
    if (static_cast<std::uint16_t>(ObjectType) > LabJack) {
        d->show(MessageId::ObjectTypeRange);
        return;
    }
    d->axes[std::size_t(Index)].intObjectType = ObjectType;
}

void BrellRun::SetTravel(std::int16_t Index, std::int32_t Travel)
{
    if (!d->checkIndex(Index))
        return;
    AxisRecord& axis = d->axes[std::size_t(Index)];
    switch (axis.intObjectType) {
    case TranslationStage:
    case LabJack:
        axis.dblTravel = Travel;
        break;
    case GoniometerStage:
        if (axis.lngZeroPos == 0)
            axis.dblTravel = Travel;
        else
            d->show(MessageId::TravelNeedsLowHigh);
        break;
    case RotaryStage:
        d->show(MessageId::TravelRotary);
        break;
    default:
        // No stage: there is no travel to set, and no message fits.
        break;
    }
}

namespace {
// SetLowTravel and SetHighTravel: only a goniometer stage with a reference
// zero has negative and positive travel ranges.
void setGoniometerRange(BrellRun::Private& d, std::int16_t index, std::int32_t value,
                        std::int32_t AxisRecord::*field)
{
    if (!d.checkIndex(index))
        return;
    AxisRecord& axis = d.axes[std::size_t(index)];
    if (axis.intObjectType != GoniometerStage)
        d.show(MessageId::GoniometerOnlyFunction);
    else if (axis.lngZeroPos == 0)
        d.show(MessageId::ZeroPositionFirst);
    else
        axis.*field = value;
}
} // namespace

void BrellRun::SetLowTravel(std::int16_t Index, std::int32_t LowTravel)
{
    setGoniometerRange(*d, Index, LowTravel, &AxisRecord::lngLowTravel);
}

void BrellRun::SetHighTravel(std::int16_t Index, std::int32_t HighTravel)
{
    setGoniometerRange(*d, Index, HighTravel, &AxisRecord::lngHighTravel);
}

void BrellRun::setMessagePresenter(MessagePresenter* presenter)
{
    d->presenter = presenter ? presenter : &d->defaultPresenter;
}

void BrellRun::setLinkTimeouts(const LinkTimeouts& timeouts) { d->link.setTimeouts(timeouts); }

QString BrellRun::lastConnectionError() const { return d->lastConnectionError; }

QWidget* createControl(const QString& className, QWidget* parent)
{
    if (className == QLatin1String("Tarnix.BrellRun"))
        return new BrellRun(parent);
    return nullptr;
}

void installSerialChannel(BrellRun& component, std::unique_ptr<SerialChannel> channel)
{
    component.d->link.setChannel(std::move(channel));
}

} // namespace tarnix
