"""The window's auto-run project: open, check, dry run, run, pause, resume, stop."""

from __future__ import annotations

import threading
from typing import TYPE_CHECKING, Any

from . import errors

if TYPE_CHECKING:
    from .client import Client

__all__ = ["Project", "ProjectRun"]


class ProjectRun:
    """A project run the program has started; `wait()` for its end."""

    def __init__(self, client: "Client"):
        self._client = client
        self.status: dict = {}
        """The project status the program answered when the run got under way."""
        self.end: dict | None = None
        """The end: {"outcome": "completed" | "stopped" | "refused", "messages", "run_time"}."""
        self._error: errors.ConnectionLost | None = None
        self._ended = threading.Event()

    @property
    def done(self) -> bool:
        """Whether the run has ended (or the connection did)."""
        return self._ended.is_set()

    def wait(self, timeout: float | None = None) -> dict:
        """Waits for the end and returns it. RequestTimeout past `timeout`
        seconds (the run goes on); ConnectionLost when the connection ends
        first. Ctrl-C while waiting stops the project before the
        KeyboardInterrupt goes on."""
        try:
            ended = self._ended.wait(timeout)
        except KeyboardInterrupt:
            try:
                self._client.project.stop()
            except errors.RemoteError:
                pass  # the connection is gone or the run has just ended
            raise
        if not ended:
            raise errors.RequestTimeout(f"the project did not end within {timeout} s; it goes on", reason="timeout")
        if self._error is not None:
            raise self._error
        return self.end

    def _finish(self, end: dict | None, error: errors.ConnectionLost | None = None) -> None:
        if self.done:
            return
        self.end = end
        self._error = error
        self._ended.set()


class Project:
    """The window's auto-run project (`Client.project`). Paths are the
    station's: they are sent as given and resolved on the station's machine,
    which need not be this one (a forwarded socket)."""

    def __init__(self, client: "Client"):
        self._client = client

    def open(self, path: str) -> dict:
        """Opens a project file on the station into the auto-run panel; the
        project status. ProjectRefused says why a file was not taken."""
        return self._client.call("project.open", {"path": str(path)})

    def validate(self) -> None:
        """Runs the auto-run panel's check of the project; ProjectRefused with its message when it fails."""
        self._client.call("project.validate")

    def dryrun(self, timeout: float | None = None, **params: Any) -> dict:
        """The dry run of the open project, as the program reports it (see
        docs/remote-protocol.md for its fields); `params` are passed on as they
        are. Waits for the answer without a limit unless `timeout` is given:
        a rehearsal may take a while."""
        return self._client.call("project.dryrun", params or None,
                                 timeout=self._client.NO_LIMIT if timeout is None else timeout)

    def run(self) -> ProjectRun:
        """Starts the run; returns once it is under way."""
        return self._client._run_project()

    def pause(self) -> dict:
        """Pauses the run; the project status."""
        return self._client.call("project.pause")

    def resume(self) -> dict:
        """Continues a paused run; the project status."""
        return self._client.call("project.continue")

    def stop(self) -> None:
        """Stops the run (anyone may)."""
        self._client.call("project.stop")

    def status(self) -> dict:
        """The project's name, run state, cycle, step, repetition, percentages and run time."""
        return self._client.call("project.status")
