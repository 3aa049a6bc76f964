#pragma once
// Reading the axes and the speed, and the reference zero of a goniometer
// stage: axis.read, axis.describe, speed.get, zero.set, zero.cancel. None of
// them waits for the controller: they report what the component last read.

#include "calls.h"
#include "operations.h"
#include "servercontext.h"

namespace orvane::remote {

class AxisMethods {
public:
    AxisMethods(ServerContext& context, const Operations& operations) : m_context(context), m_operations(operations)
    {
    }

    std::vector<Method> methods();

private:
    void read(Call& call);
    void describe(Call& call);
    void speed(Call& call);
    void setZero(Call& call);
    void cancelZero(Call& call);
    void changeZero(Call& call, bool set);

    ServerContext& m_context;
    const Operations& m_operations;
};

} // namespace orvane::remote
