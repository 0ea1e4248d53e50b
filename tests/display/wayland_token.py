#!/usr/bin/python3
"""Asks the Wayland compositor for an activation token (xdg_activation_v1)
and prints it, as a desktop's launcher would before it starts a program.
Speaks the Wayland wire protocol itself: no client library is needed.
Usage: wayland_token.py   (WAYLAND_DISPLAY and XDG_RUNTIME_DIR set)"""
import os
import socket
import struct
import sys

DISPLAY, REGISTRY, SYNC, ACTIVATION, TOKEN = 1, 2, 3, 4, 5


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def request(sock, obj, opcode, payload=b""):
    sock.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)


def events(sock):
    buffer = b""
    while True:
        while len(buffer) >= 8:
            obj, word = struct.unpack("<II", buffer[:8])
            size = word >> 16
            if len(buffer) < size:
                break
            yield obj, word & 0xFFFF, buffer[8:size]
            buffer = buffer[size:]
        chunk = sock.recv(4096)
        if not chunk:
            sys.exit("the compositor closed the connection")
        buffer += chunk


def read_string(payload, at=0):
    length = struct.unpack_from("<I", payload, at)[0]
    return payload[at + 4:at + 4 + length - 1].decode(), at + 4 + length + (-length % 4)


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(path)
    request(sock, DISPLAY, 1, struct.pack("<I", REGISTRY))  # get_registry
    request(sock, DISPLAY, 0, struct.pack("<I", SYNC))      # sync: done once every global is told
    activation = None
    for obj, opcode, payload in events(sock):
        if obj == DISPLAY and opcode == 0:
            sys.exit("protocol error: " + read_string(payload, 8)[0])
        if obj == REGISTRY and opcode == 0:  # global: name, interface, version
            name = struct.unpack_from("<I", payload)[0]
            interface, _ = read_string(payload, 4)
            if interface == "xdg_activation_v1":
                activation = name
        elif obj == SYNC and opcode == 0:
            if activation is None:
                sys.exit("the compositor offers no xdg_activation_v1")
            request(sock, REGISTRY, 0, struct.pack("<I", activation) + string("xdg_activation_v1")
                    + struct.pack("<II", 1, ACTIVATION))                    # bind
            request(sock, ACTIVATION, 1, struct.pack("<I", TOKEN))          # get_activation_token
            request(sock, TOKEN, 3)                                         # commit
        elif obj == TOKEN and opcode == 0:  # done: the token
            print(read_string(payload)[0])
            return


if __name__ == "__main__":
    main()
