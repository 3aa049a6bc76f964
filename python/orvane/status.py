"""The status of a move or homing the program runs for this client."""

from __future__ import annotations

import threading
from typing import TYPE_CHECKING, Callable

from . import errors

if TYPE_CHECKING:
    from .client import Client

__all__ = ["MoveStatus"]


class MoveStatus:
    """An operation (a move or a homing) the program runs. Returned at once;
    `done` turns true when the program reports its end or the connection ends.

    It has the shape of a Bluesky-style status: `done`, `success` (False while
    it runs), `add_callback`, `wait(timeout)` and `exception(timeout)`."""

    def __init__(self, client: "Client", op: int, axis: str):
        self._client = client
        self.op = op
        """The operation's number."""
        self.axis = axis
        """The axis it moves."""
        self.progress: dict | None = None
        """The last op.progress: estimated `position`, `target`, `fraction`."""
        self.result: dict | None = None
        """The op.done once it ended (None when the connection ended first)."""
        self._error: errors.RemoteError | None = None
        self._ended = threading.Event()
        self._callbacks: list[Callable[[MoveStatus], None]] = []
        self._lock = threading.Lock()

    @property
    def done(self) -> bool:
        """Whether it has ended (reached its end, stopped, failed, or the connection ended)."""
        return self._ended.is_set()

    @property
    def success(self) -> bool:
        """True only once it has ended as asked; False while it runs and when it
        was stopped or failed."""
        return self.done and self._error is None

    @property
    def outcome(self) -> str | None:
        """"done", "stopped" or "failed" from the program, "connection-lost", or None while it runs."""
        if not self.done:
            return None
        return self.result.get("outcome") if self.result is not None else "connection-lost"

    @property
    def position(self) -> float | None:
        """Where it ended, read back from the controller, or the last estimate while it runs."""
        if self.result is not None:
            return self.result.get("position")
        return self.progress.get("position") if self.progress else None

    def add_callback(self, callback: Callable[["MoveStatus"], None]) -> None:
        """Calls `callback(status)` once it has ended (soon when it has), on the
        client's callback thread: the callback may call the client, for
        example to start the next move."""
        with self._lock:
            if not self.done:
                self._callbacks.append(callback)
                return
        self._client._callbacks.post(lambda: callback(self))

    def wait(self, timeout: float | None = None) -> "MoveStatus":
        """Waits for the end and returns the status.

        Past `timeout` seconds the move is cancelled and MoveTimeout raised (its
        `cancelled` says whether the stop was carried out). Ctrl-C while waiting
        cancels the move before the KeyboardInterrupt goes on. A move that was
        stopped or failed raises MoveFailed; a lost connection ConnectionLost."""
        try:
            ended = self._ended.wait(timeout)
        except KeyboardInterrupt:
            self._cancel_quietly()
            raise
        if not ended:
            raise self._timed_out(timeout)
        if self._error is not None:
            raise self._error
        return self

    def exception(self, timeout: float | None = None) -> errors.RemoteError | None:
        """Waits for the end as `wait` does (TimeoutError past `timeout`, the move
        going on) and returns what went wrong: None when it succeeded, else the
        MoveFailed or ConnectionLost that `wait` would raise."""
        if not self._ended.wait(timeout):
            raise TimeoutError(f"operation {self.op} did not end within {timeout} s; it goes on")
        return self._error

    def cancel(self) -> bool:
        """Stops the motion of this operation; True once the stop was carried
        out, False when the operation had already ended."""
        return self._client.call("op.cancel", {"op": self.op}).get("stopped", False)

    def _timed_out(self, timeout: float | None) -> errors.MoveTimeout:
        head = f"operation {self.op} on {self.axis} did not end within {timeout} s"
        try:
            cancelled = self.cancel()
        except errors.RemoteError as error:
            return errors.MoveTimeout(f"{head}; it could not be cancelled: {error}", cancelled=False, op=self.op)
        if cancelled:
            return errors.MoveTimeout(f"{head}; it was cancelled", cancelled=True, op=self.op)
        return errors.MoveTimeout(f"{head}; it ended before it could be cancelled", cancelled=False, op=self.op)

    def _cancel_quietly(self) -> None:
        try:
            self.cancel()
        except errors.RemoteError:
            pass  # the connection is gone: the program stops the motion of a client that went away

    def _finish(self, result: dict | None, error: errors.RemoteError | None) -> None:
        with self._lock:
            if self.done:
                return
            self.result = result
            self._error = error
            self._ended.set()
            callbacks, self._callbacks = self._callbacks, []
        for callback in callbacks:
            self._client._callbacks.post(lambda callback=callback: callback(self))

    def __repr__(self) -> str:
        return f"<MoveStatus op={self.op} axis={self.axis} {self.outcome or 'running'}>"
