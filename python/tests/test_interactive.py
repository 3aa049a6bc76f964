"""The client on the real program as an interactive user and a Bluesky-style
tool use it: Ctrl-C, control blocks, callbacks, the shapes of readings and
descriptions, the list of stations."""

import re
import threading
from pathlib import Path

import pytest

import orvane
from station import Station, under_way

README = Path(__file__).resolve().parents[2] / "README.md"


def slow_move(client, target=90):
    client.set_speed(0)  # about 0.08 mm/s, even twenty times faster
    return client.axis("X").set(target)


def test_ctrl_c_in_wait_cancels_the_move_before_it_goes_on(station, ctrl_c):
    with station.connect() as client:
        client.take_control("interactive")
        move = slow_move(client)
        ctrl_c()
        with pytest.raises(KeyboardInterrupt):
            move.wait()
        failed = move.exception(10)
        assert isinstance(failed, orvane.MoveFailed) and failed.reason == "cancelled"
        assert not client.axis("X").read().moving


def test_release_is_refused_while_the_own_motion_runs(station):
    with station.connect() as client:
        client.take_control("moving")
        move = slow_move(client)
        with pytest.raises(orvane.ControlUnavailable) as refused:
            client.release_control()
        assert refused.value.reason == "moving"
        assert client.has_control and client.control_state()["yours"]
        assert move.cancel()
        move.exception(10)
        client.release_control()
        assert client.control_state()["owner"] == "window"


def test_a_control_block_takes_control_and_gives_it_back(station):
    with station.connect() as client, station.connect() as other:
        with client.control("block"):
            assert other.control_state()["note"] == "block"
            client.axis("X").set(1).wait(30)
        assert other.control_state()["owner"] == "window" and not client.has_control

        with pytest.raises(ZeroDivisionError):  # a block that fails while its move runs
            with client.control("failing"):
                move = slow_move(client)
                1 / 0
        assert move.done and move.result["reason"] == "cancelled"
        assert other.control_state()["owner"] == "window"


def test_callbacks_chain_moves_and_watch_control(station):
    with station.connect() as client:
        client.take_control("chain")
        x = client.axis("X")
        targets, positions = [2, 4, 6], []
        finished = threading.Event()

        def next_move(status):
            positions.append(x.read().position)
            if len(positions) < len(targets):
                x.set(targets[len(positions)]).add_callback(next_move)
            else:
                finished.set()

        x.set(targets[0]).add_callback(next_move)
        assert finished.wait(60)
        assert positions == targets

        changes = []
        told = threading.Event()
        client.on_control_change = lambda change: (changes.append((change["reason"], client.control_state())),
                                                   told.set())
        client.events(["control"])
        client.release_control()
        assert told.wait(10)
        assert changes == [("released", {"owner": "window", "yours": False})]


def test_bluesky_shapes(station):
    with station.connect() as client:
        client.take_control("shapes")
        x = client.axis("X")
        described = x.describe()
        assert described["X"] == {"source": f"orvane:{station.socket_path}:X", "dtype": "number", "shape": [],
                                  "units": "mm", "lower_ctrl_limit": 0, "upper_ctrl_limit": 100}
        assert described.stage == "translation" and described.unit == "mm"
        move = under_way(slow_move(client, 50))
        assert move.success is False and not move.done
        reading = x.read()
        assert reading.moving and reading.estimated_position is not None
        assert set(reading) == {"X"} and set(reading["X"]) == {"value", "timestamp"}
        assert x.stop(success=False)
        assert isinstance(move.exception(10), orvane.MoveFailed)
        client.set_speed(100)
        done = x.set(3)
        assert done.exception(30) is None and done.success and done.done
        assert x.read()["X"]["value"] == 3 and x.read().estimated_position is None


def test_the_readmes_bluesky_style_scan_runs(station, monkeypatch):
    block = re.search(r"<!-- bluesky-style scan -->\s*```python\n(.*?)```", README.read_text(), re.S)
    assert block, "the README's Bluesky-style example is marked with <!-- bluesky-style scan -->"
    monkeypatch.setenv("XDG_RUNTIME_DIR", str(station.runtime))
    names = {}
    exec(compile(block.group(1), "README.md", "exec"), names)
    assert [event["X"]["value"] for event in names["events"]] == [10, 12.5, 15, 17.5, 20]
    with station.connect() as client:
        assert client.control_state()["owner"] == "window"


def test_stations_lists_the_running_program(station, tmp_path, monkeypatch):
    monkeypatch.setenv("XDG_RUNTIME_DIR", str(station.runtime))
    found = orvane.stations()
    assert [s.path for s in found] == [station.socket_path]
    assert found[0].program.startswith("Orvane")
    with orvane.connect(found[0].path) as client:
        assert client.axis("X").read().steps == 0


def test_the_program_ending_ends_every_wait(station):
    client = station.connect()
    client.take_control("lost")
    move = under_way(slow_move(client))
    stream = client.events(["position"], rate=100)
    station.process.kill()
    assert isinstance(move.exception(30), orvane.ConnectionLost)
    with pytest.raises(orvane.ConnectionLost):
        for _ in stream:
            pass
    with pytest.raises(ConnectionError):
        client.axis("X").read()
    client.close()


def test_the_readmes_two_stations_are_driven_from_one_script(tmp_path, monkeypatch):
    runtime = tmp_path / "run"
    stations = []
    try:
        for port in (1, 2):
            folder = tmp_path / f"station{port}"
            folder.mkdir()
            stations.append(Station(folder, port=port, runtime=runtime))
        block = re.search(r"<!-- two stations -->\s*```python\n(.*?)```", README.read_text(), re.S)
        assert block, "the README's two-station example is marked with <!-- two stations -->"
        monkeypatch.setenv("XDG_RUNTIME_DIR", str(runtime))
        exec(compile(block.group(1), "README.md", "exec"), {})
        assert sorted(found.port for found in orvane.stations()) == [1, 2]
        for station in stations:
            with station.connect() as client:
                assert client.axis("X").read().position == 20
                assert client.control_state()["owner"] == "window"
            assert "Com=1" in (station.folder / "Info.ini").read_text()  # --port is for this run only
            journal = "".join(path.read_text() for path in (station.folder / "logs").glob("motion-*.jsonl"))
            assert journal.count('"requested":8000') == 1 and f'"port":{station.port}' in journal
    finally:
        for station in stations:
            station.stop()
