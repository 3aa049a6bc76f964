"""Exceptions of the remote control, one class per error code of the protocol."""

from __future__ import annotations


class RemoteError(Exception):
    """A request was refused. `code` is the protocol's error code, `reason` its
    machine-readable reason (data.reason), `message` the text the window would
    show, in the program's language."""

    code: int = 0

    def __init__(self, message: str, code: int | None = None, reason: str = "", data: dict | None = None):
        super().__init__(message)
        self.message = message
        if code is not None:
            self.code = code
        self.reason = reason
        self.data = data or {}


class ConnectionLost(RemoteError):
    """The connection to the program ended."""


class RequestTimeout(RemoteError, TimeoutError):
    """No answer came within the client's time-out."""


# JSON-RPC's own errors.
class ParseError(RemoteError):
    code = -32700


class InvalidRequest(RemoteError):
    code = -32600


class MethodNotFound(RemoteError):
    code = -32601


class InvalidParams(RemoteError):
    code = -32602


class InternalError(RemoteError):
    code = -32603


# The connection.
class ProtocolVersionError(RemoteError):
    code = 1001


class HelloFirst(RemoteError):
    code = 1002


class TooManyClients(RemoteError):
    code = 1003


class LineTooLong(RemoteError):
    code = 1004


# Control.
class NotOwner(RemoteError):
    code = 1010


class ControlUnavailable(RemoteError):
    code = 1011


# The window's own checks.
class NotConnected(RemoteError):
    code = 1020


class Busy(RemoteError):
    code = 1021


class NotConfigured(RemoteError):
    code = 1022


class TravelLimit(RemoteError):
    code = 1023


class InvalidValue(RemoteError):
    code = 1024


class NoAnswer(RemoteError):
    code = 1025


# Operations.
class NoSuchOperation(RemoteError):
    code = 1030


class OperationTimeout(RemoteError, TimeoutError):
    """op.wait ran out of time (the server's time-out); the move goes on."""

    code = 1031


class TooManyWaits(RemoteError):
    code = 1032


# Projects.
class ProjectRefused(RemoteError):
    code = 1040


class ProjectNotRunning(RemoteError):
    code = 1041


class MoveFailed(RemoteError):
    """A move ended without reaching its end: stopped or failed (op.done)."""


class MoveTimeout(RemoteError, TimeoutError):
    """A move did not end within wait()'s time; it has been cancelled."""


_BY_CODE = {cls.code: cls for cls in RemoteError.__subclasses__() if cls.code}


def error_from(body: dict) -> RemoteError:
    """The exception of a JSON-RPC error object."""
    code = body.get("code", 0)
    data = body.get("data") or {}
    cls = _BY_CODE.get(code, RemoteError)
    return cls(body.get("message", ""), code=code, reason=data.get("reason", ""), data=data)
