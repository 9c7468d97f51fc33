"""The program's windows on a desktop with a window manager (openbox), as a
user meets them: a modal dialog shuts the other windows off, dialogs and
boxes open above the window that opened them with the focus, hints go when
the user does something else, and the keys work after a menu."""

import os
import subprocess
import time

import help_test
from desktop import DesktopTest, lacking, wait_for
from wizards_test import read_ppm

SETTINGS = "^Настройки Brindel Quillet Studio$"
FAVOURITES = "^Настройка избранного$"
LINK_WIZARD = "^Мастер создания гиперссылки$"
ABOUT = "^О продукте$"
PALETTE = "^Быстрая вставка$"
BROWSER = "^Brindel Quillet Studio - Browser$"
BOX = "^Brindel Quillet Studio$"
PICTURES = "^Brindel Quillet Studio - Изображения$"
GO_TO_LINE = "^Перейти\\.\\.\\.$"


class WindowsTest(DesktopTest):
    wm = True

    # -- what the window manager and the X server say --
    def prop(self, wid, name):
        return self.desktop.run("xprop", "-id", str(wid), name, check=False).decode(errors="replace")

    def transient_for(self, wid):
        out = self.prop(wid, "WM_TRANSIENT_FOR")
        return int(out.split("#")[1], 16) if "#" in out else None

    def stacking(self):
        """The managed windows, bottom to top."""
        out = self.desktop.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode()
        return [int(w, 16) for w in out.split("#")[1].replace(",", " ").split()] if "#" in out else []

    def above(self, wid, other):
        order = self.stacking()
        return wid in order and other in order and order.index(wid) > order.index(other)

    def active(self):
        out = self.desktop.run("xdotool", "getactivewindow", check=False).split()
        return int(out[0]) if out else None

    def program_windows(self, editor, kind):
        """The program's windows on screen of a _NET_WM_WINDOW_TYPE (hints:
        "TOOLTIP"; menus: "MENU")."""
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(editor.proc.pid)],
                           env=self.desktop.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        return [int(w) for w in r.stdout.split() if kind in self.prop(int(w), "_NET_WM_WINDOW_TYPE")]

    def tool_button(self, editor, position):
        """Screen centre of the tool bar's button at a position from 1."""
        x, y, w, h = self.desktop.geometry(editor.main)
        # Below the menu bar; 32 pixels apart from the left.
        return x + (position - 1) * 32 + 20, y + 37

    def opens_on_top(self, wid, opener):
        wait_for("the window above its opener with the focus",
                 lambda: self.above(wid, opener) and self.active() == wid)
        self.assertEqual(self.transient_for(wid), opener)

    # -- the faults --
    def test_a_modal_dialog_shuts_the_tool_bar_and_the_tool_windows_off(self):
        e = self.start()
        d = self.desktop
        e.menu("Настройки > Настройки...")
        settings = d.wait_window(SETTINGS)
        wait_for("the dialog to take the focus", lambda: self.active() == settings)
        palette = d.wait_window(PALETTE)
        # The gear (settings again), the link wizard and a palette button:
        # none of them may do anything while the dialog is up.
        for position in (16, 12):
            d.click(*self.tool_button(e, position))
        d.click_in(palette, 126, 35)
        d.close_window(settings)
        d.wait_no_window(SETTINGS)
        # The main window takes the keys again, and the palette put nothing in.
        wait_for("the main window active again", lambda: self.active() == e.main)
        e.click_text()
        d.type("ok")
        e.wait_text("ok")
        # The keys came after the clicks, so the program has handled those;
        # the window manager puts up what it asked for before it activates
        # the main window again on request. Only now is "no box, no wizard"
        # an answer.
        d.run("xdotool", "windowactivate", "--sync", str(e.main))
        self.assertEqual(d.windows(BOX), [])
        self.assertEqual(d.windows(LINK_WIZARD), [])

    def test_the_settings_dialog_opens_above_the_main_window_after_a_tool_window_closed(self):
        e = self.start()
        d = self.desktop
        for attempt in range(4):
            e.menu("Просмотр > Окно менеджера Tarvok!")
            favourites = d.wait_window(FAVOURITES)
            self.assertEqual(self.transient_for(favourites), e.main)
            d.focus(favourites)
            d.keys("alt+F4")
            d.wait_no_window(FAVOURITES)
            e.menu("Настройки > Настройки...")
            settings = d.wait_window(SETTINGS)
            self.opens_on_top(settings, e.main)
            d.close_window(settings)
            d.wait_no_window(SETTINGS)

    def test_the_outside_browsers_failure_box_is_the_programs_over_the_main_window(self):
        e = self.start("page.html", files={"page.html": b"<p>x</p>\r\n"})
        d = self.desktop
        # A saved document whose file has gone: the start fails.
        os.remove(e.path("page.html"))
        d.focus(e.main)
        d.keys("F11")
        box = d.wait_window(BOX)
        self.opens_on_top(box, e.main)
        bx, by, bw, bh = d.geometry(box)
        mx, my, mw, mh = d.geometry(e.main)
        self.assertLess(abs((bx + bw // 2) - (mx + mw // 2)), 40)
        self.assertLess(abs((by + bh // 2) - (my + mh // 2)), 40)
        d.answer_box()

    def test_the_help_viewers_box_opens_above_the_viewer(self):
        if not help_test.VIEWER or not os.path.exists(help_test.VIEWER):
            raise lacking("BQS_VIEWER does not name the built viewer")
        e = self.start()
        help_test.HelpTest.viewer_beside(self, e)
        d = self.desktop
        d.focus(e.main)
        d.keys("F1")
        viewer = d.wait_window(help_test.VIEWER_WINDOW, timeout=30)
        self.addCleanup(help_test.HelpTest.stop_viewer, self, viewer)
        wait_for("the viewer to take the focus", lambda: self.active() == viewer)
        # Back on the first page: the box says there is no page before.
        d.click_in(viewer, 23, 66)
        box = wait_for("the viewer's box",
                       lambda: [w for w in d.windows(help_test.VIEWER_WINDOW) if w != viewer])[0]
        self.opens_on_top(box, viewer)
        d.focus(box)
        d.keys("Return")
        wait_for("the box to close", lambda: box not in d.windows(help_test.VIEWER_WINDOW))

    def test_a_hint_goes_when_the_mouse_leaves_another_window_takes_the_focus_or_its_button_is_clicked(self):
        e = self.start()
        d = self.desktop
        palette = d.wait_window(PALETTE)
        about = self.tool_button(e, 19)

        def hover():
            d.focus(e.main)
            # The mouse comes in as a hand moves it, in steps.
            steps = []
            for dx in (-8, -4, 0):
                steps += ["mousemove", str(about[0] + dx), str(about[1]), "sleep", "0.1"]
            d.xdo(*steps)
            wait_for("the button's hint", lambda: self.program_windows(e, "TOOLTIP"))
            self.hint_seen = time.monotonic()

        def hint_gone(what):
            # Before the hint's own pause of ten seconds from when it came.
            wait_for("the hint to go when " + what, lambda: not self.program_windows(e, "TOOLTIP"),
                     timeout=max(1.0, self.hint_seen + 9 - time.monotonic()))

        hover()
        d.xdo("mousemove", "1000", "1010")
        hint_gone("the mouse left the program")
        hover()
        d.run("xdotool", "windowactivate", "--sync", str(palette))
        hint_gone("the palette took the focus")
        hover()
        d.xdo("click", "1")
        window = d.wait_window(ABOUT)
        hint_gone("the button was clicked")
        self.opens_on_top(window, e.main)
        d.close_window(window)
        d.wait_no_window(ABOUT)
        # The mouse rests on the button: no hint comes back by itself. Its
        # pause has passed once the program's clock has moved on twice.
        e.wait_clock_ticks(2)
        self.assertEqual(self.program_windows(e, "TOOLTIP"), [])

    def test_the_palette_stays_above_its_main_window_only(self):
        """The quick-insert palette is a utility window of the main window:
        above it, under the program's boxes and dialogs that open after it,
        and under another program's window."""
        e = self.start()
        d = self.desktop
        palette = d.wait_window(PALETTE)
        self.assertEqual(self.transient_for(palette), e.main)
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.prop(palette, "_NET_WM_STATE"))
        px, py, pw, ph = d.geometry(palette)

        def opens_over_the_palette(wid, what):
            wait_for(what + " active above the palette", lambda: self.active() == wid and self.above(wid, palette))

        # The main window brought forward keeps the palette above it.
        d.run("xdotool", "windowactivate", "--sync", str(e.main), check=False)
        wait_for("the main window active", lambda: self.active() == e.main)
        wait_for("the palette above the main window", lambda: self.above(palette, e.main))

        # The settings dialog.
        e.menu("Настройки > Настройки...")
        settings = d.wait_window(SETTINGS)
        opens_over_the_palette(settings, "the settings dialog")
        d.close_window(settings)
        d.wait_no_window(SETTINGS)

        # The save prompt of Exit, answered Cancel.
        e.click_text()
        d.type("x")
        d.focus(e.main)
        d.keys("F12")
        box = d.wait_window(BOX)
        opens_over_the_palette(box, "the save prompt")
        d.answer_box(key="Escape")
        self.assertTrue(e.running(), e.stderr())

        # Another program's window over the palette.
        other = subprocess.Popen(["xmessage", "-geometry", "+%d+%d" % (px + 20, py + 10), "another program"],
                                 env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, 10)
        self.addCleanup(other.terminate)
        window = d.wait_window("^xmessage$")
        d.run("xdotool", "windowactivate", "--sync", str(window), check=False)
        opens_over_the_palette(window, "another program's window")

    def test_the_picture_browser_opens_whole_over_the_palette(self):
        """The picture browser opens above the palette: a window above the
        browser's file list shows in the browser's image as a black block."""
        e = self.start()
        d = self.desktop
        palette = d.wait_window(PALETTE)
        e.menu("Сервис > Навигатор по изображениям")
        browser = d.wait_window(PICTURES)
        shot = os.path.join(e.root, "browser.ppm")

        def black_pixels():
            d.run("import", "-window", str(browser), "-depth", "8", "ppm:" + shot)
            width, height, rgb = read_ppm(shot)
            return sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] == b"\0\0\0")

        wait_for("the browser above the palette", lambda: self.above(browser, palette))
        wait_for("the browser's image without a black block", lambda: black_pixels() < 10000)
        d.close_window(browser)
        d.wait_no_window(PICTURES)

    def test_boxes_dialogs_and_the_palette_have_the_close_button_alone(self):
        e = self.start("page.html", files={"page.html": b"<p>x</p>\r\n"})
        d = self.desktop

        def close_only(wid, what):
            # What the window manager lets the user do with the window: its
            # title bar has a button for each.
            actions = wait_for("the window manager's actions of " + what,
                               lambda: "_NET_WM_ACTION_CLOSE" in self.prop(wid, "_NET_WM_ALLOWED_ACTIONS")
                               and self.prop(wid, "_NET_WM_ALLOWED_ACTIONS"))
            for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"):
                self.assertNotIn(action, actions, what)

        close_only(d.wait_window(PALETTE), "the palette")
        # A box: the outside browser's failure on a file that has gone.
        os.remove(e.path("page.html"))
        d.focus(e.main)
        d.keys("F11")
        box = d.wait_window(BOX)
        close_only(box, "a message box")
        d.answer_box()
        # A dialog-bordered form: go to line.
        e.menu("Правка > Перейти > Перейти на строку...", unlit=("Вырезать", "Копировать", "Вставить"))
        goto = d.wait_window(GO_TO_LINE)
        close_only(goto, "the go-to-line dialog")
        d.close_window(goto)
        d.wait_no_window(GO_TO_LINE)
        # The main window keeps its buttons.
        self.assertIn("_NET_WM_ACTION_MINIMIZE", self.prop(e.main, "_NET_WM_ALLOWED_ACTIONS"))

    def test_f10_previews_at_once_after_escape_closed_a_menu(self):
        e = self.start()
        d = self.desktop
        x, y, w, h = d.geometry(e.main)
        d.focus(e.main)
        d.click(x + 20, y + 8)
        wait_for("the File menu", lambda: self.program_windows(e, "MENU"))
        d.keys("Escape")
        wait_for("the menu to close", lambda: not self.program_windows(e, "MENU"))
        d.keys("F10")
        d.wait_window(BROWSER)
