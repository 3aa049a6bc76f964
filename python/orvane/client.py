"""A client of Orvane's remote control: JSON-RPC 2.0 over a Unix socket, one
JSON object per line. A reader thread takes the program's answers and events,
a callback thread runs the user's callbacks; every call waits at most its
time-out, and everything still waiting ends with ConnectionLost when the
connection does."""

from __future__ import annotations

import contextlib
import itertools
import json
import math
import queue
import socket
import threading
import time
from typing import Any, Callable, Iterable, Iterator

from . import errors
from .axis import Axis
from .callbacks import CallbackThread
from .events import DEFAULT_QUEUE, Event, EventStream
from .places import socket_path
from .project import Project, ProjectRun
from .status import MoveStatus

__all__ = ["PROTOCOL", "DEFAULT_TIMEOUT", "TOPICS", "Client", "connect"]

PROTOCOL = 1
"""The major version of the protocol this client speaks."""
DEFAULT_TIMEOUT = 10.0
"""Seconds a call waits for its answer unless told otherwise."""
TOPICS = ("position", "state", "control", "project")
"""The event topics."""
_KEPT_ENDINGS = 256  # op.done of operations nobody looked at yet


def connect(path: str | None = None, timeout: float = DEFAULT_TIMEOUT, port: int | None = None) -> "Client":
    """Connects to the program and greets it. `path` is a socket (for example
    the local end of `ssh -L LOCAL.sock:REMOTE.sock host`); without it, the
    socket of this user's program, or of the one started with `--port port`.
    Use it in `with`."""
    return Client(path or socket_path(port), timeout)


def _connected(path: str, timeout: float) -> socket.socket:
    # A full queue of connections waiting to be accepted (EAGAIN) passes in a moment.
    deadline = time.monotonic() + timeout
    while True:
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(timeout)
        try:
            sock.connect(path)
            sock.settimeout(None)
            return sock
        except BlockingIOError:
            sock.close()
            if time.monotonic() > deadline:
                raise
            time.sleep(0.01)
        except BaseException:
            sock.close()
            raise


class Client:
    """A connection to the program (a station). Use `connect()`.

    Calls may come from any thread, callbacks included. When the connection
    ends, every call, move status, project run and event stream still waiting
    ends with ConnectionLost."""

    NO_LIMIT = math.inf
    """A call's `timeout` that waits until the answer comes or the connection ends."""

    def __init__(self, path: str, timeout: float = DEFAULT_TIMEOUT, protocol: int = PROTOCOL):
        self.path = path
        """The socket."""
        self.timeout = timeout
        """Seconds a call waits for its answer by default."""
        self.closed = False
        """Whether the connection has ended."""
        self.has_control = False
        """Whether this client holds control, as the program last said."""
        self.on_control_change: Callable[[dict], None] | None = None
        """Called with each event.control this client gets, on the callback thread."""
        self._socket = _connected(path, timeout)
        self._send_lock = threading.Lock()
        self._state_lock = threading.Lock()
        self._ids = itertools.count(1)
        self._pending: dict[int, queue.Queue] = {}
        self._moves: dict[int, MoveStatus] = {}
        self._endings: dict[int, dict] = {}
        self._runs: list[ProjectRun] = []
        self._streams: list[EventStream] = []
        self._closing = False
        self._lost: errors.ConnectionLost | None = None
        self._callbacks = CallbackThread()
        self._reader = threading.Thread(target=self._read, name="orvane-remote-reader", daemon=True)
        self._reader.start()
        self.project = Project(self)
        """The window's auto-run project."""
        try:
            self.info: dict = self.call("hello", {"protocol": protocol})
            """The program's greeting: program, component, protocol, axes, capabilities."""
        except BaseException:
            self.close()
            raise

    # -- connection ---------------------------------------------------------

    def close(self) -> None:
        """Ends the connection; the program stops this client's motion and,
        if it held control, gives control back to the window."""
        if self._closing:
            return
        self._closing = True
        try:
            self._socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._reader.join()  # it ends everything still waiting
        self._socket.close()

    def __enter__(self) -> "Client":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def call(self, method: str, params: dict | None = None, timeout: float | None = None) -> Any:
        """Sends a request and waits for its answer (at most `timeout` seconds,
        the client's time-out when None, `Client.NO_LIMIT` for no limit);
        raises the error's exception."""
        request_id = next(self._ids)
        answer: queue.Queue = queue.Queue(maxsize=1)
        with self._state_lock:
            if self._lost is not None:
                raise self._lost
            self._pending[request_id] = answer
        message = {"jsonrpc": "2.0", "id": request_id, "method": method}
        if params is not None:
            message["params"] = params
        line = (json.dumps(message, allow_nan=False, ensure_ascii=False) + "\n").encode()
        wait = self.timeout if timeout is None else timeout
        try:
            with self._send_lock:
                self._socket.sendall(line)
            reply = answer.get() if wait == math.inf else answer.get(timeout=wait)
        except queue.Empty:
            raise errors.RequestTimeout(f"no answer to {method} within {wait} s", reason="timeout") from None
        except OSError as error:
            raise self._lost or errors.ConnectionLost(str(error)) from error
        finally:
            with self._state_lock:
                self._pending.pop(request_id, None)
        if "error" in reply:
            raise errors.error_from(reply["error"])
        if "lost" in reply:
            raise reply["lost"]
        return reply.get("result")

    # -- control ------------------------------------------------------------

    def take_control(self, note: str = "") -> dict:
        """Takes control (refused while another script holds it, something
        moves or a project runs); the control state."""
        state = self.call("control.take", {"note": note})
        self.has_control = True
        return state

    def release_control(self) -> dict:
        """Gives control back to the window; refused (ControlUnavailable,
        reason "moving") while this client's own motion runs."""
        state = self.call("control.release")
        self.has_control = False
        return state

    def control_state(self) -> dict:
        """Who holds control: `owner`, `yours`, and for a script `pid`, `note`."""
        return self.call("control.state")

    @contextlib.contextmanager
    def control(self, note: str = "") -> Iterator["Client"]:
        """A block that holds control: `with station.control("scan"): ...`
        takes it on entry and gives it back on exit. When the block ends with
        an exception (Ctrl-C included), this client's moves still running are
        cancelled first."""
        self.take_control(note)
        try:
            yield self
        except BaseException:
            self._cancel_moves()
            if self.has_control:
                with contextlib.suppress(errors.RemoteError):
                    self.release_control()
            raise
        if self.has_control:
            self.release_control()

    # -- the station ----------------------------------------------------------

    def axis(self, name: str | int) -> Axis:
        """The axis of that letter ("X", "Y", "Z", "R", "T1", "T2") or index 0 to 5."""
        return Axis(self, name)

    @property
    def axes(self) -> list[dict]:
        """The axes as the program described them when greeted."""
        return self.info["axes"]

    def speed(self) -> dict:
        """The speed number (0-255) and each configured axis's speed in its unit per second."""
        return self.call("speed.get")

    def set_speed(self, number: int) -> int:
        """Sets the speed number; the number as read back."""
        return self.call("speed.set", {"number": number})["number"]

    def stop_all(self) -> bool:
        """Stops a running project or the motion under way (anyone may)."""
        return self.call("stop.all").get("stopped", False)

    def connect(self, timeout: float | None = None) -> dict:
        """Asks the program to connect to its controller again, once its own
        retries after a lost device have ended (owner only); the program's
        answer."""
        return self.call("station.connect", timeout=timeout)

    def events(self, topics: Iterable[str] = TOPICS, rate: float = 10.0, maxsize: int = DEFAULT_QUEUE) -> EventStream:
        """Events of the topics ("position", "state", "control", "project"),
        positions, state and project at most `rate` times a second; at most
        `maxsize` wait (the oldest are dropped, counted in `dropped`)."""
        return EventStream(self, topics, rate, maxsize)

    # -- inside ---------------------------------------------------------------

    def _letter(self, name: str | int) -> str:
        axes = getattr(self, "info", {}).get("axes", [])
        for axis in axes:
            letter = axis.get("letter", "")
            if name == axis.get("index") or (isinstance(name, str) and name.upper() == letter.upper()):
                return letter
        return str(name)

    def _start(self, method: str, params: dict, axis: str) -> MoveStatus:
        op = self.call(method, params)["op"]
        status = MoveStatus(self, op, axis)
        with self._state_lock:
            ended = self._endings.pop(op, None)
            lost = self._lost
            if ended is None and lost is None:
                self._moves[op] = status
        if ended is not None:
            status._finish(ended, None if ended.get("outcome") == "done" else errors.MoveFailed.of(ended))
        elif lost is not None:
            status._finish(None, lost)
        return status

    def _cancel_moves(self) -> None:
        with self._state_lock:
            running = list(self._moves.values())
        for status in running:
            with contextlib.suppress(errors.RemoteError):
                status.cancel()
            status._ended.wait(self.timeout)  # its end frees control

    def _run_project(self) -> ProjectRun:
        # Registered before asking, so that an end coming right after the
        # answer finds it.
        run = ProjectRun(self)
        with self._state_lock:
            self._runs.append(run)
        try:
            run.status = self.call("project.run")
        except BaseException:
            with self._state_lock:
                if run in self._runs:
                    self._runs.remove(run)
            raise
        return run

    def _add_stream(self, stream: EventStream) -> None:
        with self._state_lock:
            if self._lost is not None:
                raise self._lost
            self._streams.append(stream)

    def _remove_stream(self, stream: EventStream) -> bool:
        with self._state_lock:
            if stream not in self._streams:
                return False
            self._streams.remove(stream)
            return True

    def _subscribed_topics(self) -> set[str]:
        with self._state_lock:
            return {t for s in self._streams for t in s.topics}

    def _ended(self, params: dict) -> None:
        op = params.get("op")
        with self._state_lock:
            status = self._moves.pop(op, None)
            if status is None:
                self._endings[op] = params
                while len(self._endings) > _KEPT_ENDINGS:
                    self._endings.pop(next(iter(self._endings)))
                return
        status._finish(params, None if params.get("outcome") == "done" else errors.MoveFailed.of(params))

    def _notified(self, method: str, params: dict) -> None:
        if method == "op.done":
            self._ended(params)
            return
        if method == "op.progress":
            with self._state_lock:
                status = self._moves.get(params.get("op"))
            if status is not None:
                status.progress = params
            return
        if method == "event.control":
            self.has_control = bool(params.get("yours"))
            callback = self.on_control_change
            if callback is not None:
                self._callbacks.post(lambda: callback(params))
        if method == "event.project" and params.get("event") == "ended":
            with self._state_lock:
                runs, self._runs = self._runs, []
            for run in runs:
                run._finish(params)
        if method.startswith("event."):
            topic = method[len("event."):]
            event = Event(topic, params)
            with self._state_lock:
                streams = [s for s in self._streams if topic in s.topics]
            for stream in streams:
                stream._deliver(event)

    def _read(self) -> None:
        buffer = b""
        # An error the program sent on its own (too many clients, a line too
        # long) before it closed the connection: what the waiting calls get.
        parting: dict | None = None
        try:
            while True:
                chunk = self._socket.recv(65536)
                if not chunk:
                    break
                buffer += chunk
                *lines, buffer = buffer.split(b"\n")
                for line in lines:
                    if not line.strip():
                        continue
                    message = json.loads(line)
                    if "method" in message:
                        self._notified(message["method"], message.get("params") or {})
                        continue
                    with self._state_lock:
                        waiting = self._pending.get(message.get("id"))
                    if waiting is not None:
                        waiting.put(message)
                    elif "error" in message:
                        parting = message
        except (OSError, ValueError):
            pass
        finally:
            self._end_everything(parting)

    def _end_everything(self, parting: dict | None) -> None:
        why = "this client closed the connection" if self._closing else "the program closed the connection"
        lost = errors.ConnectionLost(why, reason="connection-lost")
        with self._state_lock:
            self._lost = lost
            self.closed = True
            pending = list(self._pending.values())
            moves, self._moves = list(self._moves.values()), {}
            runs, self._runs = self._runs, []
            streams, self._streams = self._streams, []
        for waiting in pending:
            with contextlib.suppress(queue.Full):
                waiting.put_nowait(parting or {"lost": lost})
        for status in moves:
            status._finish(None, lost)
        for run in runs:
            run._finish(None, lost)
        for stream in streams:
            stream._end(None if self._closing else lost)
        self._callbacks.end()
