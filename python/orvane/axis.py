"""One axis of the station: moves, homing, readings and its description, the
latter two also in the shape Bluesky-style tools expect."""

from __future__ import annotations

import time
from collections.abc import Mapping
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Any, Iterator

from .status import MoveStatus

if TYPE_CHECKING:
    from .client import Client

__all__ = ["Axis", "Description", "Reading"]


@dataclass(frozen=True)
class Reading(Mapping):
    """An axis.read of the program. Also a mapping in the shape of a
    Bluesky-style reading: `{axis: {"value": position, "timestamp": t}}`."""

    axis: str
    """The axis's letter ("X", ...)."""
    steps: int
    """The controller's count."""
    position: float
    """In the axis's unit (steps for an axis in steps)."""
    unit: str | None
    reference_zero: int
    zero_flag: bool
    trust: str
    """"trusted", "untrusted" or "unknown" (from the motion journal)."""
    moving: bool
    estimated_steps: float | None = None
    """While it moves: where it should be by now, in steps (the controller
    reports positions only when a move ends)."""
    estimated_position: float | None = None
    """The same in the axis's unit."""
    timestamp: float = field(default_factory=time.time)
    """When the answer came (seconds since the epoch)."""

    @classmethod
    def of(cls, answer: dict) -> "Reading":
        """The reading of an axis.read answer (or an entry of event.position)."""
        return cls(answer["axis"], answer["steps"], answer["position"], answer.get("unit"),
                   answer.get("reference_zero", 0), answer.get("zero_flag", False), answer.get("trust", "unknown"),
                   answer.get("moving", False), answer.get("estimated_steps"), answer.get("estimated_position"))

    def __getitem__(self, key: str) -> dict:
        if key != self.axis:
            raise KeyError(key)
        return {"value": self.position, "timestamp": self.timestamp}

    def __iter__(self) -> Iterator[str]:
        return iter((self.axis,))

    def __len__(self) -> int:
        return 1


class Description(Mapping):
    """An axis.describe of the program. Its fields are attributes
    (`stage`, `unit`, `limits`, `speed`, ... as `fields`); as a mapping it has
    the shape of Bluesky-style data keys: `{axis: {"source", "dtype", "shape",
    "units", "lower_ctrl_limit", "upper_ctrl_limit"}}`."""

    def __init__(self, fields: dict, source: str):
        self.fields = fields
        """The program's answer as it came."""
        self._source = source

    def __getattr__(self, name: str) -> Any:
        try:
            return self.__dict__["fields"][name]
        except KeyError:
            raise AttributeError(name) from None

    @property
    def data_key(self) -> dict:
        """The data key of the axis's reading."""
        key = {"source": self._source, "dtype": "number", "shape": [], "units": self.fields.get("unit") or "step"}
        limits = self.fields.get("limits")
        if limits:
            key["lower_ctrl_limit"] = limits.get("low")
            key["upper_ctrl_limit"] = limits.get("high")
        return key

    def __getitem__(self, key: str) -> dict:
        if key != self.fields.get("letter"):
            raise KeyError(key)
        return self.data_key

    def __iter__(self) -> Iterator[str]:
        return iter((self.fields.get("letter"),))

    def __len__(self) -> int:
        return 1

    def __repr__(self) -> str:
        return f"Description({self.fields!r})"


class Axis:
    """One axis, by its letter ("X", "Y", "Z", "R", "T1", "T2") or index 0 to 5.

    Besides its own methods it has what Bluesky-style tools ask of a movable:
    `name`, `parent`, `set`, `read`, `describe`, `read_configuration`,
    `describe_configuration`, `hints`, `position` and `stop(success=False)`."""

    parent = None
    """No parent device: an axis stands alone."""

    def __init__(self, client: "Client", name: str | int):
        self._client = client
        self.name = client._letter(name)
        """The axis's letter as the program names it ("X"), or the name as given when unknown."""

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
        return self._client._start("axis.move", params, self.name)

    def home(self, mode: int = 0) -> MoveStatus:
        """Homes the axis; mode 1 brings it back to where it was."""
        return self._client._start("axis.home", {"axis": self.name, "mode": mode}, self.name)

    def read(self) -> Reading:
        """The axis's position now (see Reading; while it moves, with estimates)."""
        return Reading.of(self._client.call("axis.read", {"axis": self.name}))

    def describe(self) -> Description:
        """The axis's stage, unit, limits, speed and reference zero."""
        return Description(self._client.call("axis.describe", {"axis": self.name}),
                           f"orvane:{self._client.path}:{self.name}")

    @property
    def position(self) -> float:
        """The position now, in the axis's unit."""
        return self.read().position

    def read_configuration(self) -> dict:
        """Nothing: an axis has no configuration readings."""
        return {}

    def describe_configuration(self) -> dict:
        """Nothing: an axis has no configuration readings."""
        return {}

    @property
    def hints(self) -> dict:
        """The field worth plotting: the axis's position."""
        return {"fields": [self.name]}

    def stop(self, success: bool = False) -> bool:
        """Stops the axis (the controller has one stop for all axes); True when
        a stop was sent. `success` is taken for Bluesky-style callers and not used."""
        return self._client.call("axis.stop", {"axis": self.name}).get("stopped", False)

    def __repr__(self) -> str:
        return f"<Axis {self.name}>"
