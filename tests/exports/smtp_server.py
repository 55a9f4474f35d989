"""A mail relay for the tests: aiosmtpd on 127.0.0.1, each accepted message written to a
folder as N.eml (the raw bytes) and N.json (envelope and decoded parts).

usage: smtp_server.py PORT FOLDER [--cert CERT --key KEY] [--refuse ADDRESS]
Prints READY when it listens; runs until killed.
"""
import asyncio
import json
import os
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from email import policy
from email.parser import BytesParser


def mailboxes(header):
    """Each mailbox of an address header as [name, address], as Python's parser reads it."""
    if header is None:
        return []
    return [[a.display_name, a.addr_spec] for a in header.addresses]


class Handler:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 skrzynka odrzucona"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content or envelope.content
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        msg = BytesParser(policy=policy.default).parsebytes(raw)
        out = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "header_names": list(msg.keys()),
            "from_mailboxes": mailboxes(msg["from"]),
            "to_mailboxes": mailboxes(msg["to"]),
            "date": msg["date"].datetime.isoformat() if msg["date"] and msg["date"].datetime else None,
            "parts": [],
        }
        for part in msg.walk():
            if part.is_multipart():
                continue
            entry = {
                "type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "filename": part.get_filename(),
            }
            if part.get_filename():
                data = part.get_payload(decode=True)
                path = base + "-" + part.get_filename()
                with open(path, "wb") as f:
                    f.write(data)
                entry["saved"] = path
            else:
                entry["text"] = part.get_content()
            out["parts"].append(entry)
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(out, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 Message accepted"


def main():
    port = int(sys.argv[1])
    folder = sys.argv[2]
    args = sys.argv[3:]
    cert = key = None
    refused = []
    while args:
        opt = args.pop(0)
        if opt == "--cert":
            cert = args.pop(0)
        elif opt == "--key":
            key = args.pop(0)
        elif opt == "--refuse":
            refused.append(args.pop(0))
    context = None
    if cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    controller = Controller(Handler(folder, refused), hostname="127.0.0.1", port=port,
                            tls_context=context, require_starttls=bool(context))
    controller.start()
    print("READY", flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
