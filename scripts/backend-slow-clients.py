#!/usr/bin/env python3
"""Slow-client load test of the demo backend on loopback; stops by itself.

  scripts/backend-slow-clients.py [BUILD_DIR] [--slow N] [--seconds S]

Starts BUILD_DIR/app/stunt-backend on a free port, opens N slow clients (default 40) that each send
one header byte every 3 s and reconnect when dropped, and meanwhile sends a normal GET /probe every
50 ms for S seconds (default 15). Prints how many normal requests were answered, their latency, and
how often the slow clients were dropped; exits 1 when a normal request went unanswered.
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def slow_client(port, stop, drops):
    request = b"GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 4000 + b"\r\n\r\n"
    while not stop.is_set():
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
                for byte in request:
                    if stop.is_set():
                        return
                    s.sendall(bytes([byte]))
                    if stop.wait(3.0):
                        return
        except OSError:
            pass
        drops[0] += 1  # the server closed the connection before the request was whole


def normal_request(port):
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(b"GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            answer = b""
            while chunk := s.recv(4096):
                answer += chunk
        ok = answer.startswith(b"HTTP/1.1 200") and answer.endswith(b"ok")
    except OSError:
        ok = False
    return ok, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--slow", type=int, default=40)
    parser.add_argument("--seconds", type=float, default=15.0)
    args = parser.parse_args()

    port = free_port()
    backend = os.path.join(ROOT, args.build, "app", "stunt-backend")
    root = os.path.join(ROOT, "assets", "backend-src")
    server = subprocess.Popen([backend, "--root", root, "--port", str(port)], stdout=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        stop = threading.Event()
        drops = [0]
        slow = [threading.Thread(target=slow_client, args=(port, stop, drops), daemon=True) for _ in range(args.slow)]
        for t in slow:
            t.start()
        time.sleep(1.0)  # every slow client holds a connection before the normal requests start

        answered, failed, latencies = 0, 0, []
        end = time.monotonic() + args.seconds
        while time.monotonic() < end:
            ok, seconds = normal_request(port)
            answered += ok
            failed += not ok
            latencies.append(seconds)
            time.sleep(0.05)
        stop.set()
        latencies.sort()
        print(f"{args.slow} slow clients (one header byte every 3 s) for {args.seconds:.0f} s:")
        print(f"  normal requests answered {answered} of {answered + failed}; latency median "
              f"{latencies[len(latencies) // 2] * 1000:.1f} ms, max {latencies[-1] * 1000:.1f} ms")
        print(f"  slow connections dropped by the server: {drops[0]}")
        return 0 if failed == 0 else 1
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
