"""Drive a running Orvane motion-control application from Python.

    import orvane
    with orvane.connect() as station:
        station.take_control("raster scan")
        x = station.axis("X")
        x.set(12.5).wait(30)
        print(x.read().position)
"""

from .client import (PROTOCOL, Axis, Client, Event, EventStream, MoveStatus, Project, ProjectRun, Reading, connect,
                     socket_path)
from .errors import *  # noqa: F401,F403  the exception classes

__all__ = ["PROTOCOL", "Axis", "Client", "Event", "EventStream", "MoveStatus", "Project", "ProjectRun", "Reading",
           "connect", "socket_path"]
