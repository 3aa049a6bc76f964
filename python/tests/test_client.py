"""The client against a stand-in for the program: lost connections, callbacks,
bounded event queues, time-outs, Ctrl-C, and methods the program may not have
yet (station.connect, project.dryrun)."""

import itertools
import threading

import pytest

import orvane
from fakestation import NO_ANSWER, Error


def numbered_ops():
    ops = itertools.count(1)
    return lambda params: {"op": next(ops)}


def test_a_dropped_connection_ends_everything_still_waiting(fake):
    station = fake({"axis.move": numbered_ops(), "project.run": {"running": True}, "subscribe": {"topics": []},
                    "op.wait": NO_ANSWER})
    client = orvane.connect(station.path)
    move = client.axis("X").set(5)
    ended = threading.Event()
    move.add_callback(lambda status: ended.set())
    run = client.project.run()
    stream = client.events(["position"])
    station.push("event.position", {"axes": []})
    waiting = []
    waiter = threading.Thread(target=lambda: waiting.append(
        pytest.raises(orvane.ConnectionLost, client.call, "op.wait", {"op": 1}, timeout=client.NO_LIMIT)))
    waiter.start()
    station.request("op.wait")

    station.hang_up()

    lost = move.exception(timeout=10)
    assert isinstance(lost, orvane.ConnectionLost) and isinstance(lost, ConnectionError)
    assert move.done and not move.success and move.outcome == "connection-lost"
    with pytest.raises(orvane.ConnectionLost):
        move.wait()
    with pytest.raises(orvane.ConnectionLost):
        run.wait()
    assert next(stream).topic == "position"  # what came before the end is still read
    with pytest.raises(orvane.ConnectionLost):
        next(stream)
    waiter.join(10)
    assert waiting and not waiter.is_alive()
    with pytest.raises(orvane.ConnectionLost):
        client.axis("X").read()
    with pytest.raises(orvane.ConnectionLost):
        client.events(["state"])
    client.close()
    assert ended.wait(10)  # the callback given before the end ran
    late = []
    move.add_callback(late.append)  # and one given after the end runs at once
    assert late == [move]


def test_closing_the_client_ends_its_streams_and_moves(fake):
    station = fake({"axis.move": {"op": 1}, "subscribe": {"topics": []}})
    client = orvane.connect(station.path)
    move = client.axis("X").set(5)
    stream = client.events(["position"])
    client.close()
    assert list(stream) == []
    assert "this client closed" in str(move.exception(10))


def test_a_callback_may_start_the_next_move(fake):
    station = fake({"axis.move": numbered_ops()})
    with orvane.Client(station.path, timeout=3) as client:
        x = client.axis("X")
        started = []
        chained = threading.Event()

        def next_move(status):
            started.append(x.set(status.position + 1))
            chained.set()

        x.set(1).add_callback(next_move)
        station.push("op.done", {"op": 1, "outcome": "done", "axis": "X", "position": 1, "unit": "mm"})
        assert chained.wait(10)
        assert started[0].op == 2
        assert station.request("axis.move")["params"] == {"axis": "X", "to": 1}
        assert station.request("axis.move")["params"] == {"axis": "X", "to": 2}


def test_a_control_change_callback_may_call_the_client(fake):
    station = fake({"control.state": {"owner": "window", "yours": False}})
    with orvane.Client(station.path, timeout=3) as client:
        states = []
        asked = threading.Event()
        client.on_control_change = lambda change: (states.append(client.control_state()), asked.set())
        station.push("event.control", {"owner": "window", "yours": False, "reason": "taken-back"})
        assert asked.wait(10)
        assert states == [{"owner": "window", "yours": False}] and not client.has_control


def test_an_event_queue_keeps_the_newest_and_counts_the_dropped(fake):
    station = fake({"subscribe": {"topics": ["position"]}, "control.state": {"owner": "window"}})
    with orvane.connect(station.path) as client:
        stream = client.events(["position"], maxsize=5)
        for n in range(12):
            station.push("event.position", {"n": n})
        client.control_state()  # answered after the events: they have all arrived
        assert [stream.get(0).data["n"] for _ in range(5)] == [7, 8, 9, 10, 11]
        assert stream.dropped == 7
        with pytest.raises(TimeoutError):
            stream.get(0)


@pytest.mark.parametrize("cancel, cancelled, says", [
    ({"stopped": True}, True, "it was cancelled"),
    ({"stopped": False}, False, "it ended before it could be cancelled"),
    (Error(1030, "There is no operation 1.", "no-such-op"), False, "could not be cancelled: There is no operation 1."),
])
def test_a_move_timeout_says_whether_the_move_was_cancelled(fake, cancel, cancelled, says):
    station = fake({"axis.move": {"op": 1}, "op.cancel": cancel})
    with orvane.connect(station.path) as client:
        move = client.axis("X").set(5)
        with pytest.raises(orvane.MoveTimeout) as timed_out:
            move.wait(0.05)  # the stand-in never ends the move
    assert timed_out.value.cancelled is cancelled
    assert says in str(timed_out.value)
    assert station.request("op.cancel")["params"] == {"op": 1}


@pytest.mark.parametrize("start, cancel", [
    (lambda client: client.axis("X").set(5), "op.cancel"),
    (lambda client: client.project.run(), "project.stop"),
])
def test_ctrl_c_in_a_wait_stops_the_motion_before_it_goes_on(fake, ctrl_c, start, cancel):
    station = fake({"axis.move": {"op": 1}, "op.cancel": {"stopped": True}, "project.run": {"running": True},
                    "project.stop": {"stopped": True}})
    with orvane.connect(station.path) as client:
        waiting = start(client)
        ctrl_c()
        with pytest.raises(KeyboardInterrupt):
            waiting.wait()
        assert station.request(cancel, timeout=0)  # already asked for when the interrupt went on


def test_methods_pass_on_what_they_are_given(fake):
    dry = {"verdict": "can-run", "duration": 12.5, "commands": 40}
    station = fake({"project.open": {"name": "scans/a.arp"}, "project.dryrun": dry,
                    "station.connect": {"connected": True}})
    with orvane.connect(station.path) as client:
        for path in ("scans/a.arp", "~/b.arp", "/data/c.arp"):
            client.project.open(path)
            assert station.request("project.open")["params"] == {"path": path}  # resolved on the station's side
        assert client.project.dryrun() == dry
        assert "params" not in station.request("project.dryrun")
        client.project.dryrun(rehearse=False)
        assert station.request("project.dryrun")["params"] == {"rehearse": False}
        assert client.connect() == {"connected": True}
        assert "params" not in station.request("station.connect")
        station.answers["station.connect"] = Error(1010, "The window has control.", "not-owner")
        with pytest.raises(orvane.NotOwner):
            client.connect()


def test_refusals_name_their_cause():
    refused = orvane.errors.error_from({"code": 1040, "message": "Failed to open file.",
                                        "data": {"reason": "project-open", "line": 5, "why": "not a project file"}})
    assert isinstance(refused, orvane.ProjectRefused)
    assert str(refused) == "Failed to open file. (line 5, why not a project file)"
    assert refused.data["line"] == 5
    cases = [
        ({"outcome": "stopped", "reason": "window"}, "operation 4 on X stopped: stopped in the window (Stop or Esc)"),
        ({"outcome": "failed", "reason": "busy", "message": "The device is busy, Please terminate after use."},
         "operation 4 on X failed: The device is busy, Please terminate after use."),
        ({"outcome": "failed", "reason": "device-lost", "position": None}, "operation 4 on X failed: the controller"
                                                                           " was lost"),
        ({"outcome": "stopped", "reason": "cancelled", "position": 2.5, "unit": "mm"},
         "operation 4 on X stopped: cancelled by a script; the axis stands at 2.5 mm"),
    ]
    for done, text in cases:
        failed = orvane.MoveFailed.of(dict(done, op=4, axis="X"))
        assert str(failed) == text
        assert failed.reason == done["reason"]


def test_readings_keep_the_estimates_and_have_the_shape_of_a_bluesky_reading(fake):
    answer = {"axis": "X", "index": 0, "steps": 400, "position": 1.0, "unit": "mm", "reference_zero": 0,
              "zero_flag": False, "trust": "trusted", "moving": True, "estimated_steps": 1200.5,
              "estimated_position": 3.00125}
    station = fake({"axis.read": answer})
    with orvane.connect(station.path) as client:
        x = client.axis(0)
        reading = x.read()
    assert x.name == "X" and station.request("axis.read")["params"] == {"axis": "X"}
    assert (reading.estimated_steps, reading.estimated_position) == (1200.5, 3.00125)
    assert dict(reading) == {"X": {"value": 1.0, "timestamp": reading.timestamp}}


def test_stations_lists_those_that_answer(fake, tmp_path):
    fake(name="control.sock")
    fake(name="control-port3.sock")
    fake(name="control-port2.sock", hello={"port": 7})  # a program that names its port
    fake(name="control-port12.sock").close()  # a socket left behind: nobody listens
    (tmp_path / "control-port4.sock.lock").write_text("")
    (tmp_path / "notes.txt").write_text("")
    found = orvane.stations(str(tmp_path))
    assert [(s.path, s.port, s.program) for s in found] == [
        (str(tmp_path / "control.sock"), None, "fake station"),
        (str(tmp_path / "control-port2.sock"), 7, "fake station"),
        (str(tmp_path / "control-port3.sock"), 3, "fake station"),
    ]
    assert orvane.stations(str(tmp_path / "missing")) == []


def test_every_public_name_is_documented():
    import inspect
    assert orvane.__version__
    undocumented = []
    for name in orvane.__all__:
        thing = getattr(orvane, name)
        if inspect.isclass(thing) or inspect.isfunction(thing):
            if not inspect.getdoc(thing):
                undocumented.append(name)
            if inspect.isclass(thing):
                undocumented += [f"{name}.{member}" for member, value in vars(thing).items()
                                 if not member.startswith("_") and (callable(value) or isinstance(value, property))
                                 and not inspect.getdoc(value)]
    assert undocumented == []
    assert {"ConnectionLost", "MoveTimeout", "ProjectRefused", "RemoteError"} <= set(orvane.__all__)
