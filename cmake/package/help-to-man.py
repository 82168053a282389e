#!/usr/bin/env python3
"""A manual page (section 1) made from a command's --help and --version output.

    help-to-man.py NAME SUMMARY OUT.1 -- COMMAND...

The help text becomes the page's description as it stands (preformatted), so the page
says exactly what the command says of itself.
"""
import os
import subprocess
import sys


def escape(line):
    # Backslashes shown as such, and every "-" a minus sign, as options are typed.
    line = line.replace("\\", "\\e").replace("-", "\\-")
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def main():
    name, summary, out = sys.argv[1:4]
    command = sys.argv[sys.argv.index("--") + 1:]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    help_text = subprocess.run(command + ["--help"], check=True, capture_output=True, text=True, env=env).stdout
    version = subprocess.run(command + ["--version"], check=True, capture_output=True, text=True, env=env).stdout.strip()
    lines = [
        '.TH %s 1 "" "%s" "User Commands"' % (name.upper(), escape(version)),
        ".SH NAME",
        "%s \\- %s" % (escape(name), escape(summary)),
        ".SH DESCRIPTION",
        ".nf",
    ]
    lines += [escape(line) for line in help_text.rstrip("\n").split("\n")]
    lines += [".fi", ".SH VERSION", escape(version), ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
