#!/usr/bin/python3
"""The screen-reader test's reading of a window (screen_reader_test.py) against fake AT-SPI trees
that lose objects while they are read, as a live window does: a list made anew, a heading gone
before its level is asked, a focused control gone before it is read. An object that went away
is passed by and the state read again; what never appears still fails; any other error of
AT-SPI is not taken for an object gone."""

import os
import sys
import unittest

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as reading  # noqa: E402  pylint: disable=wrong-import-position

import pyatspi  # noqa: E402  pylint: disable=wrong-import-position,wrong-import-order

TITLE = "Tune Up \u2014 Ormelin"


def gone_error(thing):
    # What the AT-SPI library raises for an object of a path the application no longer has.
    return GLib.Error("No such object path '/org/a11y/atspi/accessible/%d'" % id(thing), "atspi_error", 1)


class States:
    def __init__(self, states):
        self.states = set(states)

    def contains(self, state):
        return state in self.states

    def getStates(self):  # pylint: disable=invalid-name
        return list(self.states)


class Extents:
    def __init__(self, rect):
        self.x, self.y, self.width, self.height = rect


class Component:
    def __init__(self, owner):
        self.owner = owner

    def getExtents(self, _coords):  # pylint: disable=invalid-name
        self.owner.alive()
        return Extents(self.owner.rect)


class Action:
    def __init__(self, names):
        self.names = list(names)
        self.nActions = len(self.names)  # pylint: disable=invalid-name

    def getName(self, index):  # pylint: disable=invalid-name
        return self.names[index]


class Fake:
    """One object of a fake tree. It goes away after `reads` calls (never when None); `error`,
    when set, is what every call raises instead. `children` is a list, or a function of the
    read's number that gives the children anew (a list the window makes anew)."""

    def __init__(self, role, name="", children=(), rect=(10, 10, 100, 20), actions=(), attributes=(),
                 reads=None, error=None, on_gone=None):
        self.role = role
        self._name = name
        self._children = children
        self.rect = rect
        self.actions = actions
        self.attributes = list(attributes)
        self.reads = reads
        self.error = error
        self.on_gone = on_gone
        self.walks = 0

    def alive(self):
        if self.error is not None:
            raise self.error
        if self.reads is not None:
            if self.reads <= 0:
                if self.on_gone:
                    self.on_gone()
                raise gone_error(self)
            self.reads -= 1

    def getRoleName(self):  # pylint: disable=invalid-name
        self.alive()
        return self.role

    @property
    def name(self):
        self.alive()
        return self._name

    @property
    def description(self):
        self.alive()
        return ""

    def getState(self):  # pylint: disable=invalid-name
        self.alive()
        return States([pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE])

    def queryComponent(self):  # pylint: disable=invalid-name
        self.alive()
        return Component(self)

    def queryAction(self):  # pylint: disable=invalid-name
        self.alive()
        if not self.actions:
            raise NotImplementedError
        return Action(self.actions)

    def queryValue(self):  # pylint: disable=invalid-name
        raise NotImplementedError

    def getAttributes(self):  # pylint: disable=invalid-name
        self.alive()
        return list(self.attributes)

    def getRelationSet(self):  # pylint: disable=invalid-name
        self.alive()
        return []

    def children(self):
        return self._children(self.walks) if callable(self._children) else self._children

    @property
    def childCount(self):  # pylint: disable=invalid-name
        self.alive()
        self.walks += 1
        self._current = self.children()  # pylint: disable=attribute-defined-outside-init
        return len(self._current)

    def getChildAtIndex(self, index):  # pylint: disable=invalid-name
        self.alive()
        return self._current[index]


def rows(names, reads=None):
    return [Fake("label", name, reads=reads) for name in names]


def window(*children):
    return Fake("frame", TITLE, children=list(children), rect=(0, 0, 800, 600))


def heading(reads=None):
    return Fake("heading", "Tune Up", attributes=["level:1"], reads=reads)


def process_list(lost_reads):
    """The top processes, made anew at every read; at the reads in `lost_reads` its rows go away
    as soon as they are listed."""
    return Fake("list", "Top processes", children=lambda walk: rows(
        ["bash 12 MB", "Xorg 40 MB"], reads=0 if walk in lost_reads or "every" in lost_reads else None))


def text(words, heading_=False):
    return {"text": words, "name": "", "heading": heading_, "ignored": False}


class FakeWalker:
    def __init__(self, texts):
        self.texts = texts
        self.asked = []

    def ask(self, command):
        self.asked.append(command)
        if command == "describe":
            return {"texts": list(self.texts)}
        raise AssertionError("unexpected command %r" % command)


def answer(texts, controls=()):
    return {"window": [0, 0, 800, 600], "title": TITLE, "texts": list(texts), "controls": list(controls)}


def inspect_control():
    return {"object": "tuneUpInspect", "name": "Inspect", "type": "UiButton", "rect": [10, 10, 100, 20],
            "expect": {"roles": ["push button"]}}


class ReadingTheTree(unittest.TestCase):
    def setUp(self):
        self.patience = reading.PATIENCE
        reading.PATIENCE = 1.5

    def tearDown(self):
        reading.PATIENCE = self.patience

    def check(self, frame, texts, controls=()):
        walker = FakeWalker(texts)
        state = reading.State("tune-up-overview", None, walker, answer(texts, controls))
        state.read_and_check(frame)
        return state

    def test_objects_gone_while_read(self):
        def inspect(reads):
            return Fake("push button", "Inspect", actions=["Press"], reads=reads)

        cases = [
            # (what, the window, the texts it shows, its controls, reads of the tree at least)
            ("rows of a list made anew while read, then still",
             lambda: window(heading(), process_list({1})), [text("Tune Up", True), text("bash 12 MB")], (), 2),
            ("a heading gone before its level is asked",
             lambda: window(Fake("panel", children=lambda walk: [heading(reads=4 if walk == 1 else None)])),
             [text("Tune Up", True)], (), 2),
            ("the control the state lists gone as it is read",
             lambda: window(heading(), Fake("panel", children=lambda walk: [inspect(0 if walk == 1 else None)])),
             [text("Tune Up", True)], [inspect_control()], 2),
            ("rows made anew at every read that no check needs",
             lambda: window(heading(), process_list({"every"})), [text("Tune Up", True)], (), 1),
        ]
        for what, make, texts, controls, least_reads in cases:
            with self.subTest(what):
                frame = make()
                state = self.check(frame, texts, controls)
                self.assertEqual(state.failures, [])
                self.assertGreaterEqual(frame.walks, least_reads)

    def test_what_never_appears_still_fails(self):
        frame = window(heading(), process_list({"every"}))
        state = self.check(frame, [text("Tune Up", True), text("bash 12 MB")])
        self.assertEqual(state.failures, ["the text 'bash 12 MB' (unnamed) is not in the tree"])
        self.assertGreater(frame.walks, 2, "read again within the wait")

    def test_a_control_that_is_never_there_fails_at_once(self):
        frame = window(heading())
        state = self.check(frame, [text("Tune Up", True)], [inspect_control()])
        self.assertEqual(len(state.failures), 1)
        self.assertIn("a screen reader does not find it", state.failures[0])
        self.assertEqual(frame.walks, 1, "nothing went away: no reason to read again")

    def test_another_error_is_not_taken_for_an_object_gone(self):
        timeout = GLib.Error("Timeout was reached", "atspi_error", 1)
        frame = window(heading(), Fake("label", "bash", error=timeout))
        with self.assertRaises(GLib.Error):
            self.check(frame, [text("Tune Up", True)])

    def test_a_parent_gone_while_its_children_are_listed(self):
        parent = Fake("list", "Top processes", children=rows(["bash", "Xorg"]))
        frame = window(heading(), parent)
        # The list answers for itself, then is gone when its first child is asked for.
        parent.reads = 8
        tree = reading.read_tree(frame)
        self.assertEqual([node.name for node in tree.nodes], [TITLE, "Tune Up", "Top processes"])
        self.assertEqual(tree.lost, 1)


class FocusReader:
    def __init__(self):
        self.focused = []


class TabWalker:
    """Tab moves the keyboard to `focus`, whose object is gone before it is read; the focus
    moves on to `then` as it goes."""

    def __init__(self, reader, gone, then):
        self.reader = reader
        self.gone = gone
        self.then = then

    def ask(self, command):
        assert command == "key Tab", command
        self.reader.focused.append(self.gone)
        return {"focus": {"object": "processRow", "type": "Row", "rect": [10, 40, 100, 20], "shown": True,
                          "inView": True}}


class ReadingTheFocus(unittest.TestCase):
    def test_a_focused_object_gone_is_read_where_the_focus_went(self):
        reader = FocusReader()
        then = Fake("push button", "Quit bash", actions=["Press"])
        gone = Fake("push button", "Quit bash", actions=["Press"], reads=0,
                    on_gone=lambda: reader.focused.append(then))
        walker = TabWalker(reader, gone, then)
        state = reading.State("tune-up-processes", reader, walker, answer([]))
        state.check_tab(window(), 800, 600)
        self.assertEqual(state.failures, [])


if __name__ == "__main__":
    unittest.main()
