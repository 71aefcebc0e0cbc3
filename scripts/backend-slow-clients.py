#!/usr/bin/env python3
"""Slow-client load test of the demo backend on loopback; stops by itself.

  scripts/backend-slow-clients.py [BUILD_DIR] [--slow N] [--idle N [--idle-every S | --hold]] [--seconds S]
                                  [--backend EXE]

Starts BUILD_DIR/app/stunt-backend (or EXE) on a free port, opens N slow clients (default 40) that
each send one header byte every 3 s and reconnect when dropped, and --idle N connections that send
nothing (N more every S seconds with --idle-every; with --hold each one the server closes is opened
again, so N are held all the time), and meanwhile sends
a normal GET /probe every 50 ms for S seconds (default 15). Prints how many normal requests were
answered, their latency, how often the slow clients were dropped and how many idle connections the
server closed; exits 1 when a normal request went unanswered.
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


def open_idle(port, count, held):
    for _ in range(count):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.setblocking(False)
            held.append(s)
        except OSError:
            pass


def idle_clients(port, stop, count, every, held):
    while not stop.is_set():
        open_idle(port, count, held)
        if every <= 0 or stop.wait(every):
            return


def held_idle_clients(port, stop, count, held, replaced):
    """Keeps `count` idle connections open: each one the server closes is opened again."""
    while not stop.is_set():
        live = [s for s in held if s.fileno() >= 0 and not is_closed(s)]
        replaced[0] += len(held) - len(live)
        held[:] = live
        open_idle(port, count - len(live), held)
        if stop.wait(0.1):
            return


def is_closed(s):
    """Whether the server closed `s` (non-blocking); a closed one is closed here too."""
    try:
        closed = s.recv(1, socket.MSG_PEEK) == b""
    except BlockingIOError:
        return False
    except OSError:
        closed = True
    if closed:
        s.close()
    return closed


def closed_by_server(sockets):
    return sum(s.fileno() < 0 or is_closed(s) for s in sockets)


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
    parser.add_argument("--idle", type=int, default=0)
    parser.add_argument("--idle-every", type=float, default=0.0)
    parser.add_argument("--hold", action="store_true", help="open each idle connection the server closes again")
    parser.add_argument("--seconds", type=float, default=15.0)
    parser.add_argument("--backend")
    args = parser.parse_args()

    port = free_port()
    backend = args.backend or os.path.join(ROOT, args.build, "app", "stunt-backend")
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
        held, replaced = [], [0]
        if args.idle and args.hold:
            slow.append(threading.Thread(target=held_idle_clients, args=(port, stop, args.idle, held, replaced),
                                         daemon=True))
        elif args.idle:
            slow.append(threading.Thread(target=idle_clients, args=(port, stop, args.idle, args.idle_every, held),
                                         daemon=True))
        for t in slow:
            t.start()
        time.sleep(1.0)  # every slow and idle client holds a connection before the normal requests start

        answered, failed, latencies = 0, 0, []
        end = time.monotonic() + args.seconds
        while time.monotonic() < end:
            ok, seconds = normal_request(port)
            answered += ok
            failed += not ok
            latencies.append(seconds)
            time.sleep(0.05)
        latencies.sort()
        idle = f", {args.idle} idle connections" + (f" more every {args.idle_every:g} s" if args.idle_every else "")
        idle += " held (reopened when closed)" if args.hold else ""
        print(f"{args.slow} slow clients (one header byte every 3 s){idle if args.idle else ''} for {args.seconds:.0f} s:")
        print(f"  normal requests answered {answered} of {answered + failed}; latency median "
              f"{latencies[len(latencies) // 2] * 1000:.1f} ms, max {latencies[-1] * 1000:.1f} ms")
        print(f"  slow connections dropped by the server: {drops[0]}")
        if args.idle:
            opened = replaced[0] + len(held) if args.hold else len(held)
            print(f"  idle connections opened {opened}, closed by the server {replaced[0] + closed_by_server(held)}")
        answers = [normal_request(port)[0] for _ in range(32)]
        print(f"  then 32 requests in a row: {sum(answers)} answered")
        failed += answers.count(False)
        stop.set()
        return 0 if failed == 0 else 1
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
