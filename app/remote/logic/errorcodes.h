#pragma once
// The error codes of the remote-control protocol. They are part of the
// protocol: a number never changes its meaning (docs/remote-protocol.md
// lists them). The JSON-RPC ones keep their standard numbers; the program's
// own lie from 1000 up, grouped by tens.

namespace orvane::remote {

enum class ErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,

    // The connection.
    ProtocolVersion = 1001,
    HelloFirst = 1002,
    TooManyClients = 1003,
    LineTooLong = 1004,

    // Control.
    NotOwner = 1010,
    ControlUnavailable = 1011,

    // Refusals of the window's own checks.
    NotConnected = 1020,
    Busy = 1021,
    NotConfigured = 1022,
    TravelLimit = 1023,
    InvalidValue = 1024,
    NoAnswer = 1025,
    NotCarriedOut = 1026,

    // Operations.
    NoSuchOperation = 1030,
    Timeout = 1031,
    TooManyWaits = 1032,

    // Projects.
    ProjectRefused = 1040,
    ProjectNotRunning = 1041,
};

} // namespace orvane::remote
