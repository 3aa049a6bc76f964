"""Exceptions of the remote control: one class per error code of the protocol,
and the client's own (a lost connection, a time-out, a move that failed)."""

from __future__ import annotations

__all__ = [
    "RemoteError", "ConnectionLost", "RequestTimeout", "ParseError", "InvalidRequest", "MethodNotFound",
    "InvalidParams", "InternalError", "ProtocolVersionError", "HelloFirst", "TooManyClients", "LineTooLong",
    "NotOwner", "ControlUnavailable", "NotConnected", "Busy", "NotConfigured", "TravelLimit", "InvalidValue",
    "NoAnswer", "NoSuchOperation", "OperationTimeout", "TooManyWaits", "ProjectRefused", "ProjectNotRunning",
    "MoveFailed", "MoveTimeout", "error_from",
]


class RemoteError(Exception):
    """A request was refused. `code` is the protocol's error code, `reason` its
    machine-readable reason (data.reason), `message` the text the window would
    show, in the program's language, and `data` the error's other details."""

    code: int = 0

    def __init__(self, message: str, code: int | None = None, reason: str = "", data: dict | None = None):
        super().__init__(message)
        self.message = message
        if code is not None:
            self.code = code
        self.reason = reason
        self.data = data or {}

    def __str__(self) -> str:
        return self.message


class ConnectionLost(RemoteError, ConnectionError):
    """The connection to the program ended (the program quit, the socket was
    closed, or this client closed it). Every call, status, project run and event
    stream still waiting ends with it."""


class RequestTimeout(RemoteError, TimeoutError):
    """No answer came within the client's time-out."""


# JSON-RPC's own errors.
class ParseError(RemoteError):
    """The program could not read the request line as JSON."""

    code = -32700


class InvalidRequest(RemoteError):
    """The line was JSON but no JSON-RPC 2.0 request."""

    code = -32600


class MethodNotFound(RemoteError):
    """The program has no such method (see `Client.info["capabilities"]`)."""

    code = -32601


class InvalidParams(RemoteError):
    """A parameter is missing, of the wrong kind or out of range (`data["param"]` names it)."""

    code = -32602


class InternalError(RemoteError):
    """The program failed inside."""

    code = -32603


# The connection.
class ProtocolVersionError(RemoteError):
    """The program speaks another major version of the protocol."""

    code = 1001


class HelloFirst(RemoteError):
    """A request came before `hello`."""

    code = 1002


class TooManyClients(RemoteError):
    """The program already serves as many clients as it takes."""

    code = 1003


class LineTooLong(RemoteError):
    """A request line was longer than the program takes; it disconnected."""

    code = 1004


# Control.
class NotOwner(RemoteError):
    """The request needs control, which the window or another script holds."""

    code = 1010


class ControlUnavailable(RemoteError):
    """Control cannot change hands now: another script holds it, something
    moves or a project runs (`control.take`), or your own motion still runs
    (`control.release`, reason "moving")."""

    code = 1011


# The window's own checks.
class NotConnected(RemoteError):
    """The program is not connected to the controller."""

    code = 1020


class Busy(RemoteError):
    """The controller, or a motion a script asked for, is busy; nothing was queued."""

    code = 1021


class NotConfigured(RemoteError):
    """No parameters are set up, or the axis has no stage."""

    code = 1022


class TravelLimit(RemoteError):
    """The move would leave the stage's travel."""

    code = 1023


class InvalidValue(RemoteError):
    """A value the window does not take (a unit of another stage, a fraction of a step, ...)."""

    code = 1024


class NoAnswer(RemoteError):
    """The controller did not answer."""

    code = 1025


# Operations.
class NoSuchOperation(RemoteError):
    """No operation of that number is known (any more)."""

    code = 1030


class OperationTimeout(RemoteError, TimeoutError):
    """op.wait ran out of time (the server's time-out); the move goes on."""

    code = 1031


class TooManyWaits(RemoteError):
    """Too many op.wait requests are pending on this connection."""

    code = 1032


# Projects.
class ProjectRefused(RemoteError):
    """The auto-run refused a project: it could not be opened (missing, not
    readable, not a project file), its check failed, or it would leave a travel
    range. The message is the program's; the details the program gave (the
    line of the file, say) are in `data` and shown after it."""

    code = 1040

    def __str__(self) -> str:
        details = ", ".join(f"{key} {value}" for key, value in self.data.items() if key != "reason")
        return f"{self.message} ({details})" if details else self.message


class ProjectNotRunning(RemoteError):
    """No project runs."""

    code = 1041


# The client's own.
_ENDINGS = {
    "cancelled": "cancelled by a script",
    "stopped": "stopped",
    "window": "stopped in the window (Stop or Esc)",
    "client-gone": "stopped because its script went away",
    "device-lost": "the controller was lost",
    "no-answer": "the controller did not answer",
}


class MoveFailed(RemoteError):
    """A move or homing ended without reaching its end: stopped or failed.
    `data` is the program's op.done; the message names the cause."""

    @classmethod
    def of(cls, done: dict) -> "MoveFailed":
        """The exception of an op.done that did not end as asked."""
        reason = done.get("reason") or ""
        cause = done.get("message") or _ENDINGS.get(reason) or reason or "no reason given"
        outcome = done.get("outcome") or "ended"
        where = f"operation {done.get('op')} on {done.get('axis')}"
        position = done.get("position")
        at = f"; the axis stands at {position} {done.get('unit') or ''}".rstrip() if position is not None else ""
        return cls(f"{where} {outcome}: {cause}{at}", reason=reason, data=done)


class MoveTimeout(RemoteError, TimeoutError):
    """A move did not end within wait()'s time. `cancelled` tells whether it
    was stopped: True when the stop was carried out, False when the move had
    ended meanwhile or the cancel failed (the message says which)."""

    def __init__(self, message: str, cancelled: bool, op: int | None = None):
        super().__init__(message, reason="timeout", data={"op": op, "cancelled": cancelled})
        self.cancelled = cancelled
        self.op = op


_BY_CODE = {cls.code: cls for cls in RemoteError.__subclasses__() if cls.code}


def error_from(body: dict) -> RemoteError:
    """The exception of a JSON-RPC error object."""
    code = body.get("code", 0)
    data = body.get("data") or {}
    cls = _BY_CODE.get(code, RemoteError)
    return cls(body.get("message", ""), code=code, reason=data.get("reason", ""), data=data)
