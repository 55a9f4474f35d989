"""A relay for the tests that breaks the rules in one way, on 127.0.0.1:

  refuse-starttls  offers STARTTLS and answers it with 454
  early-answer     answers DATA with 354 and 250 at once, reads nothing more and hangs up
  early-then-read  answers DATA with 354 and 250 at once, reads the message to its end and
                   hangs up without a word

Every command it reads goes, one a line, to FOLDER/commands.txt.
usage: unruly_relay.py MODE FOLDER; prints "READY <port>" when it listens.
"""
import os
import socket
import sys
import threading


def serve(conn, mode, log):
    def say(text):
        conn.sendall(text.encode("ascii"))

    with conn:
        say("220 relay ESMTP\r\n")
        reader = conn.makefile("rb")
        while True:
            line = reader.readline()
            if not line:
                return
            command = line.decode("latin-1").rstrip("\r\n")
            with log_lock:
                log.write(command + "\n")
                log.flush()
            verb = command.split(" ")[0].upper()
            if verb in ("EHLO", "HELO"):
                if mode == "refuse-starttls":
                    say("250-relay\r\n250-STARTTLS\r\n250 8BITMIME\r\n")
                else:
                    say("250-relay\r\n250 8BITMIME\r\n")
            elif verb == "STARTTLS":
                say("454 4.7.0 TLS not available\r\n")
            elif verb == "DATA":
                if mode == "early-answer":
                    say("354 go ahead\r\n250 2.0.0 accepted\r\n")
                    conn.shutdown(socket.SHUT_RDWR)
                    return
                if mode == "early-then-read":
                    say("354 go ahead\r\n250 2.0.0 accepted\r\n")
                    while True:
                        data = reader.readline()
                        if not data or data.rstrip(b"\r\n") == b".":
                            break
                    conn.shutdown(socket.SHUT_RDWR)
                    return
                say("354 go ahead\r\n")
            elif verb == "QUIT":
                say("221 bye\r\n")
                return
            else:
                say("250 OK\r\n")


log_lock = threading.Lock()


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    log = open(os.path.join(folder, "commands.txt"), "a", encoding="latin-1")
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print("READY %d" % server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn, mode, log), daemon=True).start()


if __name__ == "__main__":
    main()
