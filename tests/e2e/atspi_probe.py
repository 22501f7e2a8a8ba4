#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the running Klikora window through the accessibility bus, as a screen reader would.

  atspi_probe.py status       the status bar's text (its accessible name)
  atspi_probe.py scrollbars   how many scroll bars are showing
  atspi_probe.py progress     the progress scale's value
  atspi_probe.py extents NAME where the button or page tab called NAME is on the screen:
                              x y width height
  atspi_probe.py slider       where the progress scale is on the screen: x y width height
  atspi_probe.py memo         the about page's text
  atspi_probe.py focus        the role and name of what has the keyboard focus (the current
                              page tab, which always counts as focused, left out)
  atspi_probe.py labels       the texts of the labels showing, one a line
  atspi_probe.py menu         waits for a pop-up menu to show (once it prints "listening",
                              the caller opens it) and prints its items, one a line
"""
import sys
import threading
import time

import pyatspi


# As long as a busy machine may take to start a program; the tests ask only while it runs.
DEADLINE_SECONDS = 60


def find_application():
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and app.name.lower().startswith("klikora"):
                return app
        if time.monotonic() > deadline:
            sys.exit("klikora is not on the accessibility bus")
        time.sleep(0.1)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def wait_for_menu():
    # Qt leaves pop-up menus out of the application's tree: the menu is met where it shows.
    items = []

    def shown(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            items.extend(n.name for n in event.source if n is not None and n.name)
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    timer = threading.Timer(DEADLINE_SECONDS, pyatspi.Registry.stop)
    timer.start()
    print("listening", flush=True)
    pyatspi.Registry.start()
    timer.cancel()
    if not items:
        sys.exit("no pop-up menu showed")
    print("\n".join(items))


def main():
    what = sys.argv[1]
    if what == "menu":
        wait_for_menu()
        return
    nodes = list(walk(find_application()))
    if what == "status":
        bars = [n for n in nodes if n.getRole() == pyatspi.ROLE_STATUS_BAR]
        print(bars[0].name if bars else "<no status bar>")
    elif what == "scrollbars":
        print(sum(1 for n in nodes if n.getRole() == pyatspi.ROLE_SCROLL_BAR and showing(n)))
    elif what == "progress":
        sliders = [n for n in nodes if n.getRole() == pyatspi.ROLE_SLIDER]
        print(int(sliders[0].queryValue().currentValue))
    elif what == "slider":
        box = [n for n in nodes if n.getRole() == pyatspi.ROLE_SLIDER][0].queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif what == "memo":
        texts = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and
                 n.getState().contains(pyatspi.STATE_EDITABLE)]
        if not texts:
            sys.exit("no editable text")
        text = texts[0].queryText()
        sys.stdout.write(text.getText(0, text.characterCount))
    elif what == "extents":
        buttons = [n for n in nodes if n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PAGE_TAB)
                   and n.name == sys.argv[2]]
        if not buttons:
            sys.exit("no button or page tab called " + sys.argv[2])
        box = buttons[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif what == "focus":
        focused = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED) and
                   n.getRole() != pyatspi.ROLE_PAGE_TAB]
        print("\n".join(n.getRoleName() + ": " + n.name for n in focused))
    elif what == "labels":
        print("\n".join(n.name for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and showing(n)))
    else:
        sys.exit("unknown question: " + what)


main()
