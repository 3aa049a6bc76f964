"""The thread that runs the user's callbacks, apart from the thread that reads
the connection: a callback may call the client (start the next move, read a
position) and wait for its answer."""

from __future__ import annotations

import logging
import queue
import threading
from typing import Callable

_log = logging.getLogger("orvane")
_END = object()


class CallbackThread:
    """Runs callables one at a time, in the order they were handed in. A
    callback that raises is logged (logger "orvane") and the next one runs."""

    def __init__(self) -> None:
        self._queue: queue.SimpleQueue = queue.SimpleQueue()
        self._lock = threading.Lock()
        self._ending = False
        self._thread = threading.Thread(target=self._run, name="orvane-remote-callbacks", daemon=True)
        self._thread.start()

    def post(self, callback: Callable[[], None]) -> None:
        """Runs `callback` on the thread; once the thread has ended (the
        connection did), in the caller's thread at once."""
        with self._lock:
            if not self._ending:
                self._queue.put(callback)
                return
        _call(callback)

    def end(self) -> None:
        """Ends the thread once the callbacks handed in so far have run."""
        with self._lock:
            self._ending = True
            self._queue.put(_END)

    def _run(self) -> None:
        while (callback := self._queue.get()) is not _END:
            _call(callback)


def _call(callback: Callable[[], None]) -> None:
    try:
        callback()
    except Exception:
        _log.exception("a callback of the remote-control client raised")
