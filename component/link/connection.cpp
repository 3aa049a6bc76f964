// Connection: open the numbered port, prove that the controller answers,
// then bring the picture of the axes up to date.

#include "brellrun_p.h"

#include "common/displayformats.h"
#include "common/numbers.h"
#include "componenttexts.h"
#include "motion/manualpage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace tarnix {

// Reads the number in the last reply; a reply without a number, or one beyond 32 bits, throws
// SequenceError, which PortOpen's catch turns into the connection-failed message.
std::int32_t BrellRun::Private::replyNumber() const
{
    const auto number = protocol::ReplyNumber(link.strReply());
    if (!number)
        throw SequenceError("the controller's number does not fit 32 bits");
    return *number;
}

std::int16_t BrellRun::Private::replyNumber16() const
{
    // The 32-bit reading is rounded into 16 bits: a speed reply of 70000 passes replyNumber but
    // fails here and throws.
    const auto number = asWhole16(replyNumber());
    if (!number)
        throw SequenceError("the controller's number does not fit 16 bits");
    return *number;
}

void BrellRun::PortOpen(std::int16_t CurrentPort)
{
    // The busy flag is held through the whole connection, early return and catch included.
    BusyScope busy(d->blnBusyStatus);
    try {
        // An open port is closed first, so connecting to another port never leaves the previous
        // one open.
        if (d->link.isOpen())
            d->link.close();
        // The catch keeps whatever text open left in lastConnectionError and only falls back to
        // the exception's words when that text is empty.
        if (!d->link.open(CurrentPort, &d->lastConnectionError)) {
            // The port is closed now, so the component cannot count as connected.
            d->blnConnectStatus = false;
            throw SequenceError("the serial port could not be opened");
        }
        // Cleared so that a success leaves it empty and a later failure in this call sets its own
        // text.
        d->lastConnectionError.clear();

        d->link.Exchange(protocol::handshakeCommand(), protocol::LineReply, d->link.timeouts().connectHandshake);
        if (!protocol::isHandshakeReply(d->link.strReply())) {
            d->blnConnectStatus = false;
            d->link.close();
            d->lastConnectionError = tr("no controller answered on serial port %1").arg(CurrentPort);
            d->show(MessageId::ConnectionFailed, QString::number(CurrentPort));
            return;
        }
        // Set before the queries below: a query that fails after this point leaves the component
        // counted as connected on this port.
        d->intCurrentPort = CurrentPort;
        d->blnConnectStatus = true;

        // Parameters come first because the stage type, running unit and minimum displacement
        // decide which axes are queried and how their steps convert.
        d->LoadAxisParameters();

        d->link.Exchange(protocol::speedQueryCommand(), protocol::LineReply, d->link.timeouts().lineReply);
        d->intSpeed = d->replyNumber16();

        for (int axis = 0; axis < kAxes; ++axis) {
            AxisRecord& record = d->axes[std::size_t(axis)];
            if (!hasStage(record.intObjectType))
                continue;
            d->link.Exchange(protocol::positionQueryCommand(axis), protocol::LineReply, d->link.timeouts().lineReply);
            // Only an explicit sign is trusted here; anything else keeps the step count.
            const QChar sign = protocol::positionSign(d->link.strReply());
            // A reply with neither "+" nor "-" keeps the previous step count, and dblPos is still
            // computed from it.
            if (sign == u'-')
                record.lngStep = -d->replyNumber();
            else if (sign == u'+')
                record.lngStep = d->replyNumber();
            record.dblPos = positionFromSteps(record, record.lngStep, PositionForm::AtConnection);
            // Every configured axis gets the one speed number converted into its own running unit.
            record.dblSpeed = speedInAxisUnit(d->intSpeed, record.intRunUnit, record.dblMinDisplace);
        }

        d->QueryZeroFlags();
        d->fillManualPagesAfterConnection();

        const bool anyConfigured = std::any_of(d->axes.begin(), d->axes.end(),
                                               [](const AxisRecord& r) { return hasStage(r.intObjectType); });
        // True once at least one axis has a stage; with none the user is asked to set up the axes.
        d->blnParameterFlag = anyConfigured;
        if (!anyConfigured)
            d->PromptAxisSettings();
    } catch (const std::exception& error) {
        // A text already set by open keeps priority over the exception's own words.
        if (d->lastConnectionError.isEmpty())
            d->lastConnectionError = QString::fromLocal8Bit(error.what());
        d->show(MessageId::ConnectionFailed, QString::number(CurrentPort));
    }
}

void BrellRun::Private::fillManualPagesAfterConnection()
{
    for (int axis = 0; axis < kAxes; ++axis) {
        const AxisRecord& record = axes[std::size_t(axis)];
        ManualPage* page = manualPages[std::size_t(axis)];
        const bool configured = hasStage(record.intObjectType);
        // Tabs of axes without a stage are disabled and their pages left untouched.
        SSTab1->setTabEnabled(axis, configured);
        if (!configured)
            continue;
        // The speed number is used directly as the combo box index.
        page->cboSpeed->setCurrentIndex(intSpeed);
        QString position;
        QString speed;
        // Millimetres show 3 decimals, degrees 5, steps a zero-padded count; any other unit leaves
        // the page unfilled.
        switch (record.intRunUnit) {
        case MillimetreUnit:
            position = withDecimals(record.dblPos, 3);
            speed = paddedThreeDecimals(record.dblSpeed);
            break;
        case DegreeUnit:
            position = withDecimals(record.dblPos, 5);
            speed = paddedThreeDecimals(record.dblSpeed);
            break;
        case StepUnit:
            position = zeroPadded(record.lngStep);
            speed = zeroPadded(std::llround(record.dblSpeed));
            break;
        default:
            continue;
        }
        const QString unit = unitText(record.intRunUnit, english());
        page->TxtPosDisplay->setText(position);
        page->TxtPosUnit->setText(unit);
        page->lblRelativeUnit->setText(unit);
        page->lblAbsoluteUnit->setText(unit);
        page->lblSpeedDisplay->setText(speed + u' ' + speedUnitText(record.intRunUnit, english()));
    }
    // The first configured axis's tab becomes current; with none the current tab stays.
    for (int axis = 0; axis < kAxes; ++axis) {
        if (hasStage(axes[std::size_t(axis)].intObjectType)) {
            SSTab1->setCurrentIndex(axis);
            break;
        }
    }
}

void BrellRun::PortClose()
{
    BusyScope busy(d->blnBusyStatus);
    // Only a connected component closes the link; a failed handshake has already closed it.
    if (d->blnConnectStatus) {
        d->link.close();
        d->blnConnectStatus = false;
    }
}

bool BrellRun::HandShake()
{
    // Uses the shorter open-port time-out and changes neither the connection state nor the busy
    // flag.
    try {
        d->link.Exchange(protocol::handshakeCommand(), protocol::LineReply, d->link.timeouts().handshake);
    } catch (const LinkError&) {
        // Only LinkError counts as no answer; other exceptions reach the caller.
        return false;
    }
    return protocol::isHandshakeReply(d->link.strReply());
}

} // namespace tarnix
