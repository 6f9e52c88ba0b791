#!/usr/bin/env python3
"""The manual pages and the documents are held to the programs' option tables.

Each program's --help is made from its table. Every option it lists must
have its entry in the program's manual page (OPTIONS, with the same value),
and the option names of the page's SYNOPSIS must be those of the usage. In
the documents, the section that tells of a program names every one of its
options, and its synopsis, where it shows one, is the usage.

    options_test.py SOURCE NAME=PROGRAM...
"""
import re
import subprocess
import sys
import unittest

SOURCE = "."
PROGRAMS = {}

# Where the documents tell of each program: the file, the section's heading,
# and whether the section shows the usage as a synopsis.
DOCUMENTS = {
    "vorn": [("docs/manual.md", "## Options", True)],
    "vorn-sim": [("docs/formats.md", "## The runner", True)],
    "vorn-lab": [("docs/battles.md", "## How the battles were weighed", True)],
    "vorn-mod": [("docs/battles.md", "## Making a battle", False)],
}
# What the documents need not repeat.
NOT_IN_DOCUMENTS = {"-h", "--help", "--version"}


def help_of(program):
    out = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return out


def usage_of(help_text):
    """The usage lines, without "usage: " and joined."""
    lines = []
    for line in help_text.splitlines():
        if lines and not line.startswith("       "):
            break
        if line.startswith("usage: ") or lines:
            lines.append(line.replace("usage: ", "", 1).strip())
    return lines


def options_of(help_text):
    """{name: value} of the options --help lists ("" for no value)."""
    found = {}
    for line in help_text.splitlines():
        m = re.match(r"^  (-\S.*?)(?:   +|$)", line)
        if not m:
            continue
        head = m.group(1)
        names, _, value = head.rpartition(", ") if ", " in head else ("", "", head)
        first, _, value = value.partition(" ")
        for name in [n for n in names.split(", ") if n] + [first]:
            found[name] = value
    return found


def names_in(text):
    return set(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", text))


def roff_text(line):
    """A roff line as the words it shows."""
    line = re.sub(r"^\.(B|I|BI|IB|BR|RB|IR|RI)\s+", "", line)
    line = line.replace("\\-", "-").replace('"', "")
    return line


def man_options(page):
    """{name: value} of the OPTIONS entries of a manual page, and the SYNOPSIS's text."""
    text = open(page).read()
    sections = re.split(r"^\.SH\s+", text, flags=re.M)
    section = {s.split("\n", 1)[0].strip('" '): s.split("\n", 1)[1] if "\n" in s else "" for s in sections[1:]}
    found = {}
    lines = section.get("OPTIONS", "").splitlines()
    for i, line in enumerate(lines):
        if line.strip() != ".TP" or i + 1 >= len(lines):
            continue
        tag = roff_text(lines[i + 1]).replace(" ,", ",").strip()
        for part in tag.split(", "):
            name, _, value = part.strip().partition(" ")
            if name.startswith("-"):
                found[name] = value.replace(" ", "")
    synopsis = " ".join(roff_text(l) for l in section.get("SYNOPSIS", "").splitlines())
    return found, synopsis


def section_of(document, heading):
    text = open(f"{SOURCE}/{document}").read()
    start = text.index(heading + "\n")
    level = heading.split(" ")[0]
    rest = text[start + len(heading) + 1:]
    end = re.search(rf"^#{{1,{len(level)}}} ", rest, flags=re.M)
    return rest[: end.start()] if end else rest


class ManualPages(unittest.TestCase):
    def test_every_option_has_its_entry(self):
        for name, program in PROGRAMS.items():
            with self.subTest(program=name):
                wanted = options_of(help_of(program))
                found, _ = man_options(f"{SOURCE}/dist/{name}.6")
                self.assertEqual(found, {n: v.replace(" ", "") for n, v in wanted.items()})

    def test_the_synopsis_names_the_usages_options(self):
        for name, program in PROGRAMS.items():
            with self.subTest(program=name):
                _, synopsis = man_options(f"{SOURCE}/dist/{name}.6")
                usage = " ".join(usage_of(help_of(program)))
                if names_in(synopsis):
                    self.assertEqual(names_in(synopsis) - {"-h"}, names_in(usage) - {"-h"})


class Documents(unittest.TestCase):
    def test_each_tells_every_option(self):
        for name, places in DOCUMENTS.items():
            if name not in PROGRAMS:
                continue
            text = help_of(PROGRAMS[name])
            wanted = set(options_of(text)) - NOT_IN_DOCUMENTS
            for document, heading, has_synopsis in places:
                with self.subTest(program=name, document=document):
                    section = section_of(document, heading)
                    told = set(re.findall(r"`(--?[a-z][\w-]*)", section))
                    self.assertEqual(wanted - told, set(), "options the document does not tell")
                    if has_synopsis:
                        blocks = re.findall(r"((?:^    .*\n)+)", section, flags=re.M)
                        usage = " ".join(usage_of(text))
                        shown = [" ".join(b.split()) for b in blocks if b.strip().startswith(name + " ")]
                        self.assertIn(" ".join(usage.split()), shown)


if __name__ == "__main__":
    SOURCE = sys.argv[1]
    for arg in sys.argv[2:]:
        name, _, path = arg.partition("=")
        PROGRAMS[name] = path
    unittest.main(argv=sys.argv[:1], verbosity=2)
