#!/usr/bin/env python3
"""Plays the game's window under Xvfb with xdotool clicks, from a new data folder, and checks the
log, the exit status, the analytics file and the saved game. Saves a PNG of each screen.

Usage: play.py GAME_EXE OUTPUT_FOLDER [MORE_OUTPUT_FOLDERS...]
Exits 77 (skipped) when Xvfb, xdotool or xwd is missing, 1 on a failed check, 0 when all pass.
"""

import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import ctypes
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xclose  # noqa: E402
import xwdpng  # noqa: E402

SKIPPED = 77
CANVAS = (540, 960)  # the layouts' canvas; the window is scaled to it
LONGEST_RUN = 160  # seconds; the test's own timeout is a little longer


class Failure(Exception):
    pass


def _die_with_parent():
    # Xvfb and the game get SIGKILL when this script ends in any way, even by SIGKILL.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def poll(what, check, timeout, interval=0.2):
    """Calls check() until it returns something true, for at most timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class Display:
    """Xvfb on a display number nobody uses. Other X servers on the machine may run in another
    process namespace, where Xvfb's lock files cannot tell whether their owner lives: a random
    number far above the usual ones, on which no socket exists, keeps clear of them. -noreset:
    by default the server starts afresh whenever its last client leaves, and a client connecting
    meanwhile (the game's window, after its display check has left) is refused."""

    def __init__(self):
        rng = random.Random()
        for _ in range(20):
            number = rng.randrange(200, 900)
            if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                    or os.path.exists(f"/tmp/.X{number}-lock")):
                break
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", f":{number}", "-displayfd", str(write), "-screen", "0",
             f"{CANVAS[0]}x{CANVAS[1]}x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            preexec_fn=_die_with_parent)
        os.close(write)
        with os.fdopen(read) as pipe:
            ready = pipe.readline().strip()  # Xvfb writes the number once it takes clients
        if ready != str(number):
            self.stop()
            raise Failure(f"Xvfb did not start on display :{number}")
        self.number = number
        self.name = f":{number}"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def run(self, *args, timeout=30):
        env = dict(os.environ, DISPLAY=self.name)
        return subprocess.run(list(args), env=env, capture_output=True, timeout=timeout,
                              check=True).stdout

    def dump(self):
        return self.run("xwd", "-root", "-silent")


class Screen:
    """One look at the screen: its pixels in canvas units."""

    def __init__(self, display):
        self.image = xwdpng.Image(display.dump())

    def rgb(self, x, y):
        return self.image.rgb(int(x * self.image.width / CANVAS[0]),
                              int(y * self.image.height / CANVAS[1]))


def green(c):
    return c[1] > c[0] + 40 and c[1] > c[2] + 40


def orange(c):
    return c[0] > 190 and 110 < c[1] < 210 and c[2] < 90


def red(c):
    return c[0] > 170 and c[1] < 110 and c[2] < 110


def blue(c):
    return c[2] > c[0] + 100


def white(c):
    return min(c) > 200


def reward_earned(screen):
    # "Reward earned" starts left of where "Reward in N" does.
    return any(white(screen.rgb(x, y)) for x in range(140, 161, 2) for y in range(528, 553, 3))


class Game:
    def __init__(self, display, shots, exe, data, log_path, *args):
        self.display = display
        self.shots = shots
        self.log_path = log_path
        self.log = open(log_path, "w")
        env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen([exe, "--data-dir", data, *args], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True, preexec_fn=_die_with_parent)
        self.window = int(poll("the game's window", self.find_window, 60, 0.3))
        geometry = display.run("xdotool", "getwindowgeometry", "--shell", str(self.window))
        values = dict(line.split("=", 1) for line in geometry.decode().split())
        self.origin = (int(values["X"]), int(values["Y"]))
        self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))

    def find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the game stopped with status {self.process.returncode} before its "
                          f"window appeared")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Falvenor$"],
                               env=dict(os.environ, DISPLAY=self.display.name),
                               capture_output=True, timeout=10).stdout.split()
        return found[0] if found else None

    def text(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def wait_log(self, pattern, timeout=60):
        return poll(f"the log line /{pattern}/",
                    lambda: self.alive() and re.search(pattern, self.text()), timeout)

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the game stopped with status {self.process.returncode}")
        return True

    def click(self, x, y):
        self.alive()
        wx = self.origin[0] + round(x * self.size[0] / CANVAS[0])
        wy = self.origin[1] + round(y * self.size[1] / CANVAS[1])
        self.display.run("xdotool", "mousemove", str(wx), str(wy), "click", "1")

    def key(self, name):
        self.display.run("xdotool", "key", "--window", str(self.window), name)

    def wait_pixel(self, what, x, y, test, timeout=30):
        return poll(what, lambda: self.alive() and test(Screen(self.display).rgb(x, y)), timeout,
                    0.25)

    def close(self, timeout=30):
        """Closes the window as its close button does; returns the exit status."""
        xclose.request_close(self.display.number, self.window)
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not stop within {timeout} s of closing its window")
        self.log.close()
        return status

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if not self.log.closed:
            self.log.close()


class Shots:
    def __init__(self, display, folders):
        self.display = display
        self.folders = folders
        self.count = 0

    def save(self, name):
        self.count += 1
        png = xwdpng.to_png(self.display.dump())
        for folder in self.folders:
            with open(os.path.join(folder, f"{self.count:02d}-{name}.png"), "wb") as file:
                file.write(png)

    def save_failure(self):
        try:
            self.save("failure")
        except Exception as error:  # the display may be gone too
            print(f"no screenshot of the failure: {error}", flush=True)


def saved_amounts(path):
    """The inventory's amounts in the saved game: item id -> amount (mantissa and exponent)."""
    with open(path, "rb") as file:
        data = file.read()
    amounts = {}
    for item in ("soft-currency", "hard-currency", "gear-chest-keys"):
        name = item.encode()
        at = data.find(struct.pack("<I", len(name)) + name)
        if at < 0:
            raise Failure(f"the saved game holds no '{item}'")
        mantissa, exponent = struct.unpack_from("<dq", data, at + 4 + len(name))
        amounts[item] = round(mantissa * 10.0 ** exponent, 6)
    return amounts


def analytics(data):
    path = os.path.join(data, "analytics.jsonl")
    return open(path).read() if os.path.exists(path) else ""


def check(condition, message):
    if not condition:
        raise Failure(message)
    print(f"ok: {message}", flush=True)


# Points on the buttons' faces clear of their labels, in canvas units.
MAIN_GEAR = (255, 815)
MAIN_HERO = (111, 815)
MAIN_SHOP = (399, 815)
MAIN_BOOST = (36, 715)
MAIN_BATTLE_PASS = (30, 230)
BACK = (28, 135)
HERO_PORTRAIT = (60, 254)
OPEN_CHEST = (172, 575)
EQUIP = (292, 728)
FIRST_PRICE = (362, 275)
CONFIRM = (68, 565)
AD_CLOSE = (466, 52)
BOOST_BAR = (40, 747)
NOT_NOW = (195, 670)
NOT_NOW_RIGHT = (350, 645)
# The rating pop-up of the every-feature game (from its third session): "Rate now" over "Later".
RATE_NOW = (140, 505)
RATE_LATER = (140, 590)
RATE_LATER_RIGHT = (400, 590)
PASS_TABS = {"Rewards": (30, 340), "Daily": (192, 340), "Weekly": (354, 340)}


def wait_main(game, timeout=30):
    """Waits for the battle screen, answering "Not now" when the ad-free offer pops up over it and
    "Later" when the rating pop-up does."""

    def shown():
        screen = Screen(game.display)
        if orange(screen.rgb(*MAIN_GEAR)):
            return True
        later = screen.rgb(*RATE_LATER)
        if (green(screen.rgb(*RATE_NOW)) and later == screen.rgb(*RATE_LATER_RIGHT)
                and later[2] > later[0] + 40):
            game.shots.save("rating-pop-up")
            game.click(*RATE_LATER)
            game.wait_pixel("the rating pop-up to close", *RATE_NOW, lambda c: not green(c))
            return False
        if blue(screen.rgb(*NOT_NOW)) and blue(screen.rgb(*NOT_NOW_RIGHT)):
            game.shots.save("ad-free-offer")
            game.click(*NOT_NOW)
            game.wait_pixel("the ad-free offer to close", *NOT_NOW, lambda c: not blue(c))
        return False

    poll("the battle screen's Gear button", lambda: game.alive() and shown(), timeout, 0.25)


def back_to_main(game):
    game.wait_pixel("a page's Back button", *BACK, blue)
    game.click(*BACK)
    wait_main(game)


def first_start(display, exe, data, logs, shots):
    game = Game(display, shots, exe, data, os.path.join(logs, "1-first-start.log"))
    try:
        # a. the consent pop-up, the terms, the battle, a gear chest opened and its piece worn
        game.wait_pixel("the consent pop-up's Allow button", 100, 580, green, 90)
        shots.save("consent-pop-up")
        game.click(100, 580)
        game.wait_pixel("the terms screen's Accept and play button", 105, 670, green)
        shots.save("terms-screen")
        game.click(105, 670)
        game.wait_log(r"Bootstrapper BootstrapProjectInternal completed")
        wait_main(game)
        shots.save("battle")
        game.click(*MAIN_GEAR)
        game.wait_pixel("the Gear page's Open chest button", *OPEN_CHEST, orange)
        shots.save("gear-page")
        game.click(*OPEN_CHEST)
        game.wait_pixel("the new gear's Equip button", *EQUIP, green)
        shots.save("new-gear")
        # The pop-up's stat line ("Vitality 40 -> 46") is green: the piece raises a stat.
        popup = Screen(display)
        check(any(green(popup.rgb(x, y)) for x in range(170, 371, 3) for y in range(482, 501, 2)),
              "the new gear shows a stat it raises")
        game.click(*EQUIP)
        game.wait_pixel("the new gear pop-up to close", *EQUIP, lambda c: not green(c))
        shots.save("gear-page-after-equip")
        back_to_main(game)
        game.click(*MAIN_HERO)
        game.wait_pixel("the Hero page's portrait", *HERO_PORTRAIT, blue)
        shots.save("hero-page")
        back_to_main(game)

        # b. a currency offer bought in the local store
        game.click(*MAIN_SHOP)
        game.wait_pixel("the Shop's first price button", *FIRST_PRICE, orange)
        shots.save("shop")
        game.click(*FIRST_PRICE)
        game.wait_pixel("the local store's Confirm button", *CONFIRM, green)
        shots.save("store-dialog")
        game.click(*CONFIRM)
        poll("the purchase in the analytics file",
             lambda: '"call":"purchase","name":"com.qor.falvenor.gems1"' in analytics(data), 30)
        game.wait_pixel("the store dialog to close", *CONFIRM, lambda c: not green(c))
        shots.save("shop-after-purchase")
        back_to_main(game)

        # c. the ad stand-in watched to its end for the income boost
        game.click(*MAIN_BOOST)
        game.wait_pixel("the advertisement's close button", *AD_CLOSE, red)
        shots.save("advertisement")
        poll("the advertisement's countdown to end",
             lambda: game.alive() and reward_earned(Screen(display)), 30, 0.3)
        shots.save("advertisement-rewarded")
        game.click(*AD_CLOSE)
        game.wait_pixel("the advertisement to close", *AD_CLOSE, lambda c: not red(c))
        wait_main(game)
        game.wait_pixel("the income boost's bar", *BOOST_BAR, green)
        shots.save("battle-with-income-boost")
        check('"ad_revenue"' in analytics(data), "the watched advertisement is counted")

        # e. the window closed as its close button does: the game saves and stops
        status = game.close()
    except Exception:
        shots.save_failure()
        raise
    finally:
        game.kill()
    text = game.text()
    check(status == 0, f"the first start exits with status 0 (got {status})")
    check(re.search(r"Saved game: .*/data\.save \(session 1\)", text) is not None,
          "the first start saves session 1")
    check("[critical]" not in text and "[error]" not in text,
          "the first start logs no error")
    amounts = saved_amounts(os.path.join(data, "data.save"))
    print(f"saved after the first start: {amounts}", flush=True)
    check(amounts["gear-chest-keys"] == 0, "the one key opened the chest")
    check(amounts["hard-currency"] == 100, "20 gems and 80 bought make 100")
    check(amounts["soft-currency"] > 100, "the battle earned coins")
    return amounts


def second_start(display, exe, data, logs, shots, before):
    # e. the same data folder again: no questions, the amounts as they were
    game = Game(display, shots, exe, data, os.path.join(logs, "2-second-start.log"))
    try:
        game.wait_log(r"Bootstrapper BootstrapProjectInternal completed")
        wait_main(game)
        shots.save("second-start")
        status = game.close()
    except Exception:
        shots.save_failure()
        raise
    finally:
        game.kill()
    text = game.text()
    check(status == 0, f"the second start exits with status 0 (got {status})")
    check(re.search(r"Saved game: .*/data\.save \(session 2\)", text) is not None,
          "the second start saves session 2")
    after = saved_amounts(os.path.join(data, "data.save"))
    print(f"saved after the second start: {after}", flush=True)
    check(after["hard-currency"] == before["hard-currency"], "the gems are as they were")
    check(after["gear-chest-keys"] == before["gear-chest-keys"], "the keys are as they were")
    check(after["soft-currency"] >= before["soft-currency"], "no coins are lost")


def every_feature(display, exe, data, logs, shots):
    # d. every feature: the battle pass page and its tabs, every page of the navigation
    game = Game(display, shots, exe, data, os.path.join(logs, "3-every-feature.log"),
                "--all-features")
    try:
        game.wait_log(r"Bootstrapper BootstrapProjectInternal completed")
        wait_main(game)
        shots.save("every-feature-battle")
        game.click(*MAIN_BATTLE_PASS)
        for tab, point in PASS_TABS.items():
            if tab != "Rewards":
                game.click(*point)
            game.wait_pixel(f"the battle pass's {tab} tab", *point, orange)
            shots.save(f"battle-pass-{tab.lower()}")
        back_to_main(game)
        for name, button, ready in (("shop", MAIN_SHOP, (*FIRST_PRICE, orange)),
                                    ("gear", MAIN_GEAR, (*OPEN_CHEST, orange)),
                                    ("hero", MAIN_HERO, (*HERO_PORTRAIT, blue))):
            game.click(*button)
            game.wait_pixel(f"the {name} page", *ready)
            shots.save(f"every-feature-{name}")
            game.key("Escape")
            wait_main(game)
        status = game.close()
    except Exception:
        shots.save_failure()
        raise
    finally:
        game.kill()
    text = game.text()
    check(status == 0, f"the start with every feature exits with status 0 (got {status})")
    check(re.search(r"Saved game: .*/data\.save \(session 3\)", text) is not None,
          "the start with every feature saves session 3")
    for line in re.findall(r".*\[(?:critical|error)\].*", text):
        print(f"note: {line}", flush=True)


def _too_long(*_):
    raise Failure(f"the whole run took longer than {LONGEST_RUN} s")


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool", "xwd") if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed", flush=True)
        return SKIPPED
    exe = os.path.abspath(argv[1])
    folders = [os.path.abspath(folder) for folder in argv[2:]]
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    data = os.path.join(folders[0], "data")  # a new data folder, kept for looking at
    # A timeout or a stop from outside still ends the game and Xvfb (the finally clauses).
    for stop in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(stop, lambda number, _: sys.exit(128 + number))
    signal.signal(signal.SIGALRM, _too_long)
    signal.alarm(LONGEST_RUN)
    display = Display()
    try:
        shots = Shots(display, folders)
        amounts = first_start(display, exe, data, folders[0], shots)
        second_start(display, exe, data, folders[0], shots, amounts)
        every_feature(display, exe, data, folders[0], shots)
        print(f"passed: {shots.count} screens saved in {', '.join(folders)}", flush=True)
        return 0
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print(f"FAILED: {error}", flush=True)
        return 1
    finally:
        signal.alarm(0)
        display.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
