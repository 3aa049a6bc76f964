// The published members of BrellRun. Each one hands over to the controller
// and touches nothing of the component afterwards: the component may have
// been deleted while the call waited.

#include "brellrun_p.h"

#include "componenttesting.h"
#include "logic/controller/softlimits.h"
#include "logic/link/serialportmap.h"
#include "numbers.h"
#include "version.h"

#include <cmath>

namespace tarnix {

// These read the controller's state at the moment of the call; the component keeps no copy.
bool BrellRun::blnConnectStatus() const { return d->controller->blnConnectStatus(); }
bool BrellRun::blnParameterFlag() const { return d->controller->blnParameterFlag(); }
bool BrellRun::blnBusyStatus() const { return d->controller->blnBusyStatus(); }
std::int16_t BrellRun::intCurrentPort() const { return d->controller->intCurrentPort(); }
std::int16_t BrellRun::intSpeed() const { return d->controller->intSpeed(); }
// The edition is fixed when the component is built.
QString BrellRun::strEdition() const { return QStringLiteral(TARNIX_EDITION); }

void BrellRun::setFileFolder(const QString& folder)
{
    // An empty folder brings back the default places; any other folder holds every file of the
    // component.
    d->controller->setFilePlaces(folder.isEmpty() ? defaultComponentPlaces() : FilePlaces::inFolder(folder));
}
// After an empty folder was set, this reports the default configuration folder, not an empty text.
QString BrellRun::fileFolder() const { return d->controller->filePlaces().configFolder; }

// Every per-axis getter reads one field of the controller's record through axisField, which also
// receives the index as given.
double BrellRun::dblTravel(std::int16_t Index) const { return d->controller->axisField(Index, &AxisRecord::dblTravel); }
double BrellRun::dblMinDisplace(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::dblMinDisplace);
}
std::int16_t BrellRun::intObjectType(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::intObjectType);
}
std::int16_t BrellRun::intRunUnit(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::intRunUnit);
}
std::int32_t BrellRun::lngLowTravel(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::lngLowTravel);
}
std::int32_t BrellRun::lngHighTravel(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::lngHighTravel);
}
std::int32_t BrellRun::lngZeroPos(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::lngZeroPos);
}
std::int32_t BrellRun::lngStep(std::int16_t Index) const { return d->controller->axisField(Index, &AxisRecord::lngStep); }
double BrellRun::dblPos(std::int16_t Index) const { return d->controller->axisField(Index, &AxisRecord::dblPos); }
bool BrellRun::blnZeroFlag(std::int16_t Index) const
{
    return d->controller->axisField(Index, &AxisRecord::blnZeroFlag);
}
double BrellRun::dblSpeed(std::int16_t Index) const { return d->controller->axisField(Index, &AxisRecord::dblSpeed); }

// Connection, parameter and run commands pass their arguments to the controller unchanged.
void BrellRun::PortOpen(std::int16_t CurrentPort) { d->controller->PortOpen(CurrentPort); }
void BrellRun::PortClose() { d->controller->PortClose(); }
bool BrellRun::HandShake() { return d->controller->HandShake(); }
void BrellRun::StopDelay() { d->controller->StopDelay(); }
void BrellRun::SetMinDisplace(std::int16_t Index, double dblMinDisplace)
{
    d->controller->SetMinDisplace(Index, dblMinDisplace);
}
void BrellRun::SetObjectType(std::int16_t Index, std::int16_t ObjectType)
{
    d->controller->SetObjectType(Index, ObjectType);
}
void BrellRun::SetTravel(std::int16_t Index, std::int32_t Travel) { d->controller->SetTravel(Index, Travel); }
void BrellRun::SetZeroStep(std::int16_t Index, std::int32_t ZeroStep) { d->controller->SetZeroStep(Index, ZeroStep); }
void BrellRun::SetZeroPos(std::int16_t Index, std::int32_t ZeroPos) { d->controller->SetZeroPos(Index, ZeroPos); }
void BrellRun::SetLowTravel(std::int16_t Index, std::int32_t LowTravel)
{
    d->controller->SetLowTravel(Index, LowTravel);
}
void BrellRun::SetHighTravel(std::int16_t Index, std::int32_t HighTravel)
{
    d->controller->SetHighTravel(Index, HighTravel);
}
void BrellRun::ChangeSpeed(std::int16_t intNumber) { d->controller->ChangeSpeed(intNumber); }
// Mode is the caller's own variable, so any value the controller writes into it reaches the host.
void BrellRun::RunZero(std::int16_t Index, std::int16_t& Mode) { d->controller->RunZero(Index, Mode); }
void BrellRun::RunStep(std::int16_t Index, std::int32_t lngDisplace) { d->controller->RunStep(Index, lngDisplace); }
void BrellRun::RunPos(std::int16_t Index, double dblDisplace) { d->controller->RunPos(Index, dblDisplace); }
void BrellRun::StopRun() { d->controller->StopRun(); }

void BrellRun::setMessagePresenter(MessagePresenter* presenter)
{
    // Null brings back the built-in presenter, so d->presenter is never null.
    d->presenter = presenter ? presenter : &d->defaultPresenter;
}

void BrellRun::setLinkTimeouts(const LinkTimeouts& timeouts) { d->controller->setLinkTimeouts(timeouts); }

QString BrellRun::lastConnectionError() const { return d->controller->lastConnectionError(); }

BrellRun::PortDevice BrellRun::portDevice(std::int16_t port) const
{
    const FilePlaces& places = d->controller->filePlaces();
    const QString mapped = mappedDevicePath(port, places);
    // A mapped path is reported with true; without one, the path derived from the port number is
    // reported with false.
    return mapped.isEmpty() ? PortDevice{devicePathForPort(port, places), false} : PortDevice{mapped, true};
}

namespace {

// The reason names of the refusals a host can be told about.
QString reasonOf(MessageId id)
{
    // Several messages share one reason name. IndexRange and every id not listed fall to "index".
    switch (id) {
    case MessageId::NotConnected:
        return QStringLiteral("not-connected");
    case MessageId::DeviceBusy:
        return QStringLiteral("busy");
    case MessageId::SetUpParameters:
        return QStringLiteral("not-configured");
    case MessageId::RotaryUnitNotMillimetre:
    case MessageId::GoniometerUnitNotMillimetre:
    case MessageId::TranslationUnitNotDegree:
        return QStringLiteral("unit");
    case MessageId::TargetNotWhole:
    case MessageId::IncrementNotWholeUp:
        return QStringLiteral("not-whole");
    case MessageId::TargetNegative:
        return QStringLiteral("negative-target");
    case MessageId::BelowZero:
        return QStringLiteral("below-zero");
    case MessageId::BeyondTravel:
        return QStringLiteral("beyond-travel");
    case MessageId::BelowNegativeTravel:
        return QStringLiteral("below-negative-travel");
    case MessageId::BeyondPositiveTravel:
        return QStringLiteral("beyond-positive-travel");
    default:
        return QStringLiteral("index");
    }
}

// The unit rule of the settings pages: no millimetres on a rotary or
// goniometer stage, no degrees on a translation stage.
std::optional<MessageId> unitRefusal(std::int16_t stageType, std::int16_t unit)
{
    // Checked in this order; any other pairing, the step unit included, passes.
    if (unit == MillimetreUnit && stageType == RotaryStage)
        return MessageId::RotaryUnitNotMillimetre;
    if (unit == MillimetreUnit && stageType == GoniometerStage)
        return MessageId::GoniometerUnitNotMillimetre;
    if (unit == DegreeUnit && stageType == TranslationStage)
        return MessageId::TranslationUnitNotDegree;
    return std::nullopt;
}

} // namespace

BrellRun::Refusal BrellRun::actionRefusal(std::int16_t Index) const
{
    const StageController& c = *d->controller;
    const auto refusal = [&](MessageId id) {
        // Only the index message takes an argument: the highest valid index, kAxisCount - 1.
        const QString highest = id == MessageId::IndexRange ? QString::number(kAxisCount - 1) : QString();
        return Refusal{reasonOf(id), componentMessage(id, c.english(), highest).text};
    };
    const bool anyAxis = Index == kAnyAxis;
    if (!anyAxis && (Index < 0 || Index >= kAxisCount))
        return refusal(MessageId::IndexRange);
    if (!c.blnConnectStatus())
        return refusal(MessageId::NotConnected);
    if (c.blnBusyStatus())
        return refusal(MessageId::DeviceBusy);
    if (!c.blnParameterFlag() || (!anyAxis && !hasStage(c.axis(Index).intObjectType)))
        return refusal(MessageId::SetUpParameters);
    return {};
}

BrellRun::Refusal BrellRun::busyRefusal() const
{
    return {reasonOf(MessageId::DeviceBusy), componentMessage(MessageId::DeviceBusy, d->controller->english()).text};
}

BrellRun::Refusal BrellRun::moveRefusal(std::int16_t Index, double amount, bool absolute, std::int16_t unit) const
{
    if (Refusal first = actionRefusal(Index))
        return first;
    const StageController& c = *d->controller;
    const auto refusal = [&](MessageId id) { return Refusal{reasonOf(id), componentMessage(id, c.english()).text}; };
    // The rules of the page, applied as if the axis ran in the unit asked for.
    AxisRecord record = c.axis(Index);
    // A unit other than steps needs a positive minimum displacement; the negated test also refuses
    // NaN.
    if (unit != StepUnit && !(record.dblMinDisplace > 0))
        return refusal(MessageId::SetUpParameters);
    if (const auto wrongUnit = unitRefusal(record.intObjectType, unit))
        return refusal(*wrongUnit);
    // Only the copy changes unit, so targetRefusal and incrementRefusal judge the amount in the
    // unit asked for; the controller's record is left as it is.
    record.intRunUnit = unit;
    // For example, 2.5 steps is refused, as TargetNotWhole for an absolute move and as
    // IncrementNotWholeUp for a relative one.
    if (unit == StepUnit && amount != std::trunc(amount))
        return refusal(absolute ? MessageId::TargetNotWhole : MessageId::IncrementNotWholeUp);
    if (absolute && amount < 0 && !acceptsNegativeTarget(record))
        return refusal(MessageId::TargetNegative);
    // A relative move is checked as an upward jog of the given amount.
    const auto limit = absolute ? targetRefusal(record, amount) : incrementRefusal(record, JogDirection::Up, amount);
    if (limit)
        return refusal(*limit);
    // The soft limits count in the axis's own unit: the end is taken there.
    const AxisRecord& own = c.axis(Index);
    const double perStep = unit == StepUnit ? 1.0 : own.dblMinDisplace;
    const double zero = absolute && unit != StepUnit && own.intObjectType == GoniometerStage ? own.lngZeroPos : 0.0;
    // Worked example: unit millimetre, dblMinDisplace 0.01, absolute 5 on a translation stage
    // gives zero 0, endSteps 500; with lngStep 200 the move is 300 steps. An absolute goniometer
    // move in a non-step unit counts from lngZeroPos.
    const double endSteps = absolute ? zero + amount / perStep : own.lngStep + amount / perStep;
    const auto steps = asWhole32(endSteps - own.lngStep);
    // A step count that is not finite or falls outside 32 bits gets no soft-limit check, and the
    // move is not refused here.
    if (!steps)
        return {};
    const auto soft
        = softLimitRefusal(own, c.axisMotion(Index), boxPosition(own), boxPositionAfter(own, *steps));
    // Only a soft-limit refusal carries its own text from softLimitText instead of a component
    // message.
    return soft ? Refusal{QStringLiteral("soft-limit"), softLimitText(Index, *soft, c.english())} : Refusal{};
}

BrellRun::MotionSettings BrellRun::motionSettings(std::int16_t Index) const
{
    // An index that fails the controller's check gives default settings.
    if (!d->controller->checkIndex(Index))
        return {};
    const AxisMotion& m = d->controller->axisMotion(Index);
    // Approach::FromAbove becomes true; any other approach becomes false.
    return {m.backlash, m.approach == Approach::FromAbove, m.softLow, m.softHigh};
}

QStringList BrellRun::setMotionSettings(std::int16_t Index, const MotionSettings& settings)
{
    // The list the controller returns is passed on unchanged.
    return d->controller->setAxisMotion(Index, {settings.backlash,
                                                settings.approachFromAbove ? Approach::FromAbove : Approach::FromBelow,
                                                settings.softLow, settings.softHigh});
}

QStringList BrellRun::motionSettingsProblems() const
{
    QStringList texts;
    // Each problem is put into words in the controller's current language.
    for (const MotionProblem& problem : d->controller->motionSettingsProblems())
        texts.push_back(motionProblemText(problem, d->controller->english()));
    return texts;
}

QWidget* createControl(const QString& className, QWidget* parent)
{
    // Only this class name creates a component; any other name gives null.
    if (className == QLatin1String("Tarnix.BrellRun"))
        return new BrellRun(parent);
    return nullptr;
}

void installSerialChannel(BrellRun& component, std::unique_ptr<SerialChannel> channel)
{
    // The channel's ownership moves to the controller and replaces the one it had.
    component.d->controller->setChannel(std::move(channel));
}

StageController& controllerOf(BrellRun& component) { return *component.d->controller; }

} // namespace tarnix
