"""Orvane driven through its remote control, offscreen, against the simulator."""

import json
import os
import shutil
import subprocess
import time

import pytest

import orvane
from station import under_way


def test_a_five_by_five_raster_reads_every_point(station):
    with station.connect() as client:
        client.take_control("raster")
        x, y = client.axis("X"), client.axis("Y")
        points = []
        for j in range(5):
            y.set(10 + 2.5 * j).wait(30)
            for i in range(5):
                x.set(10 + 2.5 * i).wait(30)
                points.append((x.read().position, y.read().position))
        client.release_control()
    assert points == [(10 + 2.5 * i, 10 + 2.5 * j) for j in range(5) for i in range(5)]


def test_a_wait_that_runs_out_cancels_the_move(station):
    with station.connect() as client:
        client.take_control("slow")
        client.set_speed(0)  # about 0.08 mm/s, even twenty times faster
        x = client.axis("X")
        move = x.set(90)
        with pytest.raises(orvane.MoveTimeout) as timed_out:
            move.wait(0.5)
        assert timed_out.value.cancelled and "it was cancelled" in str(timed_out.value)
        assert move.exception(5).reason == "cancelled" and move.outcome == "stopped"
        reading = x.read()
        assert not reading.moving and reading.position < 90


def test_two_clients_contend_for_control(station):
    with station.connect() as first, station.connect() as second:
        first.take_control("first")
        with pytest.raises(orvane.ControlUnavailable) as refused:
            second.take_control("second")
        assert refused.value.reason == "held-by-script"
        assert str(os.getpid()) in refused.value.message and "first" in refused.value.message
        with pytest.raises(orvane.NotOwner):
            second.axis("X").set(1)
        assert second.axis("X").read().steps == 0  # reading is for everyone
        first.release_control()
        second.take_control("second")
        assert second.control_state()["yours"]


def test_the_owner_going_away_stops_its_move(station):
    with station.connect() as watcher:
        events = watcher.events(["control"])
        owner = station.connect()
        owner.take_control("leaving")
        owner.set_speed(0)
        under_way(owner.axis("X").set(90))
        assert events.get(5).data["reason"] == "taken"
        owner.close()
        change = events.get(30).data
        assert change["owner"] == "window" and change["reason"] == "owner-gone"
        deadline = time.monotonic() + 30
        while watcher.axis("X").read().moving and time.monotonic() < deadline:
            time.sleep(0.05)
        reading = watcher.axis("X").read()
        assert not reading.moving and reading.position < 90


@pytest.mark.parametrize("language, text", [(1, "The target is larger than travel range. The operation is cancelled."),
                                            (0, "运行目标大于行程，操作取消！")])
def test_a_refusal_carries_the_windows_message_in_its_language(make_station, language, text):
    station = make_station(language=language)
    with station.connect() as client:
        client.take_control()
        with pytest.raises(orvane.TravelLimit) as refused:
            client.axis("X").set(150)
    assert refused.value.code == 1023
    assert refused.value.reason == "beyond-travel"
    assert refused.value.message == text


def test_a_client_of_another_protocol_is_refused(station):
    with pytest.raises(orvane.ProtocolVersionError) as refused:
        orvane.Client(station.socket_path, protocol=2)
    assert "1" in refused.value.message and "2" in refused.value.message


def test_a_project_runs_from_a_file_and_reports_its_end(station, tmp_path):
    project = tmp_path / "two.arp"
    project.write_bytes(b"\r\n".join([b"110000\t1", b"0\t0\t0\t0\t0\t0", b"0\t0\t0\t0\t0\t0", b"2",
                                      b"0\t1\t100\t0\t2", b"1\t1.5\t100\t0\t1"]) + b"\r\n")
    with station.connect() as client:
        client.take_control("project")
        assert client.project.open(str(project))["name"].endswith("two.arp")
        client.project.validate()
        run = client.project.run()
        end = run.wait(30)
        assert end["outcome"] == "completed"
        assert end["messages"] == ["The project is completed."]
        assert client.axis("X").read().position == 2 and client.axis("Y").read().position == 1.5
        with pytest.raises(orvane.ProjectRefused) as refused:
            client.project.open(str(tmp_path / "missing.arp"))
        assert refused.value.message == "Failed to open file. The file does not exist."
        assert refused.value.data["why"] == "missing"


# ---------------------------------------------------------------- hostile


def _line(sock, text):
    sock.sendall(text if isinstance(text, bytes) else text.encode())
    answer = b""
    while not answer.endswith(b"\n"):
        chunk = sock.recv(65536)
        if not chunk:
            return None
        answer += chunk
    return json.loads(answer)


def test_nothing_a_client_sends_harms_the_program(station):
    hello = '{"jsonrpc":"2.0","id":0,"method":"hello","params":{"protocol":1}}\n'
    cases = [
        (b"{oops\n", -32700),
        (b'{"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":NaN}}\n', -32700),
        (b"\xc3\x28\n", -32700),
        (b'{"jsonrpc":"2.0","id":1,"method":"teleport"}\n', -32601),
        (b'{"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":[0]}}\n', -32602),
        (b'{"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":1e999}}\n', None),  # huge: refused somehow
        (b'{"jsonrpc":"2.0","id":1,"method":"subscribe","params":{"topics":["position"],"rate":-5}}\n', -32602),
        (b'{"jsonrpc":"2.0","id":1,"method":"op.wait","params":{"op":1e300}}\n', -32602),
    ]
    before = station.resident_kib()
    with station.raw() as sock:
        assert "result" in _line(sock, hello)
        for line, code in cases:
            answer = _line(sock, line)
            assert "error" in answer, line
            if code is not None:
                assert answer["error"]["code"] == code, line
            assert answer["error"]["message"], line

    with station.raw() as sock:  # a line past 64 KiB: answered, then disconnected
        answer = _line(sock, b"x" * (70 * 1024))
        assert answer["error"]["data"]["reason"] == "line-too-long"
        assert sock.recv(10) == b""

    with station.raw() as silent:  # never reads: disconnected past a mebibyte of output
        silent.sendall(hello.encode())
        request = b'{"jsonrpc":"2.0","id":2,"method":"axis.describe","params":{"axis":0}}\n' * 1000
        silent.settimeout(20)
        with pytest.raises((BrokenPipeError, ConnectionResetError, socket_timeout())):
            for _ in range(100):
                silent.sendall(request)

    for _ in range(1000):  # connecting and disconnecting in a tight loop
        with station.raw():
            pass

    with station.connect() as client:  # the program still answers at once
        started = time.monotonic()
        client.axis("X").read()
        assert time.monotonic() - started < 1
    # A program built with AddressSanitizer keeps freed memory in quarantine:
    # its resident size grows by design, and its leak check covers growth.
    if not os.environ.get("ORVANE_TEST_SANITIZED"):
        assert station.resident_kib() - before < 20 * 1024


def socket_timeout():
    import socket
    return socket.timeout


# ------------------------------------------------------- on a real display


def _display_tools():
    return shutil.which("Xvfb") and shutil.which("xdotool")


@pytest.mark.skipif(not _display_tools(), reason="needs Xvfb and xdotool")
def test_esc_in_the_window_stops_a_script_and_takes_control_back(make_station):
    # Xvfb picks a free display and writes its number into the pipe.
    reading, writing = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writing), "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(writing,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    try:
        with os.fdopen(reading) as announced:
            display = ":" + announced.readline().strip()
        station = make_station(display=display)
        with station.connect() as client:
            client.take_control("watched")
            client.set_speed(0)
            move = under_way(client.axis("X").set(90))
            control = client.events(["control"])
            environment = dict(os.environ, DISPLAY=display)
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Orvane Motion Control"], env=environment,
                                    capture_output=True, text=True, timeout=20).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"], env=environment,
                           timeout=20, check=True)
            change = control.get(10).data
            assert change["owner"] == "window" and change["reason"] == "window-stop"
            with pytest.raises(orvane.MoveFailed) as stopped:
                move.wait(10)
            assert stopped.value.reason == "window"
            assert not client.has_control
            with pytest.raises(orvane.NotOwner):
                client.axis("X").set(1)
    finally:
        xvfb.terminate()
        xvfb.wait(10)
