"""Events the program pushes to a subscriber, as an iterator with a bounded
queue: a reader that falls behind loses the oldest events, counted."""

from __future__ import annotations

import collections
import threading
import time
from dataclasses import dataclass
from typing import TYPE_CHECKING, Iterable, Iterator

from . import errors

if TYPE_CHECKING:
    from .client import Client

__all__ = ["Event", "EventStream"]

DEFAULT_QUEUE = 1000


@dataclass(frozen=True)
class Event:
    """One event of the program."""

    topic: str
    """"position", "state", "control" or "project"."""
    data: dict
    """The event's params (see docs/remote-protocol.md)."""


class EventStream:
    """Events of some topics, as an iterator. Iteration ends when the stream
    is closed; when the connection ends, it raises ConnectionLost. At most
    `maxsize` events wait: past that the oldest is dropped and counted in
    `dropped`."""

    def __init__(self, client: "Client", topics: Iterable[str], rate: float, maxsize: int = DEFAULT_QUEUE):
        if maxsize < 1:
            raise ValueError("maxsize must be at least 1")
        self._client = client
        self.topics = tuple(topics)
        """The topics it receives."""
        self.maxsize = maxsize
        """How many events may wait."""
        self.dropped = 0
        """How many events were dropped because `maxsize` were waiting."""
        self._events: collections.deque = collections.deque()
        self._changed = threading.Condition()
        self._closed = False
        self._lost: errors.ConnectionLost | None = None
        client._add_stream(self)
        try:
            client.call("subscribe", {"topics": list(self.topics), "rate": rate})
        except BaseException:
            client._remove_stream(self)
            raise

    def __iter__(self) -> Iterator[Event]:
        return self

    def __next__(self) -> Event:
        event = self._next(None)
        if event is None:
            raise StopIteration
        return event

    def get(self, timeout: float | None = None) -> Event:
        """The next event; TimeoutError when none comes in time,
        ConnectionLost when the stream was closed or the connection ended."""
        event = self._next(timeout)
        if event is None:
            raise errors.ConnectionLost("the event stream was closed")
        return event

    def _next(self, timeout: float | None) -> Event | None:
        deadline = None if timeout is None else time.monotonic() + timeout
        with self._changed:
            while not self._events:
                if self._lost is not None:
                    raise self._lost
                if self._closed:
                    return None
                left = None if deadline is None else deadline - time.monotonic()
                if left is not None and left <= 0:
                    raise TimeoutError(f"no event within {timeout} s")
                self._changed.wait(left)
            return self._events.popleft()

    def close(self) -> None:
        """Ends the stream; the topics nobody else listens to are unsubscribed."""
        if not self._client._remove_stream(self):
            return
        still = self._client._subscribed_topics()
        gone = [t for t in self.topics if t not in still]
        try:
            if gone and not self._client.closed:
                self._client.call("unsubscribe", {"topics": gone})
        finally:
            self._end(None)

    def __enter__(self) -> "EventStream":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _deliver(self, event: Event) -> None:
        with self._changed:
            if len(self._events) >= self.maxsize:
                self._events.popleft()
                self.dropped += 1
            self._events.append(event)
            self._changed.notify_all()

    def _end(self, lost: errors.ConnectionLost | None) -> None:
        with self._changed:
            self._closed = True
            self._lost = lost
            self._changed.notify_all()
