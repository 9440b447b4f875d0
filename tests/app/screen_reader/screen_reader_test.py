#!/usr/bin/python3
"""What a screen reader reads of the window, through AT-SPI, in every state of the window-state
list: the state walker (state_walker.cpp) shows each state on the display and says what the
window shows; this reads the same window as Orca does and checks, state by state, that

  - every showing object a person can act on has a name and a role that is not generic, and
    no two controls share a name (which of five "Uninstall" buttons removes what?);
  - every control stands for what it is: a checkbox is a check box with its checked state,
    a chip a radio button checked when chosen, a tab a selected page tab, a button a push
    button, each with a press action;
  - every text the window shows is in the tree, titles as headings, each heading with its
    level (1 to 3) among its object attributes, and the window is called by its title, the
    module it shows and the program's name;
  - an open confirmation is a dialog named by its title and described by its message, with
    its lines; Enter in a destructive one closes it and leaves every file where it was;
  - Tab moves the focus only to showing objects inside the window, each named, each scrolled
    into view.

Then it does tasks by keyboard alone, as a person with a screen reader does them (a scan and
its care, a clean, an uninstall, a move to the Trash, a folder explored, a login item switched
off and a list sorted, a tool run and a question cancelled, the advisor asked; and the actions
whose end was lost before: a card's clean and Clean All, the Trash emptied from its card, each
Quick Boost finding's button, Tab after Inspect, a clean that leaves a locked item, a move into
a locked Trash, an administrator task with no authentication agent, a row's menu and the marks
a drill empties; the Disk Map's list after "Open in Disk Map" and after a crumb, a system folder
chosen by keys in the folder chooser and marked, Recent Activity row by row, an app's details
and the sort menu, the next tab, "Show in File Manager" with no file manager, a Stash full scan;
the module list gone down and up at a key every 1.5 s, each module's screen made as its row
is reached, then the process table opened, sorted and left), and records, for each action,
the AT-SPI events that follow. Each action fails when no event
that Orca 43 speaks carries the action's result, when the keyboard ends outside the window, on
the module list or on another action than the one pressed or its result, when it passes an
object that says nothing of what it is (an unnamed panel, which Orca reads whole) or a section
it only falls back to on its way (its name only repeats), when words that only repeat are
heard, and when any object but the work's own progress bar sends a value (a decorative bar, a
live gauge's refresh).

With Orca listening (orca_tasks.sh), an action also fails when Orca's event queue overflowed
meanwhile, and keys pressed at a person's pace when Orca did not say each one's words.

Run by run.sh under Xvfb and a private session bus. ORMELIN_SCREEN_READER_STATES (a
substring of the states' names) narrows the walk; ORMELIN_SCREEN_READER_DUMP=1 prints the
tree of each state. ORMELIN_SCREEN_READER_TASKS narrows the tasks the same way ("none" for
none); ORMELIN_SCREEN_READER_STATES=none leaves the states out; ORMELIN_SCREEN_READER_EVENTS=1
prints the events each action was followed by. ORMELIN_SCREEN_READER_MACHINE=1 adds the tasks
done on this machine's own processes (a busy list, never the same twice), for a look by ear
with orca_tasks.sh: they are not part of the suite.
"""

import json
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SKIPPED = 77
TAB_PRESSES = 40
# How long anything that must happen may take to be seen, on a loaded machine.
PATIENCE = 30.0
# Roles a control must not have: they say nothing of what it is.
GENERIC_ROLES = {"unknown", "filler", "panel", "invalid", "redundant object", "client"}
# Roles of what a person acts on, named or not.
ACTIONABLE_ROLES = {"push button", "check box", "radio button", "toggle button", "page tab", "menu item",
                    "check menu item", "radio menu item", "list item", "link", "combo box", "entry",
                    "spin button", "slider", "switch", "password text"}
PRESS_ACTIONS = {"Press", "Toggle", "Click", "press", "click", "toggle"}


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


def skip(reason):
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIPPED)


def start_registry():
    """Starts the AT-SPI bus and registry on the session bus, or skips the test."""
    try:
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL, timeout=20)
    except (subprocess.SubprocessError, OSError) as error:
        skip("the AT-SPI bus does not start (org.a11y.Bus): %s" % error)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount  # the registry answers
    except Exception as error:  # pylint: disable=broad-except
        skip("the AT-SPI registry does not answer: %s" % error)
    return desktop


class Walker:
    """The state walker process, one command and one JSON answer at a time."""

    def __init__(self, program):
        env = dict(os.environ)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1", "QT_QPA_PLATFORM": "xcb"})
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                                        text=True, bufsize=1)
        self.read()

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the state walker ended (exit %s)" % self.process.poll())
        return json.loads(line)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.read()
        if "error" in answer:
            raise RuntimeError("%s: %s" % (command, answer["error"]))
        return answer

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=30)
        except (OSError, subprocess.SubprocessError):
            self.process.kill()


def pump():
    """Handles the AT-SPI events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def vanished(error):
    """Whether an AT-SPI call failed because its object is no longer there: the window goes on
    living while it is read (a live figure refreshed, a list made anew), and an object that was
    listed may be gone by the time it is asked for its name. A screen reader passes such an
    object by; so does this test. Any other failure stays a failure."""
    if not isinstance(error, GLib.Error):
        return False
    message = str(error).casefold()
    return any(mark in message for mark in ("no such object", "unknownobject", "unknown object"))


def wait_until(condition, seconds=None):
    """Handles AT-SPI events until condition() holds; False when it still does not after
    `seconds` (PATIENCE unless told). An object that goes away while condition() reads it
    means only that it does not hold yet."""
    deadline = time.monotonic() + (PATIENCE if seconds is None else seconds)
    while True:
        pump()
        try:
            if condition():
                return True
        except Exception as error:  # pylint: disable=broad-except
            if not vanished(error):
                raise
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.01)


def normalised(text):
    return " ".join((text or "").split()).casefold()


def value_of(accessible):
    """The current value, least and greatest of a value object."""
    value = accessible.queryValue()
    return value.currentValue, value.minimumValue, value.maximumValue


class Node:
    """One object of the tree, read once."""

    def __init__(self, accessible, parent):
        self.accessible = accessible
        self.parent = parent
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        self.states = accessible.getState()
        try:
            extents = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            self.rect = (extents.x, extents.y, extents.width, extents.height)
        except NotImplementedError:
            self.rect = None
        try:
            action = accessible.queryAction()
            self.actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            self.actions = []

    def has(self, state):
        return self.states.contains(state)

    def showing(self):
        return self.has(pyatspi.STATE_SHOWING)

    def __str__(self):
        return "%s %r" % (self.role, self.name)


class Tree:
    """The objects of a window as one read found them (`nodes`, parents first), and how many it
    passed by because they went away while it read them (`lost`)."""

    def __init__(self):
        self.nodes = []
        self.lost = 0


def read_tree(frame):
    """Reads the showing part of the tree under `frame`. An object that goes away while it is
    read is left out with everything under it, and counted."""
    tree = Tree()

    def visit(accessible, parent):
        try:
            node = Node(accessible, parent)
            count = accessible.childCount if node.showing() or node.role == "frame" else 0
        except Exception as error:  # pylint: disable=broad-except
            if not vanished(error):
                raise
            tree.lost += 1
            return
        tree.nodes.append(node)
        for index in range(count):
            try:
                child = accessible.getChildAtIndex(index)
            except Exception as error:  # pylint: disable=broad-except
                if not vanished(error):
                    raise
                tree.lost += 1
                return  # the parent itself has gone: its other children with it
            if child is not None:
                visit(child, node)

    visit(frame, None)
    return tree


def inside(rect, outer):
    x, y, w, h = rect
    ox, oy, ow, oh = outer
    return x >= ox - 1 and y >= oy - 1 and x + w <= ox + ow + 1 and y + h <= oy + oh + 1


def within(node, ancestor):
    while node is not None:
        if node is ancestor:
            return True
        node = node.parent
    return False


def dump(nodes):
    """Prints the tree as read (ORMELIN_SCREEN_READER_DUMP)."""
    for node in nodes:
        depth = 0
        at = node.parent
        while at is not None:
            depth += 1
            at = at.parent
        flags = ",".join(pyatspi.stateToString(s) for s in node.states.getStates()
                         if s in (pyatspi.STATE_CHECKED, pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED,
                                  pyatspi.STATE_INDETERMINATE, pyatspi.STATE_SHOWING))
        log("  " * depth + "%s %r %r [%s] %s %s" % (node.role, node.name, node.description, flags,
                                                   node.rect, node.actions))


class Reader:
    """Listens as a screen reader does. Made before the walker starts: an application learns
    which events are listened to as it joins the bus, and may miss a listener that comes later."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.walker = None
        self.focused = []
        # Registering asks the registry and waits for its answer, so the walker, started
        # after, learns of the listener.
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")
        pump()

    def on_focus(self, event):
        if event.detail1 == 1:
            self.focused.append(event.source)

    def application(self):
        pid = self.walker.process.pid
        found = []

        def joined():
            found[:] = [app for app in self.desktop if app is not None and app.get_process_id() == pid]
            return bool(found)

        if not wait_until(joined):
            raise RuntimeError("the state walker is not in the AT-SPI tree")
        return found[0]

    def frame(self, size):
        """The window of the state: the showing frame of the walker's size."""
        app = self.application()
        frames = []

        def one_showing():
            frames[:] = [app.getChildAtIndex(i) for i in range(app.childCount)]
            frames[:] = [f for f in frames if f is not None and f.getRoleName() == "frame"
                         and f.getState().contains(pyatspi.STATE_SHOWING)]
            return len(frames) == 1

        if not wait_until(one_showing):
            raise RuntimeError("no single showing window in the AT-SPI tree (%d)" % len(frames))
        return frames[0]


class State:
    def __init__(self, name, reader, walker, answer):
        self.name = name
        self.reader = reader
        self.walker = walker
        self.answer = answer
        self.failures = []
        self.lost = 0  # objects the last read passed by because they went away meanwhile
        self.confirmation_read = False

    def fail(self, message):
        self.failures.append(message)

    def check(self):
        width, height = self.answer["window"][2], self.answer["window"][3]
        frame = self.reader.frame((width, height))
        self.read_and_check(frame)
        for warning in self.answer.get("warnings", []):
            self.fail("QML warning: " + warning)
        self.check_enter_in_confirmation()
        self.check_tab(frame, width, height)

    def read_and_check(self, frame):
        """Reads the tree and checks what a screen reader finds in it. The window does not stand
        still while it is read: on a busy machine the tree may not show its last change yet,
        and a live figure or a list made anew takes objects away mid-read, which the read passes
        by. When a read finds something wrong after such a loss, or misses a text the window
        shows, the state is read again, until it reads well or PATIENCE has passed; what the
        last read found is what fails."""
        deadline = time.monotonic() + PATIENCE
        while True:
            self.failures = []
            self.confirmation_read = False
            tree = read_tree(frame)
            self.lost = tree.lost
            nodes = tree.nodes
            if os.environ.get("ORMELIN_SCREEN_READER_DUMP"):
                dump(nodes)
            self.check_named(nodes)
            self.check_controls(nodes)
            self.check_progress(nodes)
            missing = self.missing_texts(nodes, self.answer["texts"])
            for problem in missing:
                self.fail(problem)
            self.check_levels_and_window_name(frame, nodes)
            self.check_dialog_read_aloud(nodes)
            self.check_confirmation(nodes)
            if not self.failures or not (self.lost or missing) or time.monotonic() >= deadline:
                return
            if self.lost:
                log("  %s: %d objects went away while read; reading again" % (self.name, self.lost))
            time.sleep(0.2)
            pump()
            self.answer["texts"] = self.walker.ask("describe")["texts"]

    def still(self, read):
        """read() of an object the tree listed; None when the object has gone meanwhile (counted
        as lost, so the state is read again should anything else fail)."""
        try:
            return read()
        except Exception as error:  # pylint: disable=broad-except
            if not vanished(error):
                raise
            self.lost += 1
            return None

    def check_named(self, nodes):
        # What a person can reach now: the open dialog, the panel that holds the keyboard, or
        # the whole window.
        reachable = [n for n in nodes if n.showing()]
        dialogs = [n for n in reachable if n.role == "dialog" and n.rect is not None]
        if dialogs:
            reachable = [n for n in reachable if within(n, dialogs[-1])]
        names = {}
        if self.answer.get("holder"):
            # The panel covers the screen, whose controls the tree keeps: what lies in the
            # panel, as the window counts it.
            for name in self.answer.get("reachableNames", []):
                names.setdefault(name.strip(), []).append("control")
        else:
            for node in reachable:
                if node.role in ACTIONABLE_ROLES and node.role != "list item":
                    names.setdefault(node.name.strip(), []).append(node.role)
        for name, alike in names.items():
            words = name.split()
            if len(words) > 1 and words[0].casefold() == words[1].casefold():
                self.fail("a %s is called %r, the word twice" % (alike[0], name))
            if name and len(alike) > 1:
                self.fail("%d controls are called %r alike: which does what is not said" % (len(alike), name))
        for node in nodes:
            if not node.showing():
                continue
            acts = any(action in PRESS_ACTIONS for action in node.actions)
            if not acts and node.role not in ACTIONABLE_ROLES:
                continue
            if node.role in GENERIC_ROLES:
                self.fail("an object that acts has the generic role %s (%r)" % (node.role, node.name))
            elif not node.name.strip():
                self.fail("a %s has no name (at %s)" % (node.role, node.rect))

    def check_controls(self, nodes):
        showing = [n for n in nodes if n.showing()]
        for control in self.answer["controls"]:
            expect = control["expect"]
            if not expect:
                continue
            node = self.find_control(showing, control)
            described = "%s %r (%s)" % (control["object"] or "(unnamed)", control["name"], control["type"])
            if node is None:
                self.fail("%s: a screen reader does not find it (showing, named so)" % described)
                continue
            if node.role not in expect["roles"]:
                self.fail("%s: a screen reader hears a %s, not a %s" % (described, node.role,
                                                                        " or ".join(expect["roles"])))
                continue
            if "checked" in expect and node.has(pyatspi.STATE_CHECKED) != expect["checked"]:
                self.fail("%s: a screen reader hears it %s" % (
                    described, "checked" if node.has(pyatspi.STATE_CHECKED) else "not checked"))
            if expect.get("mixed") and not node.has(pyatspi.STATE_INDETERMINATE):
                self.fail("%s: a screen reader does not hear it partly checked" % described)
            if "selected" in expect and node.has(pyatspi.STATE_SELECTED) != expect["selected"]:
                self.fail("%s: a screen reader hears it %s" % (
                    described, "selected" if node.has(pyatspi.STATE_SELECTED) else "not selected"))
            if "chosen" in expect:
                chosen = node.has(pyatspi.STATE_CHECKED) or node.has(pyatspi.STATE_SELECTED)
                if chosen != expect["chosen"]:
                    self.fail("%s: a screen reader hears it %s" % (described, "chosen" if chosen else "not chosen"))
            if not any(action in PRESS_ACTIONS for action in node.actions):
                self.fail("%s: no press action (%s)" % (described, ", ".join(node.actions) or "none"))

    def check_progress(self, nodes):
        for node in nodes:
            if node.role != "progress bar" or not node.showing():
                continue
            try:
                value = self.still(lambda: value_of(node.accessible))
            except NotImplementedError:
                self.fail("the progress bar %r has no value" % node.name)
                continue
            if value is None:
                continue
            current, least, greatest = value
            read = "%g of %g … %g" % (current, least, greatest)
            if not least <= current <= greatest:
                self.fail("the progress bar %r reads a value outside its range (%s)" % (node.name, read))
                continue
            shown = re.search(r"(\d+)\s*%", node.name)
            if not shown:
                continue  # busy: no amount
            if greatest <= least:
                self.fail("the progress bar %r has no range (%s)" % (node.name, read))
            elif round(100 * (current - least) / (greatest - least)) != int(shown.group(1)):
                self.fail("the progress bar %r reads %s, not %s" % (node.name, read, shown.group(0)))

    @staticmethod
    def find_control(showing, control):
        """The object of the tree that is the control: of its name, the nearest to its place
        (a popup's objects report places of their own)."""
        x, y, w, h = control["rect"]
        named = [n for n in showing if n.name == control["name"]]
        if not named:
            return None

        def distance(node):
            if node.rect is None:
                return float("inf")
            nx, ny, nw, nh = node.rect
            return abs(nx - x) + abs(ny - y) + abs(nw - w) + abs(nh - h)

        return min(named, key=distance)

    @staticmethod
    def missing_texts(nodes, texts):
        said = [normalised(n.name) for n in nodes] + [normalised(n.description) for n in nodes]
        headings = {normalised(n.name) for n in nodes if n.role == "heading"}
        problems = []
        for text in texts:
            wanted = normalised(text["text"])
            if not any(wanted in line for line in said):
                problems.append("the text %r (%s) is not in the tree" % (text["text"], text["name"] or "unnamed"))
            elif text["heading"] and not text["ignored"] and wanted not in headings:
                problems.append("the title %r is not a heading" % text["text"])
        return problems

    def check_levels_and_window_name(self, frame, nodes):
        """Orca says a heading's level (its object attribute "level") and moves by it, and calls
        the window by its name: the window's title, which names the module shown."""
        for node in nodes:
            if node.role != "heading" or not node.showing():
                continue
            try:
                pairs = self.still(node.accessible.getAttributes)
            except Exception as error:  # pylint: disable=broad-except
                self.fail("the heading %r gives no attributes (%s)" % (node.name, error))
                continue
            if pairs is None:
                continue
            attributes = dict(pair.split(":", 1) for pair in pairs)
            if attributes.get("level") not in ("1", "2", "3"):
                self.fail("the heading %r has no level (attributes: %s)" % (node.name, attributes or "none"))
        title = self.answer.get("title", "")
        if frame.name != title:
            self.fail("the window is called %r, not by its title %r" % (frame.name, title))
        elif not re.fullmatch(r".+ \u2014 Ormelin", title):
            self.fail("the window is called %r: it does not say which module it shows" % title)

    def check_dialog_read_aloud(self, nodes):
        """As a dialog opens, Orca reads its name and then its "unrelated labels": the showing
        labels inside it that label nothing, of three words or more, other than its name. Each
        line of a confirmation must be among them whole, its label with its value."""
        question = self.answer.get("confirmation") or {}
        dialogs = [n for n in nodes if n.role in ("dialog", "alert") and n.showing()
                   and n.name == question.get("title")]
        if not dialogs:
            return  # none open, or not named so: check_confirmation says which
        read = []
        for node in nodes:
            if node.role not in ("label", "static") or not node.showing() or not within(node, dialogs[0]):
                continue
            relations = self.still(node.accessible.getRelationSet)
            if relations is None or relations:
                continue
            if len(node.name.split()) < 3 or node.name in (dialogs[0].name, node.parent.name if node.parent else ""):
                continue
            read.append(normalised(node.name))
        for line in question["lines"]:
            parts = [normalised(part) for part in (line["label"], line["value"]) if part]
            if not any(all(part in said for part in parts) for said in read):
                self.fail("Orca's reading of %r leaves out the line %r" % (question["title"], " ".join(parts)))

    def check_confirmation(self, nodes):
        question = self.answer.get("confirmation") or {}
        if not question:
            return
        dialogs = [n for n in nodes if n.role in ("dialog", "alert") and n.showing()]
        named = [n for n in dialogs if n.name == question["title"]]
        if not named:
            self.fail("the confirmation %r is not a dialog of that name (dialogs: %s)" % (
                question["title"], ", ".join(str(d) for d in dialogs) or "none"))
            return
        dialog = named[0]
        if normalised(dialog.description) != normalised(question["message"]):
            self.fail("the confirmation %r is described as %r, not by its message" % (
                question["title"], dialog.description))
        inside = [normalised(n.name) for n in nodes if within(n, dialog)]
        for line in question["lines"]:
            for part in (line["label"], line["value"]):
                if part and not any(normalised(part) in said for said in inside):
                    self.fail("the confirmation's line %r is not read (%r)" % (line["label"], part))
        self.confirmation_read = True

    def check_enter_in_confirmation(self):
        """Enter in a destructive confirmation that the read found: once, after the reading, as
        it closes the confirmation."""
        question = self.answer.get("confirmation") or {}
        if not self.confirmation_read:
            return
        if question["destructive"]:
            result = self.walker.ask("enter-destroys")
            if not result["closed"]:
                self.fail("Enter left the destructive confirmation %r open" % question["title"])
            if result["changed"]:
                self.fail("Enter in %r changed files: %s" % (question["title"], ", ".join(result["changed"][:5])))

    def events_so_far(self, frame):
        """The focus events the walker has sent until now, and no others: a call answered by
        the walker comes after every event it sent before it, on the same bus."""
        frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        pump()
        events = self.reader.focused
        self.reader.focused = []
        return events

    def focused_node(self, frame):
        """The object that took the focus last, as the focus events said; waits for one."""
        events = self.events_so_far(frame)
        if not events:
            wait_until(lambda: bool(self.reader.focused))
            events = self.events_so_far(frame)
        return events[-1] if events else None

    def focused_object(self, frame):
        """The object that took the focus last, read; when it has gone before it could be read,
        the one the focus moved on to (a screen reader reads the focus where it is now). None
        when no focus event comes."""
        accessible = self.focused_node(frame)
        while accessible is not None:
            try:
                return Node(accessible, None)
            except Exception as error:  # pylint: disable=broad-except
                if not vanished(error):
                    raise
            accessible = self.focused_node(frame)
        return None

    def check_tab(self, frame, width, height):
        if self.answer.get("confirmation") or self.answer.get("popupOpen"):
            return  # a dialog or a menu holds the keyboard; a confirmation's Enter was checked above
        holder = self.answer.get("holder") or []
        self.events_so_far(frame)
        seen = set()
        start = self.answer.get("focus") or {}
        previous = (start.get("object"), tuple(start.get("rect", []))) if start else None
        for press in range(TAB_PRESSES):
            qt_focus = self.walker.ask("key Tab")["focus"]
            if not qt_focus:
                self.fail("Tab %d: no control has the focus" % (press + 1))
                break
            key = (qt_focus["object"], tuple(qt_focus["rect"]))
            if key == previous:
                break  # the only stop there is: the focus stays, and nothing is announced
            node = self.focused_object(frame)
            where = "%s (%s)" % (qt_focus["object"] or "(unnamed)", qt_focus["type"])
            if not qt_focus["shown"]:
                self.fail("Tab %d focuses %s, which is hidden" % (press + 1, where))
            elif not qt_focus["inView"]:
                self.fail("Tab %d focuses %s outside the window or its view (%s)" % (
                    press + 1, where, qt_focus["rect"]))
            elif holder and not inside(qt_focus["rect"], holder):
                self.fail("Tab %d leaves the panel that holds the keyboard for %s" % (press + 1, where))
            if node is None:
                self.fail("Tab %d: a screen reader hears no focus on %s" % (press + 1, where))
            else:
                if not node.name.strip() or node.role in GENERIC_ROLES:
                    self.fail("Tab %d focuses %s, heard as %s" % (press + 1, where, node))
                if not node.showing():
                    self.fail("Tab %d focuses %s, which a screen reader hears as not showing" % (press + 1, node))
                elif node.rect is not None:
                    x, y, w, h = node.rect
                    if x < 0 or y < 0 or x + w > width or y + h > height:
                        self.fail("Tab %d focuses %s outside the window (%s)" % (press + 1, node, node.rect))
            if key in seen:
                break
            seen.add(key)
            previous = key


# --- The tasks: what a person hears after each action ---------------------------------------

# The events Orca 43 speaks of a Qt 6.4 window, and those it does not:
#   - a notification that appears (object:state-changed:showing): its name, then its
#     description; an alert, a banner or a status bar that appears it does not speak;
#   - the object that takes the focus (object:state-changed:focused): its name and
#     description, in a dialog after the dialog's name and description; a checkable list
#     item with its state after its name; a table cell (Qt 6.4's tree item) by the texts
#     inside it instead of its name and state;
#   - a check box, radio button or toggle button with the focus whose checked state changes:
#     the new state ("checked", "not checked"); a page tab whose checked state changes it says
#     again whole; a list's or a tree's item it does not;
#   - text typed into the focused field (object:text-changed:insert);
#   - a new name or description of the focused object only when the event carries the text:
#     Qt 6.4 sends the object instead, which Orca rejects ("bad content sent to speak()");
#   - a value (object:property-change:accessible-value) of a progress bar in the active
#     window, every ten seconds: only the work's own progress bar may send one.
CHECKABLE_ROLES = {"check box", "radio button", "toggle button", "check menu item", "radio menu item"}
EVENT_TYPES = ["object:state-changed:focused", "object:state-changed:showing", "object:state-changed:checked",
               "object:property-change:accessible-value", "object:property-change:accessible-name",
               "object:property-change:accessible-description", "object:text-changed:insert", "window:activate"]


def path_of(accessible):
    try:
        return accessible.path
    except AttributeError:
        return ""


class Record:
    """One event, read as Orca reads it: at once, before the object changes again."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        self.text_data = event.any_data if isinstance(event.any_data, str) else None
        source = event.source
        self.path = path_of(source)
        self.role = self.name = self.description = ""
        self.checked = self.checkable = False
        self.rect = None
        self.context = ""
        try:
            self.role = source.getRoleName()
            if self.type.startswith("object:state-changed:showing") and self.role != "notification":
                return  # nothing a screen reader says; not read further
            # A popup's objects may be cached as they were before it opened: no component, the
            # parent they had then.
            source.clearCache()
            self.name = source.name or ""
            self.description = source.description or ""
            states = source.getState()
            self.checked = states.contains(pyatspi.STATE_CHECKED)
            self.checkable = states.contains(pyatspi.STATE_CHECKABLE)
            extents = source.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            self.rect = (extents.x, extents.y, extents.width, extents.height)
            if self.type.startswith("object:state-changed:focused"):
                self.context = self.dialog_around(source)
        except Exception as error:  # pylint: disable=broad-except
            # Gone already: nothing a screen reader could say of it.
            if os.environ.get("ORMELIN_SCREEN_READER_EVENTS"):
                log("      %s %r: %s" % (self.type, self.name, error))

    @staticmethod
    def dialog_around(source):
        """The name and description of the dialog the focused object lies in, which Orca says
        before the object."""
        at = source.parent
        while at is not None and at.getRoleName() not in ("frame", "application"):
            if at.getRoleName() in ("dialog", "alert"):
                return "%s %s" % (at.name or "", at.description or "")
            at = at.parent
        return ""

    def __str__(self):
        return "%s %s %r" % (self.type, self.role, self.name)


class EventLog:
    """Every event of EVENT_TYPES since the last take, as records, while a task runs (`window`
    set). Made before the walker starts, as Reader is."""

    def __init__(self):
        self.records = []
        self.window = None  # the task's frame, once its module is open
        for kind in EVENT_TYPES:
            pyatspi.Registry.registerEventListener(self.on_event, kind)
        pump()

    def on_event(self, event):
        if self.window is not None:
            self.records.append(Record(event))

    def take(self):
        """The records of the events the walker has sent until now: a call answered by the
        walker comes after every event it sent before it, on the same bus."""
        if self.window is not None:
            self.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        pump()
        records, self.records = self.records, []
        return records


def spoken(records):
    """What Orca 43 says of the records, one text for each event it speaks."""
    said = []
    focus = None
    for record in records:
        kind = record.type
        if kind.startswith("object:state-changed:focused"):
            if record.detail1:
                focus = record.path
                # A table cell (what Qt 6.4 makes of a tree's item) Orca reads by the texts
                # inside it, not by its name or state; a checkable list item with its state.
                name = "" if record.role == "table cell" else record.name
                state = ""
                if record.role == "list item" and (record.checked or record.checkable):
                    state = "checked" if record.checked else "not checked"
                said.append("%s %s %s %s" % (record.context, name, state, record.description))
        elif kind.startswith("object:state-changed:showing"):
            if record.detail1 and record.role == "notification":
                said.append("%s %s" % (record.name, record.description))
        elif kind.startswith("object:state-changed:checked"):
            if record.path == focus and record.role in CHECKABLE_ROLES:
                said.append("%s %s" % (record.name, "checked" if record.detail1 else "not checked"))
            elif record.path == focus and record.role == "page tab":
                said.append(record.name)  # said again whole
        elif kind.startswith("object:property-change:accessible-name") or \
                kind.startswith("object:property-change:accessible-description") or \
                kind.startswith("object:text-changed:insert"):
            if record.text_data and record.path == focus:
                said.append(record.text_data)
        elif kind.startswith("window:activate"):
            said.append(record.name)
    return [normalised(text) for text in said if text.strip()]


class Step:
    """One action of a task: the keyboard goes to `tabto` (Tab) and `arrowto` (Down; the
    beginning of a row's name, or a function of the task's window and the walker that finds
    it when the step starts), `text` is typed, `key` is pressed; the window runs until `until` holds. `result` is what must be
    heard: ("item", NAME) the text that item shows after the action, ("text", WORDS) those
    words, ("focus",) the name of what has the focus after it; None for a step whose result
    is the next step's. `focus` names where the keyboard may end (what was pressed, or its
    result; a trailing "*" takes any name with that beginning). `before` (walker commands),
    `also` (more words to hear), `unheard` (words that must not be heard), `named` (the
    control's name after `tabto`) and `within` (the seconds in which the result must be heard,
    else PATIENCE) are optional."""

    def __init__(self, what, key, until, result=None, focus=None, tabto=None, arrowto=None, text=None, before=(),
                 also=(), named=None, within=None, unheard=()):
        self.what = what
        self.key = key
        self.until = until
        self.result = result
        self.focus = focus or ([tabto] if tabto else [])
        self.tabto = tabto
        self.arrowto = arrowto
        self.text = text
        # Walker commands that set the scene before the key (a folder locked); more words
        # that must be heard after it; the name the control Tab went to must be heard by.
        self.before = before
        self.also = also
        self.named = named
        self.within = within
        # Words that must not be heard after the key (what only repeats).
        self.unheard = unheard


class Watch:
    """A pause in a task, listening, while the machine's memory moves and the live gauge
    `item` shows its next reading: nothing may send a value meanwhile."""

    def __init__(self, what, item):
        self.what = what
        self.item = item


# How long the window holds an announcement back at most, while it sends a screen reader other
# events (AnnouncementArea::longest), and a moment more.
ANNOUNCEMENT_HELD_AT_MOST = 7.0

# The events Orca 43 listens to (scripts/default.py), which it queues one by one: a program
# that sends more than it handles floods it, and it drops events past a hundred in its queue.
ORCA_EVENT_TYPES = ["object:children-changed", "object:state-changed", "object:property-change",
                    "object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
                    "object:text-attributes-changed", "object:selection-changed",
                    "object:active-descendant-changed", "object:value-changed", "object:row-reordered",
                    "object:column-reordered"]


class Listen:
    """A pause in a task with the keyboard on `tabto`, listening for `seconds` while the window
    goes on living (a list read again every two seconds): says how many events that Orca
    listens to came meanwhile, and from what. With Orca listening (orca_tasks.sh), its queue
    must not overflow meanwhile."""

    def __init__(self, what, tabto, seconds):
        self.what = what
        self.tabto = tabto
        self.seconds = seconds


class Paced:
    """Keys pressed one after the other at a person's pace, `every` seconds apart, whatever the
    window or a screen reader is still doing (neither is waited for): `keys` pairs each key
    with the words it must be heard by (the module a Down reaches in the module list), ""
    for none. `unheard`: words that must not be heard after them, however long the window
    holds an announcement back."""

    def __init__(self, what, keys, every, unheard=()):
        self.what = what
        self.keys = keys
        self.every = every
        self.unheard = unheard


MODULES = ["Quick Boost", "Deep Clean", "Tune Up", "Apps", "Stash", "Disk Map", "Toolkit", "AI Assistant", "Dashboard"]


def module_walk(every=1.5):
    """From the module list, where the window opens with the keyboard on Quick Boost: down
    every module and up again to Tune Up at a key every `every` seconds, each module heard by
    its name while its screen is made; then Tune Up's process table opened, sorted and left
    for the overview, the module list and the page again, each action heard."""
    anywhere = ["*"]
    return [
        Paced("Down the module list", [("Down", name) for name in MODULES[1:]], every),
        Paced("Up the module list", [("Up", name) for name in reversed(MODULES[2:-1])], every),
        Step("To the page (F6)", "F6", "", ("focus",), focus=anywhere),
        Step("Inspect", "Space", "shown:tuneUpMemoryRing", ("text", "% used"),
             tabto="tuneUpInspect", focus=["tuneUpInspect", "tuneUpMemoryRing"]),
        Step("See all processes", "Space", "shown:processTable", None, tabto="tuneUpSeeAllProcesses",
             focus=anywhere),
        Step("Sort by name", "Space", "shown:processTable", ("text", "Sorted by Name"), tabto="processSort:Name"),
        Step("Back", "Alt+Left", "shown:tuneUpMemoryRing", ("focus",), focus=anywhere),
        Step("The module list (F6)", "F6", "focus:sidebarRow:Tune Up", ("focus",), focus=["sidebarRow:Tune Up"]),
        Step("and the page again (F6)", "F6", "", ("focus",), focus=anywhere),
    ]


def tasks():
    anywhere = ["*"]  # a new page: the keyboard goes to its first control (PageLoader)
    overview_dialog = ["overviewConfirmProceed", "overviewConfirmCancel"]
    clean_ends = "shown:heroCard:cleaned>shown:heroCard:ready"

    def quick_boost(title, button, until, focus, result=("focus",)):
        """A Quick Scan, then a finding's button."""
        return ("Quick Boost's %s" % title, "Quick Boost", [
            Step("Quick Scan", "Space", "shown:quickBoostHero:ready&idle:quickBoostPrimaryButton",
                 ("item", "quickBoostHeadline"), tabto="quickBoostPrimaryButton"),
            Step(title, "Space", until, result, tabto=button, focus=focus),
        ])

    def stash_move_asked(before=()):
        """Stash's duplicates found, Smart Select, then Move to Trash up to its question."""
        return [
            Step("Find duplicate files", "Space", "shown:stashRescan", ("item", "stashTitle"),
                 tabto="stashFeatured:Find duplicate files", focus=anywhere),
            Step("Smart Select", "Space", "shown:stashRescan", ("item", "stashSummary"), tabto="stashSmartSelect"),
            Step("Move to Trash", "Space", "shown:stashConfirmDialog", ("item", "stashConfirmTitle"),
                 tabto="stashMove", focus=["stashConfirmMove", "stashConfirmCancel"], before=list(before)),
        ]

    def disk_map_menu_of(row, before=()):
        """The home folder's Disk Map, then the menu of one of its rows, which opens on its first
        command."""
        return [
            Step("Scan the home folder", "Space", "shown:diskMapExplorer", ("item", "diskMapCentreName"),
                 tabto="diskMapChoice:Home", focus=anywhere),
            Step("The menu of %s" % row, "Menu", "shown:diskMapMenuReveal", ("focus",), tabto="diskMapContents",
                 arrowto=row, focus=["diskMapMenuReveal"], before=list(before)),
        ]

    return [
        ("Quick Scan then Care", "Quick Boost", [
            Step("Quick Scan", "Space", "shown:quickBoostHero:ready&idle:quickBoostPrimaryButton",
                 ("item", "quickBoostHeadline"), tabto="quickBoostPrimaryButton"),
            Step("Care", "Space", "shown:overviewConfirmDialog", ("item", "overviewConfirmTitle"),
                 focus=overview_dialog),
            # Care-all empties the Trash for good: Cancel is the default, the person goes to Care.
            Step("Care confirmed on its own button", "Return",
                 "shown:quickBoostHero:cared&idle:quickBoostPrimaryButton", ("item", "quickBoostHeadline"),
                 tabto="overviewConfirmProceed", focus=["quickBoostPrimaryButton"]),
        ]),
        # The same with the Trash's files/ immutable: nothing can go in or be deleted from it,
        # and the card's word is heard with its reasons.
        ("Quick Boost: Care with the Trash immutable", "Quick Boost", [
            Step("Quick Scan", "Space", "shown:quickBoostHero:ready&idle:quickBoostPrimaryButton",
                 ("item", "quickBoostHeadline"), tabto="quickBoostPrimaryButton",
                 before=["immutable .local/share/Trash/files"]),
            Step("Care", "Space", "shown:overviewConfirmDialog", ("item", "overviewConfirmTitle"),
                 focus=overview_dialog),
            Step("Care confirmed on its own button", "Return",
                 "shown:quickBoostHero:cared&idle:quickBoostPrimaryButton",
                 ("text", "Nothing cleaned. Nothing was moved or freed"), also=["could not be deleted"],
                 tabto="overviewConfirmProceed", focus=["quickBoostPrimaryButton"]),
        ]),
        ("Deep Clean scan, review, untick, Clean Up", "Deep Clean", [
            Step("Scan", "Space", "shown:heroCard:ready", ("item", "heroSubtitle"), tabto="heroButton:Scan",
                 focus=["heroButton:*"]),
            Step("Review", "Space", "shown:reviewContent", None, tabto="reviewButton", focus=anywhere),
            Step("Untick the first item", "Space", "shown:reviewContent", ("text", "not checked"),
                 tabto="junkTree", focus=["junkTree", "junkRow:*"]),
            # The next row as the arrow reaches it: its name with its tick.
            Step("Down to the next item", "Down", "shown:reviewContent", ("focus",), also=["100 MB checked"],
                 focus=["junkTree", "junkRow:*"]),
            Step("Clean Up", "Space", "shown:reviewPlaceholder>shown:reviewContent", ("text", "moved to the Trash"),
                 tabto="cleanUpButton", focus=["cleanUpButton", "junkTree", "junkRow:*", "sidebarCategory:*"]),
        ]),
        ("uninstall an app", "Apps", [
            Step("Scan", "Space", "shown:appsLeftoversSection", ("item", "appsHeroPrimaryTitle"),
                 tabto="appsHeroPrimary"),
            Step("See all", "Space", "shown:appsListView", None, tabto="appsHeroPrimary", focus=anywhere),
            Step("Tick Editor", "Space", "shown:appsListView", ("text", "Editor, checked"), tabto="appsList",
                 arrowto="Editor", focus=["appsList", "*"]),
            Step("Uninstall", "Space", "shown:appsRemovalConfirm", ("item", "ConfirmTitle"),
                 tabto="appsFooterButton", focus=["appsRemovalCancel", "appsRemovalConfirm"],
                 named="Uninstall 23.3 MB, 1 app"),
            Step("Confirmed on its own button", "Return", "shown:appsRemovalReport", ("item", "appsRemovalReportTitle"),
                 tabto="appsRemovalConfirm", focus=["appsFooterButton", "appsList"]),
        ]),
        ("Stash duplicates moved", "Stash", stash_move_asked() + [
            Step("Move confirmed with Enter", "Return", "gone:stashConfirmDialog&shown:stashFreed",
                 ("item", "stashFreed"), focus=["stashMove"]),
        ]),
        ("Disk Map scan, drill, mark, move, Back", "Disk Map", [
            Step("Scan the home folder", "Space", "shown:diskMapExplorer", ("item", "diskMapCentreName"),
                 tabto="diskMapChoice:Home", focus=anywhere),
            Step("Drill into Library", "Return", "shown:diskMapCrumb:1", ("item", "diskMapCentreName"),
                 tabto="diskMapContents", arrowto="Library", focus=["diskMapContents", "diskMapRow:*"]),
            Step("Mark", "Space", "shown:diskMapClear", ("text", "checked"), focus=["diskMapContents", "diskMapRow:*"]),
            Step("Move to Trash", "Space", "shown:diskMapConfirmDialog", ("item", "diskMapConfirmTitle"),
                 tabto="diskMapCollect", focus=["diskMapConfirmMove", "diskMapConfirmCancel"]),
            Step("Move confirmed with Enter", "Return", "gone:diskMapConfirmDialog&shown:diskMapFreed",
                 ("item", "diskMapFreed"), focus=["diskMapCollect"]),
            Step("Back", "Alt+Left", "gone:diskMapCrumb:1", ("item", "diskMapCentreName"),
                 focus=["diskMapCollect", "diskMapContents", "diskMapRow:*", "diskMapBack"]),
        ]),
        ("a login item switched off and the processes sorted", "Tune Up", [
            # The figure is live: the share read later may have moved on from the one said.
            Step("Inspect", "Space", "shown:tuneUpMemoryRing", ("text", "% used"),
                 tabto="tuneUpInspect", focus=["tuneUpInspect", "tuneUpMemoryRing"]),
            # Tab goes on from what Inspect found, on the page.
            Step("then Tab", "Tab", "", ("focus",), focus=["tuneUpFreeUpRam"]),
            Watch("The memory ring shows its next reading", "tuneUpMemoryRing"),
            Step("Login items", "Space", "shown:loginItemsView", None, tabto="tuneUpSectionOpen:Login items",
                 focus=anywhere),
            # The demo home starts nothing at login but Ormelin's own item, which is off.
            Step("Switch Ormelin's own item on", "Space", "shown:loginItemsView", ("text", "Ormelin, checked"),
                 tabto="loginItemsList", focus=["loginItemsList", "loginItemRow:*"]),
            Step("and off again", "Space", "shown:loginItemsView", ("text", "Ormelin, not checked"),
                 focus=["loginItemsList", "loginItemRow:*"]),
            Step("Back", "Alt+Left", "shown:tuneUpMemoryRing", None, focus=anywhere),
            Step("See all processes", "Space", "shown:processTable", None, tabto="tuneUpSeeAllProcesses",
                 focus=anywhere),
            Step("Sort by name", "Space", "shown:processTable", ("text", "Sorted by Name"),
                 tabto="processSort:Name"),
        ]),
        # The table starts over each time it is opened: a sort said just before it was left is
        # not heard once it is open again (by resident size).
        ("the processes sorted, then left and opened again within a second", "Tune Up", [
            Step("Inspect", "Space", "shown:tuneUpMemoryRing", ("text", "% used"),
                 tabto="tuneUpInspect", focus=["tuneUpInspect", "tuneUpMemoryRing"]),
            Step("See all processes", "Space", "shown:processTable", None, tabto="tuneUpSeeAllProcesses",
                 focus=anywhere),
            Step("Sort by name", "Space", "shown:processTable", ("text", "Sorted by Name, ascending"),
                 tabto="processSort:Name"),
            Paced("Sorted the other way, left and opened again",
                  [("Space", ""), ("Alt+Left", "See all"), ("Space", "Name")], 0.3, unheard=["descending"]),
        ]),
        ("a Toolkit tool run and Empty All Trashes cancelled by Enter", "Toolkit", [
            Step("Clear the thumbnail cache", "Space",
                 "idle:toolRun:clearQuickLookCache&shown:toolStatusText:clearQuickLookCache",
                 ("item", "toolStatusText:clearQuickLookCache"), tabto="toolRun:clearQuickLookCache"),
            Step("Empty All Trashes", "Space", "shown:overviewConfirmDialog", ("item", "overviewConfirmTitle"),
                 tabto="toolRun:emptyAllTrashes", focus=["overviewConfirmCancel"]),
            Step("Enter", "Return", "gone:overviewConfirmDialog", ("focus",), focus=["toolRun:emptyAllTrashes"]),
        ]),
        # An entry of the Trash that cannot be deleted: heard by its name with why, after what
        # the emptying freed.
        ("Toolkit: Empty All Trashes with an entry that cannot be deleted", "Toolkit", [
            Step("Empty All Trashes", "Space", "shown:overviewConfirmDialog", ("item", "overviewConfirmTitle"),
                 tabto="toolRun:emptyAllTrashes", focus=["overviewConfirmCancel"],
                 before=["immutable .local/share/Trash/files/screenshot.png"]),
            Step("Emptying confirmed on its own button", "Return",
                 "idle:toolRun:emptyAllTrashes&shown:toolStatusText:emptyAllTrashes",
                 ("item", "toolStatusText:emptyAllTrashes"), tabto="overviewConfirmProceed",
                 also=["freed", "\u201cscreenshot.png\u201d in Local Trash could not be deleted because it is marked "
                       "immutable"],
                 focus=["toolRun:emptyAllTrashes"]),
        ]),
        ("the AI panel opened, used and closed", "AI Assistant", [
            # No AI tool here: the panel says so as it opens, before any question.
            Step("Open it (Ctrl+Shift+A)", "Ctrl+Shift+A", "focus:agentChatComposer", ("focus",),
                 tabto="suggestionCard:0", also=["Install Claude Code"], focus=["agentChatComposer"]),
            Step("Ask", "Return", "shown:agentChatError", ("item", "agentChatErrorTitle"),
                 text="Is my disk healthy?", focus=["agentChatComposer"]),
            Step("Close it", "Escape", "gone:agentChatColumn", ("focus",), focus=["suggestionCard:0"]),
        ]),
        # The actions whose end the keyboard and a screen reader lost before: each ends with
        # its result or its reason heard, and the keyboard on the result or on what acted.
        ("Deep Clean: the Trash emptied from its card, a card's Clean, Clean All", "Deep Clean", [
            Step("Scan", "Space", "shown:heroCard:ready", ("item", "heroSubtitle"), tabto="heroButton:Scan",
                 focus=["heroButton:*"]),
            Step("Empty the Trash from its card", "Space", "shown:cleanConfirmContent", ("item", "cleanConfirmTitle"),
                 tabto="categoryAction:Trash Bins", focus=["cleanConfirmCancel"]),
            Step("Emptying confirmed on its own button", "Return", clean_ends, ("text", "Done"),
                 tabto="cleanConfirmProceed", also=["Clean All, button"], focus=["heroButton:*"]),
            Step("then Tab", "Tab", "", ("focus",), focus=["reviewButton"]),
            # The hero's button is said once, by the name it settles on.
            Step("Clean System Junk from its card", "Space", clean_ends, ("text", "Done"),
                 tabto="categoryAction:System Junk", also=["Clean All, button"], unheard=["Scan again, button"],
                 focus=["heroButton:*"]),
            Step("Clean All", "Space", "shown:cleanConfirmContent", ("item", "cleanConfirmTitle"),
                 tabto="heroButton:Clean All", focus=["cleanConfirmProceed"]),
            Step("Clean All confirmed with Enter", "Return", clean_ends, ("text", "Done"),
                 also=["Clean All, button"], unheard=["Scan again, button"], focus=["heroButton:*"]),
        ]),
        ("Deep Clean: a clean that leaves a locked item, and what stayed", "Deep Clean", [
            Step("Scan", "Space", "shown:heroCard:ready", ("item", "heroSubtitle"), tabto="heroButton:Scan",
                 focus=["heroButton:*"]),
            Step("Clean System Junk with one of its caches locked", "Space", clean_ends,
                 ("text", "you don't have permission to move it"), tabto="categoryAction:System Junk",
                 before=["lock Library/Caches/com.example.editor"], focus=["heroButton:*"]),
            Step("Tab to what stayed", "Tab", "", ("text", "com.example.editor"), tabto="reviewButton",
                 focus=["cleanupLeftItemsDetails", "cleanupLeftItem:*"]),
        ]),
        quick_boost("Open Junk", "findingOpen:junk", "shown:cleanupOverview", anywhere),
        quick_boost("Open Performance", "findingOpen:performance", "shown:tuneUpOverview", anywhere),
        quick_boost("Open Hygiene", "findingOpen:hygiene", "shown:tuneUpOverview", anywhere),
        quick_boost("Review Hygiene", "findingAction:hygiene", "shown:launchAgentsView", anywhere),
        ("Quick Boost's Clean", "Quick Boost", [
            Step("Quick Scan", "Space", "shown:quickBoostHero:ready&idle:quickBoostPrimaryButton",
                 ("item", "quickBoostHeadline"), tabto="quickBoostPrimaryButton"),
            Step("Clean", "Space", "shown:overviewConfirmDialog", ("item", "overviewConfirmTitle"),
                 tabto="findingAction:junk", focus=["overviewConfirmProceed", "overviewConfirmCancel"]),
            # The finding stays while the Trash it filled holds junk: what the clean moved is
            # heard, then the finding as it reads now.
            Step("Clean confirmed on its own button", "Return", "idle:findingAction:junk", ("text", "moved to the Trash"),
                 tabto="overviewConfirmProceed", focus=["findingOpen:junk", "findingAction:junk"]),
        ]),
        ("Stash: a move into a locked Trash", "Stash", stash_move_asked(before=["lock .local/share/Trash/files"]) + [
            Step("Move confirmed with Enter", "Return", "gone:stashConfirmDialog&shown:stashFailuresTitle",
                 ("text", "Trash folder"), focus=["stashMove"]),
        ]),
        ("Tune Up: a maintenance task that needs an administrator, no polkit agent running", "Tune Up", [
            Step("Inspect", "Space", "shown:tuneUpMemoryRing", ("text", "% used"),
                 tabto="tuneUpInspect", focus=["tuneUpInspect", "tuneUpMemoryRing"]),
            Step("Maintenance tasks", "Space", "shown:maintenanceTasksView", None,
                 tabto="tuneUpSectionOpen:Maintenance tasks", focus=anywhere),
            Step("Flush DNS cache", "Space", "shown:maintenanceStatus:flushDNSCache",
                 ("item", "maintenanceStatus:flushDNSCache"), tabto="maintenanceRun:flushDNSCache",
                 before=["noagent"], also=["Nothing was changed", "try again"]),
        ]),
        ("Disk Map: a row's menu, marks cleared by a drill and by Clear", "Disk Map",
         disk_map_menu_of("Library") + [
            Step("closed", "Escape", "gone:diskMapMenuReveal", ("focus",), focus=["diskMapRow:Library"]),
            Step("Mark Library", "Space", "shown:diskMapClear", ("text", "checked"),
                 focus=["diskMapContents", "diskMapRow:*"]),
            Step("Drill into Library", "Return", "shown:diskMapCrumb:1", ("text", "1 mark cleared"),
                 focus=["diskMapContents", "diskMapRow:*"]),
            Step("Mark its first entry", "Space", "shown:diskMapClear", ("text", "checked"),
                 focus=["diskMapContents", "diskMapRow:*"]),
            # How many went, and how to mark again in the keyboard's words, not the pointer's.
            Step("Clear", "Space", "gone:diskMapClear", ("text", "1 mark cleared"), tabto="diskMapClear",
                 named="Clear marks", also=["Space marks a row"], unheard=["Click a slice"],
                 focus=["diskMapContents", "diskMapRow:*"]),
        ]),
        # A drill from a row further down than the folder has rows (Documents, the home's fifth
        # row, holds two folders): the keyboard starts on the folder's first row, and the
        # arrows, Home and End go on from there.
        ("Disk Map: Open in Disk Map from a row's menu, then the arrows, Home and End", "Disk Map",
         disk_map_menu_of("Documents") + [
            Step("Down to Open in Disk Map", "Down", "focus:diskMapMenuOpen", ("focus",), focus=["diskMapMenuOpen"]),
            Step("Open in Disk Map", "Return", "shown:diskMapCrumb:1", ("item", "diskMapCentreName"),
                 also=["Reports"], focus=["diskMapRow:Reports"]),
            Step("Down", "Down", "focus:diskMapRow:Copies", ("focus",), focus=["diskMapRow:Copies"]),
            Step("Home", "Home", "focus:diskMapRow:Reports", ("focus",), focus=["diskMapRow:Reports"]),
            Step("End", "End", "focus:diskMapRow:Copies", ("focus",), focus=["diskMapRow:Copies"]),
        ]),
        # The crumbs are made anew with the folder shown: the keyboard goes on from the row of
        # the folder just left, as after Back.
        ("Disk Map: a crumb, then the arrows and Space", "Disk Map", [
            Step("Scan the home folder", "Space", "shown:diskMapExplorer", ("item", "diskMapCentreName"),
                 tabto="diskMapChoice:Home", focus=anywhere),
            Step("Drill into Library", "Return", "shown:diskMapCrumb:1", ("item", "diskMapCentreName"),
                 tabto="diskMapContents", arrowto="Library", focus=["diskMapContents", "diskMapRow:*"]),
            Step("The home folder's crumb", "Space", "gone:diskMapCrumb:1", ("item", "diskMapCentreName"),
                 tabto="diskMapCrumb:0", also=["Library"], focus=["diskMapRow:Library"]),
            Step("Down", "Down", "", ("focus",), focus=["diskMapRow:*"]),
            Step("Mark it", "Space", "shown:diskMapClear", ("text", "checked"), focus=["diskMapRow:*"]),
        ]),
        # The system root chosen by keys in the folder chooser, whose rows and up button are
        # heard by name; Library there is a system folder: marked, it says it stays, and
        # "Collect for deletion" and its own "Move to Trash" are reached and say why they are off.
        ("Disk Map: a system folder chosen by keys and marked", "Disk Map", [
            Step("Choose a folder", "Space", "shown:folderDialogDelegate0", ("focus",),
                 tabto="diskMapChoice:Choose a folder\u2026", focus=["folderDialogDelegate0"]),
            Step("Parent folder", "Space", "", None, tabto="heard:Parent folder", focus=anywhere),
            Step("Down to the system root", "Down", "", ("focus",), tabto="folderDialogDelegate0",
                 focus=["folderDialogDelegate*"]),
            Step("Scan", "Space", "shown:diskMapExplorer", ("item", "diskMapCentreName"), tabto="heard:Scan",
                 focus=anywhere),
            Step("Mark Library", "Space", "shown:diskMapClear", ("text", "Library, checked"),
                 tabto="diskMapContents", arrowto="Library", also=["is a system folder"],
                 focus=["diskMapContents", "diskMapRow:*"]),
            Step("Tab from Clear to Collect for deletion", "Tab", "focus:diskMapCollect", ("focus",),
                 tabto="diskMapClear", also=["never moved to the Trash"], focus=["diskMapCollect"]),
            Step("The menu of Library", "Menu", "shown:diskMapMenuReveal", ("focus",), tabto="diskMapContents",
                 arrowto="Library", focus=["diskMapMenuReveal"]),
            Step("Down to Open in Disk Map", "Down", "focus:diskMapMenuOpen", ("focus",), focus=["diskMapMenuOpen"]),
            Step("Down to Move to Trash", "Down", "focus:diskMapMenuTrash", ("focus",),
                 also=["never moved to the Trash"], focus=["diskMapMenuTrash"]),
            Step("Enter on it", "Return", "", None, focus=["diskMapMenuTrash"]),
        ]),
        # A full scan opens on Large Files, where the demo home has none: what is heard is what
        # every category found.
        ("Stash: a full scan heard for every category", "Stash", [
            Step("Run a full scan", "Space", "shown:stashRescan", ("text", "Found"), tabto="stashRunFullScan",
                 also=["duplicates", "downloads", "no large files"], unheard=["How did you keep it this tidy"],
                 focus=anywhere),
        ]),
        ("Disk Map: Show in File Manager with no file manager", "Disk Map",
         disk_map_menu_of("Library", before=["nofilemanager"]) + [
            Step("Show in File Manager", "Return", "shown:revealFailure", ("item", "revealFailureTitle"),
                 also=["no method available for opening"], focus=["diskMapRow:Library"]),
        ]),
        # Two cleans leave two lines in Recent Activity; the module list leads to the
        # Dashboard (End: the last module), whose activity rows the arrows read one by one.
        ("Dashboard: Recent Activity read row by row", "Deep Clean", [
            Step("Scan", "Space", "shown:heroCard:ready", ("item", "heroSubtitle"), tabto="heroButton:Scan",
                 focus=["heroButton:*"]),
            Step("Clean System Junk from its card", "Space", clean_ends, ("text", "Done"),
                 tabto="categoryAction:System Junk", focus=["heroButton:*"]),
            Step("Clean All", "Space", "shown:cleanConfirmContent", ("item", "cleanConfirmTitle"),
                 tabto="heroButton:Clean All", focus=["cleanConfirmProceed"]),
            Step("Clean All confirmed with Enter", "Return", clean_ends, ("text", "Done"), focus=["heroButton:*"]),
            Step("The Dashboard from the module list, then F6", "F6", "shown:dashboardActivityList", None,
                 before=["key F6", "key End"], focus=anywhere),
            Step("Recent Activity's second row", "Down", "focus:activityRow:1", ("focus",),
                 tabto="dashboardActivityList", focus=["activityRow:1"]),
            Step("and back to its first", "Home", "focus:activityRow:0", ("focus",), focus=["activityRow:0"]),
        ]),
        ("the module list gone down and up at a key every 1.5 s, then the processes sorted and left", "Quick Boost",
         module_walk()),
        ("Apps: an app's details opened and closed, the sort menu, the next tab", "Apps", [
            Step("Scan", "Space", "shown:appsLeftoversSection", ("item", "appsHeroPrimaryTitle"),
                 tabto="appsHeroPrimary"),
            Step("See all", "Space", "shown:appsListView", None, tabto="appsHeroPrimary", focus=anywhere),
            Step("Open what Editor takes", "Right", "shown:leftoverBreakdown:Editor",
                 ("text", "What “Editor” takes, opened"), tabto="appsList", arrowto="Editor", focus=["appsList", "*"]),
            Step("and close it", "Left", "gone:leftoverBreakdown:Editor", ("text", "What “Editor” takes, closed"),
                 focus=["appsList", "*"]),
            Step("The sort menu", "Space", "focus:appsSortItem:*", ("focus",), tabto="appsSortMenu",
                 focus=["appsSortItem:*"]),
            Step("closed", "Escape", "focus:appsSortMenu", ("focus",), focus=["appsSortMenu"]),
            Step("The next tab", "Right", "focus:appsTab:Updater", ("focus",), tabto="appsTab:Uninstaller",
                 focus=["appsTab:Updater"], unheard=["Uninstaller"]),
        ]),
    ] + (machine_tasks() if os.environ.get("ORMELIN_SCREEN_READER_MACHINE") else [])


def process_rows(frame):
    """The process table's rows, top to bottom, each (its name, its process's id)."""
    rows = []
    for node in read_tree(frame).nodes:
        found = re.match(r"(.*), (\d+)$", node.name)
        if node.role == "list item" and found and node.parent is not None and node.parent.role == "list" and node.rect:
            rows.append((node.rect[1], node.name, int(found.group(2))))
    return [(name, pid) for _, name, pid in sorted(rows)]


def process_user(pid):
    """The real user id of a process of this machine, or None once it has ended."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("Uid:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def machine_tasks():
    """The tasks done on this machine's own processes (the walker's `machine`): a list that
    changes at every reading, as a person's does. The second needs a process of another user
    and one of the user's own in the list: run as a user other than root."""
    chosen = {}

    def another_users(frame, walker):
        for name, pid in process_rows(frame):
            if process_user(pid) not in (None, os.getuid()):
                chosen["other"] = name
                return name
        raise RuntimeError("no process of another user is listed (run as a user other than root)")

    def own_below(frame, walker):
        rows = process_rows(frame)
        names = [name for name, _ in rows]
        start = names.index(chosen["other"]) + 1 if chosen.get("other") in names else 0
        for name, pid in rows[start:]:
            if process_user(pid) == os.getuid() and pid not in (1, walker.process.pid):
                return name
        raise RuntimeError("no process of the user's own is listed below another user's")

    # Inspect, the process table, sorted by name (its sentence heard within 2 s): by name the
    # rows keep their order while the keyboard goes down the list.
    sorted_by_name = [
        Step("Inspect", "Space", "shown:tuneUpMemoryRing", ("text", "% used"),
             tabto="tuneUpInspect", focus=["tuneUpInspect", "tuneUpMemoryRing"]),
        Step("See all processes", "Space", "shown:processTable", None, tabto="tuneUpSeeAllProcesses",
             focus=["*"]),
        Step("Sort by name", "Space", "shown:processTable", ("text", "Sorted by Name"),
             tabto="processSort:Name", within=2),
    ]
    return [
        ("the machine's processes sorted by name, then a minute on the list", "Tune Up", sorted_by_name + [
            Listen("A minute on the list", "processTable", 60),
        ], ["machine"]),
        ("the machine's processes: a minute on the list, then sorted by name", "Tune Up", sorted_by_name[:2] + [
            Listen("A minute on the list", "processTable", 60),
            sorted_by_name[2],
        ], ["machine"]),
        ("the machine's processes: the module list gone down and up at a key every 1.5 s, then the processes "
         "sorted and left", "Quick Boost", module_walk(), ["machine"]),
        ("the machine's processes: another user's cannot be quit, the quit question opens on Cancel", "Tune Up",
         sorted_by_name + [
            Step("Space on another user's process", "Space", "shown:processTable",
                 ("text", "Not your process: it belongs to another user"), tabto="processTable",
                 arrowto=another_users, focus=["processTable", "processRow:*"], within=2),
            Step("Space on one of the user's own", "Space", "shown:quitDialogTitle", ("item", "quitDialogTitle"),
                 arrowto=own_below, focus=["quitDialogCancel"]),
            Step("Escape", "Escape", "gone:quitDialogTitle", ("focus",), focus=["processTable", "processRow:*"]),
        ], ["machine"]),
    ]


def read_result(walker, step, answer):
    kind = step.result[0]
    if kind == "item":
        return walker.ask("read %s" % step.result[1])["text"]
    if kind == "text":
        return step.result[1]
    return answer["focus"].get("accessibleName", "")


def focus_matches(focus, allowed):
    named = focus.get("named", "")
    for name in allowed:
        if name.endswith("*") and named.startswith(name[:-1]) or named == name:
            return True
    return False


def check_step(step, answer, records, expected):
    problems = []
    said = spoken(records)
    if expected is not None:
        wanted = normalised(expected)
        if not wanted:
            problems.append("the result shows no text to hear")
        elif not any(wanted in text for text in said):
            problems.append("no event Orca 43 speaks carries the result %r (it speaks: %s)" % (
                expected, " | ".join(said) or "nothing"))
    focus = answer.get("focus") or {}
    where = "%s (%s, %r)" % (focus.get("named") or "(unnamed)", focus.get("type", ""), focus.get("accessibleName", ""))
    if not focus:
        problems.append("the keyboard ends nowhere")
    elif not focus.get("shown") or not focus.get("inView"):
        problems.append("the keyboard ends on %s, outside the window or its view (at %s)" % (where, focus.get("rect")))
    elif focus.get("inSidebar") and not any(name.startswith("sidebarRow") for name in step.focus):
        problems.append("the keyboard ends on the module list: %s" % where)
    elif step.focus and not focus_matches(focus, step.focus):
        problems.append("the keyboard ends on another action: %s (not %s)" % (where, " or ".join(step.focus)))
    problems += stray_values(records, answer, "no progress of the work, sends a value")
    problems += unnamed_focus(records)
    problems += passed_scopes(records, focus.get("path"))
    return problems


def unnamed_focus(records):
    """Every object the keyboard passes on its way must say what it is: Orca reads an unnamed
    panel's whole content instead (the page, a list of processes)."""
    return ["the keyboard passes %s %r, which says nothing of what it is" % (record.role or "an object", record.name)
            for record in records
            if record.type.startswith("object:state-changed:focused") and record.detail1 and record.role
            and (record.role in GENERIC_ROLES or not record.name.strip())]


def passed_scopes(records, final):
    """Where the keyboard falls back for a moment on its way elsewhere (a question opening, a
    page made anew) is a section named by the module or the group: heard there, its name only
    repeats what the window says anyway. It may be heard only where the keyboard ends."""
    return ["the keyboard passes the section %r on its way, which only repeats its name" % record.name
            for record in records
            if record.type.startswith("object:state-changed:focused") and record.detail1 and record.role == "section"
            and record.path != final]


def stray_values(records, answer, why):
    """The value events of anything but the work's own progress bars (a scroll bar that
    follows its view, which Orca reads only when it has the focus, aside)."""
    progress = set(answer.get("progress", []))
    return ["%s %r, %s" % (record.role or "an object", record.name, why) for record in records
            if record.type.startswith("object:property-change:accessible-value") and record.path not in progress
            and record.role != "scroll bar"]


def wait_for_orca():
    """With ORMELIN_SCREEN_READER_ORCA_LOG set (orca_tasks.sh), until Orca has caught up: its
    debug log has not grown for two seconds (at most a minute and a half)."""
    path = os.environ.get("ORMELIN_SCREEN_READER_ORCA_LOG")
    if not path:
        return
    deadline = time.monotonic() + 90
    size, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.2)
        pump()
        now = os.path.getsize(path) if os.path.exists(path) else 0
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= 2:
            return


def orca_log_size():
    """Where Orca's debug log ends now (orca_tasks.sh), or None without Orca."""
    path = os.environ.get("ORMELIN_SCREEN_READER_ORCA_LOG")
    if not path:
        return None
    return os.path.getsize(path) if os.path.exists(path) else 0


def overflows_since(offset):
    """The problem of Orca's event queue overflowing ("DELUGE": it drops events then) since
    `offset` of its log; none without Orca."""
    if offset is None:
        return []
    with open(os.environ["ORMELIN_SCREEN_READER_ORCA_LOG"], errors="replace") as orca_log:
        orca_log.seek(offset)
        deluges = sum(1 for line in orca_log if "EVENT MANAGER: DELUGE" in line)
    return ["Orca's event queue overflowed %d times meanwhile" % deluges] if deluges else []


def orca_speech_since(offset):
    """What Orca has said since `offset` of its log, line by line, normalised; None without
    Orca."""
    if offset is None:
        return None
    said = []
    with open(os.environ["ORMELIN_SCREEN_READER_ORCA_LOG"], errors="replace") as orca_log:
        orca_log.seek(offset)
        for line in orca_log:
            found = re.match(r"\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*?)'", line)
            if found and found.group(1).strip():
                said.append(normalised(found.group(1)))
    return said


def mark(what):
    """With ORMELIN_SCREEN_READER_MARKS set, when an action starts (orca_tasks.sh sorts what
    Orca said by these)."""
    if os.environ.get("ORMELIN_SCREEN_READER_MARKS"):
        print("MARK %s %s" % (time.strftime("%H:%M:%S") + (".%06d" % (time.time() % 1 * 1e6)), what), flush=True)


class Unavailable(Exception):
    """A task's setting that this machine cannot make (the task is skipped, with why)."""


def run_step(walker, heard, step):
    problems = []
    for command in step.before:
        answer = walker.ask(command)
        if "unavailable" in answer:
            raise Unavailable(answer["unavailable"])
    if step.tabto:
        tabbed = walker.ask("tabto %s" % step.tabto)
        name = (tabbed.get("focus") or {}).get("accessibleName", "")
        if step.named is not None and name != step.named:
            problems.append("the control Tab reached is called %r, not %r" % (name, step.named))
    if step.arrowto:
        target = step.arrowto(heard.window, walker) if callable(step.arrowto) else step.arrowto
        walker.ask("arrowto %s" % target)
    if step.text:
        walker.ask("type %s" % step.text)
    wait_for_orca()
    heard.take()
    log_from = orca_log_size()
    mark("  %s (%s)" % (step.what, step.key))
    answer = walker.ask("act %s|%s" % (step.key, step.until))
    wait_for_orca()
    expected = read_result(walker, step, answer) if step.result else None
    # Everything the action sent until the walker answered, and then, until the result is
    # heard, what came after (an announcement appears a moment after it is said).
    records = heard.take()

    wanted = ([expected] if expected else []) + list(step.also)

    def result_heard():
        records.extend(heard.take())
        said = spoken(records)
        return all(any(normalised(words) in text for text in said) for words in wanted)

    if wanted:
        started = time.monotonic()
        heard_all = wait_until(result_heard)
        if step.within is not None and (not heard_all or time.monotonic() - started > step.within):
            problems.append("the result is not heard within %s s" % step.within)
    if os.environ.get("ORMELIN_SCREEN_READER_EVENTS"):
        for record in records:
            log("    %s %r %r %s ctx=%r" % (record.type, record.role, record.name, record.path, record.context))
    for words in step.also:
        if not any(normalised(words) in text for text in spoken(records)):
            problems.append("%r is not heard (Orca speaks: %s)" % (words, " | ".join(spoken(records)) or "nothing"))
    for words in step.unheard:
        if any(normalised(words) in text for text in spoken(records)):
            problems.append("%r is heard (Orca speaks: %s)" % (words, " | ".join(spoken(records))))
    return problems + check_step(step, answer, records, expected) + overflows_since(log_from)


def run_watch(walker, heard, watch):
    heard.take()
    mark("  %s (listening)" % watch.what)
    answer = walker.ask("refresh %s" % watch.item)
    wait_for_orca()
    return stray_values(heard.take(), answer, "sends a value while nothing works")


def run_listen(walker, heard, listen):
    """Counts the events Orca listens to while the keyboard stays on `listen.tabto`."""
    walker.ask("tabto %s" % listen.tabto)
    wait_for_orca()
    counts = {}
    sources = {}

    def count(event):
        kind = ":".join(event.type.split(":")[:3])
        counts[kind] = counts.get(kind, 0) + 1
        try:
            role = event.source.getRoleName()
        except Exception:  # pylint: disable=broad-except
            role = "gone"
        sources[role] = sources.get(role, 0) + 1

    for kind in ORCA_EVENT_TYPES:
        pyatspi.Registry.registerEventListener(count, kind)
    heard.take()
    log_from = orca_log_size()
    mark("  %s (listening %d s)" % (listen.what, listen.seconds))
    try:
        deadline = time.monotonic() + listen.seconds
        while time.monotonic() < deadline:
            walker.ask("read %s" % listen.tabto)  # the window runs meanwhile
            wait_until(lambda: False, 0.5)
    finally:
        for kind in ORCA_EVENT_TYPES:
            pyatspi.Registry.deregisterEventListener(count, kind)
    total = sum(counts.values())
    print("  %s: %d events Orca listens to in %d s (%s; from: %s)" % (
        listen.what, total, listen.seconds,
        ", ".join("%s %d" % (kind, n) for kind, n in sorted(counts.items())) or "none",
        ", ".join("%s %d" % (role, n) for role, n in sorted(sources.items(), key=lambda item: -item[1])) or "none"),
        flush=True)
    return unnamed_focus(heard.take()) + overflows_since(log_from)


def run_paced(walker, heard, paced):
    """Presses the keys at their pace, then, once Orca has caught up, checks that each was
    heard by its words."""
    wait_for_orca()
    heard.take()
    log_from = orca_log_size()
    pressed = []
    for key, words in paced.keys:
        started = time.monotonic()
        mark("  %s: %s (%s)" % (paced.what, words, key))
        walker.ask("key %s" % key)
        wait_until(lambda: False, max(0.0, paced.every - (time.monotonic() - started)))
        pressed.append((key, words, heard.take()))
    if paced.unheard:
        wait_until(lambda: False, ANNOUNCEMENT_HELD_AT_MOST)
    wait_for_orca()
    pressed[-1][2].extend(heard.take())
    problems = []
    for key, words, records in pressed:
        said = spoken(records)
        if words and not any(normalised(words) in text for text in said):
            problems.append("%s: %r is not heard (it speaks: %s)" % (key, words, " | ".join(said) or "nothing"))
        problems += unnamed_focus(records)
    # Orca, when it lags, passes over a focus that has moved on by the time it gets to it:
    # each key's words must be among what it said, in the keys' order.
    orca_said = orca_speech_since(log_from)
    if orca_said is not None:
        at = 0
        for key, words in paced.keys:
            if not words:
                continue
            found = next((index for index in range(at, len(orca_said)) if normalised(words) in orca_said[index]), None)
            if found is None:
                problems.append("%s: Orca does not say %r" % (key, words))
            else:
                at = found + 1
    said = spoken([record for _, _, records in pressed for record in records])
    for words in paced.unheard:
        if any(normalised(words) in text for text in said + (orca_said or [])):
            problems.append("%r is heard (it speaks: %s)" % (words, " | ".join(said)))
    return problems + overflows_since(log_from)


def report(what, started, problems):
    """Prints whether `what`, begun at `started`, passed, and its problems; 1 when it failed."""
    spent = time.monotonic() - started
    print("%s %s (%.1f s)" % ("FAIL" if problems else "ok  ", what, spent), flush=True)
    for problem in problems:
        print("  " + problem, flush=True)
    return 1 if problems else 0


def run_tasks(reader, walker, heard):
    only = os.environ.get("ORMELIN_SCREEN_READER_TASKS", "")
    failures = 0
    for title, module, steps, *setup in tasks():
        if only and only not in title:
            continue
        started = time.monotonic()
        problems = []
        skipped = None
        try:
            for command in (setup[0] if setup else []):
                walker.ask(command)
            walker.ask("open %s" % module)
            heard.window = reader.frame(None)
            wait_for_orca()
            mark("task %s" % title)
            for step in steps:
                if isinstance(step, Watch):
                    found = run_watch(walker, heard, step)
                elif isinstance(step, Listen):
                    found = run_listen(walker, heard, step)
                elif isinstance(step, Paced):
                    found = run_paced(walker, heard, step)
                else:
                    found = run_step(walker, heard, step)
                problems += ["%s: %s" % (step.what, problem) for problem in found]
        except Unavailable as why:
            skipped = str(why)
        except Exception as error:  # pylint: disable=broad-except
            problems.append("%s: %s" % (type(error).__name__, error))
        finally:
            heard.window = None
            # Orca has said the last action's result before the window goes.
            wait_for_orca()
            mark("(the task's window closed)")
            try:
                walker.ask("leave")
            except Exception:  # pylint: disable=broad-except
                pass
        if skipped is not None:
            print("skip task %s: %s" % (title, skipped), flush=True)
            continue
        failures += report("task " + title, started, problems)
    return failures


def main():
    if len(sys.argv) != 2:
        print("usage: screen_reader_test.py WALKER", file=sys.stderr)
        return 2
    desktop = start_registry()
    reader = Reader(desktop)
    heard = EventLog()
    walker = Walker(sys.argv[1])
    reader.walker = walker
    failures = 0
    try:
        names = walker.ask("states")["states"]
        only = os.environ.get("ORMELIN_SCREEN_READER_STATES", "")
        if only == "none":
            names = []
        for index, name in enumerate(names):
            if only and only not in name:
                continue
            started = time.monotonic()
            try:
                answer = walker.ask("enter %d" % index)
                pump()
                state = State(name, reader, walker, answer)
                state.check()
                problems = state.failures
            except Exception as error:  # pylint: disable=broad-except
                problems = ["%s: %s" % (type(error).__name__, error)]
            failures += report(name, started, problems)
            walker.ask("leave")
            pump()
        task_failures = run_tasks(reader, walker, heard)
    finally:
        walker.close()
    print("%d of the states fail" % failures if failures else "every state reads well", flush=True)
    print("%d of the tasks fail" % task_failures if task_failures else "every task is heard", flush=True)
    return 1 if failures or task_failures else 0


if __name__ == "__main__":
    sys.exit(main())
