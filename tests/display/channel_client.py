#!/usr/bin/python3
# Hostile callers of the launcher's channel, as any program of the same user
# could be: idle connections that say nothing and connect again as soon as
# they are dropped, then malformed and oversized lines, then a flood of
# requests, each of which must be answered.
# Usage: channel_client.py DATA_FOLDER IDLE_SECONDS
import hashlib, os, socket, sys, threading, time

folder, idle_seconds = sys.argv[1], float(sys.argv[2])
name = "varnholm-%d-%s" % (os.getuid(), hashlib.sha256(folder.encode()).hexdigest()[:16])
address = "\0" + name

def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(5)
    s.connect(address)
    return s

def idle_caller(until):
    while time.time() < until:
        try:
            s = connect()
            s.recv(16)  # returns when the launcher drops us
            s.close()
        except OSError:
            time.sleep(0.01)

until = time.time() + idle_seconds
callers = [threading.Thread(target=idle_caller, args=(until,)) for _ in range(8)]
for t in callers: t.start()
for t in callers: t.join()

for line in [b"\n", b"toggle toggle\n", b"open\n", b"\xff\xfe\x00junk\n", b"x" * 100000, b"show" + b" " * 5000 + b"\n"]:
    try:
        s = connect()
        s.sendall(line)
        s.recv(16)
        s.close()
    except OSError:
        pass

answered = 0
for i in range(200):
    s = connect()
    s.sendall(b"show\n")
    reply = b""
    while not reply.endswith(b"\n"):
        part = s.recv(64)
        if not part: break
        reply += part
    s.close()
    answered += reply == b"ok\n"
print("flood answered %d of 200" % answered)
sys.exit(0 if answered == 200 else 1)
