"""A stand-in for the program on a Unix socket, for what the client must do
whatever the program says: it speaks JSON-RPC lines, answers `hello` and what
`answers` holds, records every request, pushes notifications and hangs up on
request."""

from __future__ import annotations

import json
import queue
import socket
import threading

NO_ANSWER = object()
LETTERS = ("X", "Y", "Z", "R", "T1", "T2")


def axis_described(index: int) -> dict:
    return {"index": index, "letter": LETTERS[index], "name": f"{LETTERS[index]}-Axis", "stage": "translation",
            "type": 1, "unit": "mm", "min_displacement": 0.0025, "reference_zero": 0, "speed": 7.7,
            "configured": index < 2,
            "limits": {"low": 0, "high": 100, "unit": "mm", "low_steps": 0, "high_steps": 40000}}


class Error:
    """An error answer."""

    def __init__(self, code: int, message: str, reason: str = "", **data):
        self.body = {"code": code, "message": message, "data": dict(data, reason=reason)}


class FakeStation:
    def __init__(self, path: str, answers: dict | None = None, hello: dict | None = None):
        self.path = path
        self.answers = dict(answers or {})
        self.answers.setdefault("hello", {"program": "fake station", "protocol": 1, "client": 1,
                                          "axes": [axis_described(i) for i in range(6)], "capabilities": []})
        if hello:
            self.answers["hello"] = dict(self.answers["hello"], **hello)
        self.requests: queue.Queue = queue.Queue()
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(path)
        self._listener.listen(8)
        self._connection: socket.socket | None = None
        self._connected = threading.Event()
        threading.Thread(target=self._accept, daemon=True).start()

    # -- for the test -----------------------------------------------------------

    def request(self, method: str, timeout: float = 10) -> dict:
        """The next request of that method (others are skipped)."""
        while True:
            request = self.requests.get(timeout=timeout)
            if request["method"] == method:
                return request

    def push(self, method: str, params: dict) -> None:
        self._send({"jsonrpc": "2.0", "method": method, "params": params})

    def hang_up(self) -> None:
        self._connection.shutdown(socket.SHUT_RDWR)

    def close(self) -> None:
        try:
            self._listener.shutdown(socket.SHUT_RDWR)  # wakes the accepting thread
        except OSError:
            pass
        self._listener.close()
        if self._connection is not None:
            try:
                self._connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    # -- inside -----------------------------------------------------------------

    def _send(self, message: dict) -> None:
        self._connected.wait(10)
        self._connection.sendall((json.dumps(message) + "\n").encode())

    def _accept(self) -> None:
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return
            self._connection = connection
            self._connected.set()
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _serve(self, connection: socket.socket) -> None:
        with connection, connection.makefile("rb") as lines:
            for line in lines:
                request = json.loads(line)
                self.requests.put(request)
                answer = self.answers.get(request["method"], Error(-32601, "no such method", "method-not-found"))
                if callable(answer):
                    answer = answer(request.get("params") or {})
                if answer is NO_ANSWER:
                    continue
                reply = {"jsonrpc": "2.0", "id": request["id"]}
                if isinstance(answer, Error):
                    reply["error"] = answer.body
                else:
                    reply["result"] = answer
                try:
                    connection.sendall((json.dumps(reply) + "\n").encode())
                except OSError:
                    return
