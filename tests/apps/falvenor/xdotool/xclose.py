"""Asks an X window to close as a window manager's close button does: a WM_DELETE_WINDOW client
message, sent over the X protocol itself (the display needs no authorization, as Xvfb's)."""

import socket
import struct


def _read(sock, size):
    data = b""
    while len(data) < size:
        part = sock.recv(size - len(data))
        if not part:
            raise ConnectionError("the X server closed the connection")
        data += part
    return data


def _intern(sock, name):
    raw = name.encode()
    padded = raw + b"\0" * (-len(raw) % 4)
    sock.sendall(struct.pack("<BBHHH", 16, 0, 2 + len(padded) // 4, len(raw), 0) + padded)
    reply = _read(sock, 32)
    if reply[0] != 1:
        raise RuntimeError(f"the X server refused to name the atom {name}")
    return struct.unpack_from("<I", reply, 8)[0]


def request_close(display_number, window):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
        sock.settimeout(10)
        sock.connect(f"/tmp/.X11-unix/X{display_number}")
        sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = _read(sock, 8)
        _read(sock, struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        protocols = _intern(sock, "WM_PROTOCOLS")
        delete = _intern(sock, "WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        # A round trip (GetInputFocus) so the message has reached the server before we go.
        sock.sendall(struct.pack("<BxH", 43, 1))
        reply = _read(sock, 32)
        if reply[0] != 1:
            raise RuntimeError("the X server did not take the close request")
