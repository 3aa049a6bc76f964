"""A client of Orvane's remote control: JSON-RPC 2.0 over a Unix socket, one
JSON object per line. A reader thread takes the program's answers and events;
every call waits at most its time-out."""

from __future__ import annotations

import itertools
import json
import os
import queue
import socket
import tempfile
import threading
import time
from dataclasses import dataclass
from typing import Any, Callable, Iterable, Iterator

from . import errors

PROTOCOL = 1
DEFAULT_TIMEOUT = 10.0
TOPICS = ("position", "state", "control", "project")
_KEPT_ENDINGS = 256  # op.done of operations nobody looked at yet


def socket_path() -> str:
    """Where a program of this user listens: $XDG_RUNTIME_DIR/orvane/control.sock,
    or, without a runtime folder, <temporary folder>/orvane-<uid>/control.sock."""
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime:
        return os.path.join(runtime, "orvane", "control.sock")
    return os.path.join(tempfile.gettempdir(), f"orvane-{os.getuid()}", "control.sock")


def connect(path: str | None = None, timeout: float = DEFAULT_TIMEOUT) -> "Client":
    """Connects to the program (a socket path, for example the local end of
    `ssh -L LOCAL.sock:REMOTE.sock host`) and greets it. Use it in `with`."""
    return Client(path or socket_path(), timeout)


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


@dataclass(frozen=True)
class Event:
    topic: str  # "position", "state", "control" or "project"
    data: dict


class MoveStatus:
    """An operation (a move or a homing) the program runs. Returned at once;
    `done` turns true when the program reports its end."""

    def __init__(self, client: "Client", op: int, axis: str):
        self._client = client
        self.op = op
        self.axis = axis
        self.progress: dict | None = None
        self.result: dict | None = None
        self._ended = threading.Event()
        self._callbacks: list[Callable[[MoveStatus], None]] = []
        self._lock = threading.Lock()

    @property
    def done(self) -> bool:
        return self._ended.is_set()

    @property
    def success(self) -> bool | None:
        """True when the move ended as asked, False when it was stopped or
        failed, None while it runs."""
        if not self.done:
            return None
        return self.result.get("outcome") == "done"

    @property
    def position(self) -> float | None:
        if self.result is not None:
            return self.result.get("position")
        return self.progress.get("position") if self.progress else None

    def add_callback(self, callback: Callable[["MoveStatus"], None]) -> None:
        """Calls `callback(status)` when the move ends (at once when it has)."""
        with self._lock:
            if not self.done:
                self._callbacks.append(callback)
                return
        callback(self)

    def wait(self, timeout: float | None = None) -> "MoveStatus":
        """Waits for the end. Past `timeout` seconds the move is cancelled and
        MoveTimeout raised; a move that was stopped or failed raises MoveFailed."""
        if not self._ended.wait(timeout):
            try:
                self.cancel()
            finally:
                raise errors.MoveTimeout(f"operation {self.op} did not end within {timeout} s; it was cancelled",
                                         reason="timeout")
        if not self.success:
            raise errors.MoveFailed(self.result.get("message") or f"operation {self.op} {self.result.get('outcome')}",
                                    reason=self.result.get("reason") or "", data=self.result)
        return self

    def cancel(self) -> bool:
        """Stops the motion of this operation; False when it had ended."""
        return self._client.call("op.cancel", {"op": self.op}).get("stopped", False)

    def _finish(self, result: dict) -> None:
        with self._lock:
            self.result = result
            self._ended.set()
            callbacks, self._callbacks = self._callbacks, []
        for callback in callbacks:
            callback(self)

    def __repr__(self) -> str:
        state = self.result.get("outcome") if self.result else "running"
        return f"<MoveStatus op={self.op} axis={self.axis} {state}>"


@dataclass(frozen=True)
class Reading:
    axis: str
    steps: int
    position: float  # in the axis's unit
    unit: str | None
    reference_zero: int
    zero_flag: bool
    trust: str  # "trusted", "untrusted" or "unknown"
    moving: bool


class Axis:
    """One axis, by its letter ("X", "Y", "Z", "R", "T1", "T2") or index 0 to 5."""

    def __init__(self, client: "Client", name: str | int):
        self._client = client
        self.name = name

    def set(self, value: float, unit: str | None = None) -> MoveStatus:
        """Moves to `value` (in `unit`: "step", "mm" or "deg"; the axis's unit when None)."""
        return self._move("to", value, unit)

    def move_by(self, value: float, unit: str | None = None) -> MoveStatus:
        """Moves by `value` from where the axis stands."""
        return self._move("by", value, unit)

    def _move(self, key: str, value: float, unit: str | None) -> MoveStatus:
        params: dict[str, Any] = {"axis": self.name, key: value}
        if unit is not None:
            params["unit"] = unit
        return self._client._start("axis.move", params, str(self.name))

    def home(self, mode: int = 0) -> MoveStatus:
        """Homes the axis; mode 1 brings it back to where it was."""
        return self._client._start("axis.home", {"axis": self.name, "mode": mode}, str(self.name))

    def read(self) -> Reading:
        r = self._client.call("axis.read", {"axis": self.name})
        return Reading(r["axis"], r["steps"], r["position"], r["unit"], r["reference_zero"], r["zero_flag"],
                       r["trust"], r["moving"])

    def describe(self) -> dict:
        return self._client.call("axis.describe", {"axis": self.name})

    def stop(self) -> bool:
        return self._client.call("axis.stop", {"axis": self.name}).get("stopped", False)


class ProjectRun:
    """A project run the program has started; `wait()` for its end."""

    def __init__(self, status: dict):
        self.status = status
        self.end: dict | None = None
        self._ended = threading.Event()

    @property
    def done(self) -> bool:
        return self._ended.is_set()

    def wait(self, timeout: float | None = None) -> dict:
        """The end ({"outcome": "completed" | "stopped" | "refused", "messages", "run_time"})."""
        if not self._ended.wait(timeout):
            raise errors.RequestTimeout(f"the project did not end within {timeout} s", reason="timeout")
        return self.end

    def _finish(self, end: dict) -> None:
        self.end = end
        self._ended.set()


class Project:
    """The window's auto-run project."""

    def __init__(self, client: "Client"):
        self._client = client

    def open(self, path: str) -> dict:
        return self._client.call("project.open", {"path": os.path.abspath(path)})

    def validate(self) -> None:
        self._client.call("project.validate")

    def run(self) -> ProjectRun:
        return self._client._run_project()

    def pause(self) -> dict:
        return self._client.call("project.pause")

    def resume(self) -> dict:
        return self._client.call("project.continue")

    def stop(self) -> None:
        self._client.call("project.stop")

    def status(self) -> dict:
        return self._client.call("project.status")


class EventStream:
    """Events of some topics, as an iterator; ends when closed or when the
    connection ends."""

    _END = object()

    def __init__(self, client: "Client", topics: Iterable[str], rate: float):
        self._client = client
        self.topics = tuple(topics)
        self._queue: queue.Queue = queue.Queue()
        client._streams.append(self)
        client.call("subscribe", {"topics": list(self.topics), "rate": rate})

    def __iter__(self) -> Iterator[Event]:
        return self

    def __next__(self) -> Event:
        item = self._queue.get()
        if item is self._END:
            raise StopIteration
        return item

    def get(self, timeout: float | None = None) -> Event:
        """The next event; TimeoutError when none comes in time."""
        try:
            item = self._queue.get(timeout=timeout)
        except queue.Empty:
            raise TimeoutError(f"no event within {timeout} s") from None
        if item is self._END:
            raise errors.ConnectionLost("the event stream has ended")
        return item

    def close(self) -> None:
        if self not in self._client._streams:
            return
        self._client._streams.remove(self)
        still = {t for s in self._client._streams for t in s.topics}
        gone = [t for t in self.topics if t not in still]
        if gone and not self._client.closed:
            self._client.call("unsubscribe", {"topics": gone})
        self._queue.put(self._END)

    def __enter__(self) -> "EventStream":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _deliver(self, event: Event | object) -> None:
        self._queue.put(event)


class Client:
    """A connection to the program. Use `connect()`."""

    def __init__(self, path: str, timeout: float = DEFAULT_TIMEOUT, protocol: int = PROTOCOL):
        self.path = path
        self.timeout = timeout
        self.closed = False
        self.has_control = False
        self.on_control_change: Callable[[dict], None] | None = None
        self._socket = _connected(path, timeout)
        self._send_lock = threading.Lock()
        self._state_lock = threading.Lock()
        self._ids = itertools.count(1)
        self._pending: dict[int, queue.Queue] = {}
        self._moves: dict[int, MoveStatus] = {}
        self._endings: dict[int, dict] = {}
        self._runs: list[ProjectRun] = []
        self._streams: list[EventStream] = []
        self._reader = threading.Thread(target=self._read, name="orvane-remote-reader", daemon=True)
        self._reader.start()
        try:
            self.info = self.call("hello", {"protocol": protocol})
        except BaseException:
            self.close()
            raise
        self.project = Project(self)

    # -- connection ---------------------------------------------------------

    def close(self) -> None:
        if self.closed:
            return
        self.closed = True
        try:
            self._socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._socket.close()

    def __enter__(self) -> "Client":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def call(self, method: str, params: dict | None = None, timeout: float | None = None) -> Any:
        """Sends a request and waits for its answer; raises the error's exception."""
        if self.closed:
            raise errors.ConnectionLost("the connection is closed")
        request_id = next(self._ids)
        answer: queue.Queue = queue.Queue(maxsize=1)
        with self._state_lock:
            self._pending[request_id] = answer
        message = {"jsonrpc": "2.0", "id": request_id, "method": method}
        if params is not None:
            message["params"] = params
        line = (json.dumps(message, allow_nan=False, ensure_ascii=False) + "\n").encode()
        try:
            with self._send_lock:
                self._socket.sendall(line)
            reply = answer.get(timeout=self.timeout if timeout is None else timeout)
        except queue.Empty:
            raise errors.RequestTimeout(f"no answer to {method} within {self.timeout} s", reason="timeout") from None
        except OSError as error:
            raise errors.ConnectionLost(str(error)) from error
        finally:
            with self._state_lock:
                self._pending.pop(request_id, None)
        if reply is None:
            raise errors.ConnectionLost("the program closed the connection")
        if "error" in reply:
            raise errors.error_from(reply["error"])
        return reply.get("result")

    # -- control ------------------------------------------------------------

    def take_control(self, note: str = "") -> dict:
        state = self.call("control.take", {"note": note})
        self.has_control = True
        return state

    def release_control(self) -> dict:
        state = self.call("control.release")
        self.has_control = False
        return state

    def control_state(self) -> dict:
        return self.call("control.state")

    # -- axes, speed, stops ---------------------------------------------------

    def axis(self, name: str | int) -> Axis:
        return Axis(self, name)

    @property
    def axes(self) -> list[dict]:
        """The axes as the program described them when greeted."""
        return self.info["axes"]

    def speed(self) -> dict:
        return self.call("speed.get")

    def set_speed(self, number: int) -> int:
        return self.call("speed.set", {"number": number})["number"]

    def stop_all(self) -> bool:
        return self.call("stop.all").get("stopped", False)

    def events(self, topics: Iterable[str] = TOPICS, rate: float = 10.0) -> EventStream:
        """Events of the topics ("position", "state", "control", "project"),
        positions, state and project at most `rate` times a second."""
        return EventStream(self, topics, rate)

    # -- inside ---------------------------------------------------------------

    def _start(self, method: str, params: dict, axis: str) -> MoveStatus:
        op = self.call(method, params)["op"]
        status = MoveStatus(self, op, axis)
        with self._state_lock:
            self._moves[op] = status
            ended = self._endings.pop(op, None)
        if ended is not None:
            self._ended(ended)
        return status

    def _run_project(self) -> ProjectRun:
        # Registered before asking, so that an end coming right after the
        # answer finds it.
        run = ProjectRun({})
        with self._state_lock:
            self._runs.append(run)
        try:
            run.status = self.call("project.run")
        except BaseException:
            with self._state_lock:
                self._runs.remove(run)
            raise
        return run

    def _ended(self, params: dict) -> None:
        op = params.get("op")
        with self._state_lock:
            status = self._moves.pop(op, None)
            if status is None:
                self._endings[op] = params
                while len(self._endings) > _KEPT_ENDINGS:
                    self._endings.pop(next(iter(self._endings)))
                return
        status._finish(params)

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
            if self.on_control_change is not None:
                self.on_control_change(params)
        if method == "event.project" and params.get("event") == "ended":
            with self._state_lock:
                runs, self._runs = self._runs, []
            for run in runs:
                run._finish(params)
        if method.startswith("event."):
            topic = method[len("event."):]
            event = Event(topic, params)
            for stream in list(self._streams):
                if topic in stream.topics:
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
            self.closed = True
            with self._state_lock:
                pending = list(self._pending.values())
            for waiting in pending:
                try:
                    waiting.put_nowait(parting)
                except queue.Full:
                    pass
            for stream in list(self._streams):
                stream._deliver(EventStream._END)
