#!/usr/bin/env python3
"""Contact sheets of every screen that shows text, to read the game's words as a player meets them.

    python3 scripts/screen-sheet.py [GAME_DIR] [OUT_DIR] [--lang CODE|all]
                                     (defaults: build/game, build/screen-sheet, ru)

Drives the headless harness (GAME_DIR/quorvane-harness) through the menus, the help pages, both options pages
with keys being bound, the level-set panel (with a set of the player's and one that fails), the records panel, a won game (level caption, HUD, pause, the leave question, the
level-complete caption, the congratulations, the name entry in its three states, the send offer, the sending
and its failure), a lost game, the quit question and the closing screen. Each shot is checked against the
screen state the harness reports for that frame, so a sheet never shows the wrong screen under a right label.
The about text (wdata/about.txt) is set as a picture of its own. ImageMagick's montage puts the shots
together: OUT_DIR/sheet-N.png, fifteen shots each, every one labelled; the single shots stay in OUT_DIR/shots.
With Debian's chromium installed, OUT_DIR/sheet-pages.png adds the three web pages the closing screen opens.
--lang CODE plays the game in that language (the harness's --lang); --lang all makes the sheets of every language
the game speaks, each in OUT_DIR/CODE/.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

# Engine key codes (the same numbers as Key:: of engine/engine.h).
ESC, BACKSPACE, ENTER, LCTRL, LSHIFT, LALT, SPACE, P, F12 = 1, 14, 28, 29, 42, 56, 57, 25, 88
UP, LEFT, RIGHT, DOWN = 200, 203, 205, 208
# Letter keys typing the name and the second text, by language: the first of each is typed with Shift.
# Russian: "Оля" and "Тула"; English: "Ann" and "Oslo" (the keys of a US keyboard).
TYPED = {
    "ru": ((36, 37, 44), (49, 18, 37, 33)),
    "en": ((30, 49, 49), (24, 31, 38, 24)),
}

MENU_READY = 291          # the first frame the main menu reads keys after a start with FrameStep 1
LEVEL_MASK = 0x2B7D19C5   # the scrambling of data/Levels.dat cells
SHOTS_PER_SHEET = 15


class Run:
    """One harness run: input events by frame, shots by frame with the screen state each must show."""

    def __init__(self, name, levels=None, dead_server=False, sets=None):
        self.name, self.levels, self.dead_server = name, levels, dead_server
        self.sets = sets or {}                           # the player's level sets: folder -> {file: text}
        self.events, self.shots = [], []

    def key(self, frame, how, code):
        self.events.append(f"{frame} key {how} {code}")
        return self

    def press(self, frame, *codes):
        """Each code pressed in turn, three frames apart, from `frame`; returns the frame after the last."""
        for code in codes:
            self.key(frame, "press", code)
            frame += 3
        return frame

    def shot(self, frame, label, state, check=None):
        """A picture of `frame`, which must show `state` and pass `check` (a test of the state dump) if given."""
        self.shots.append((frame, label, state, check))
        return self


def level_file(cells_set):
    """Levels.dat of one level whose cells (row, column from 1) hold the given block kinds."""
    cells = [[0] * 20 for _ in range(20)]
    for (row, column), kind in cells_set.items():
        cells[row - 1][column - 1] = kind
    data = struct.pack("<i", 1)
    for row in cells:
        for cell in row:
            data += struct.pack("<I", (cell ^ LEVEL_MASK) & 0xFFFFFFFF)
    return data


def menus_and_help():
    run = Run("help")
    run.shot(MENU_READY + 1, "Главное меню", "ssMainMenu")
    f = run.press(MENU_READY, DOWN, DOWN, DOWN, ENTER)   # item 4, the help panel
    f += 36
    run.shot(f, "Помощь, стр. 1", "ssHelp", lambda s: s["help_menu"]["page"] == 1)
    f = run.press(f + 1, RIGHT)                          # the focus goes to the next-page button
    for page in range(2, 7):
        f = run.press(f, ENTER) + 1
        run.shot(f, f"Помощь, стр. {page}", "ssHelp", lambda s, page=page: s["help_menu"]["page"] == page)
        f += 1                                           # a shot shows its frame after that frame's input
    return run


def options():
    run = Run("options")
    f = run.press(MENU_READY, DOWN, ENTER) + 36
    run.shot(f, "Настройки, стр. 1", "ssOptions")
    f = run.press(f + 1, DOWN) + 1
    run.shot(f, "Настройки, стр. 1: музыка", "ssOptions")
    f = run.press(f + 1, UP, UP, RIGHT) + 1              # up to the tab row, right to page 2
    run.shot(f, "Настройки, стр. 2: вкладки", "ssOptions")
    f = run.press(f + 1, DOWN) + 1
    run.shot(f, "Настройки, стр. 2", "ssOptions")
    f = run.press(f + 1, ENTER) + 1                      # binding the left key: "?"
    run.shot(f, "Назначение клавиши", "ssBindLeftKey")
    f = run.press(f + 1, BACKSPACE, DOWN, DOWN, DOWN, ENTER)
    for code in (LCTRL, LALT, LSHIFT):                   # the boss key's modifiers held before the key
        run.key(f, "down", code)
        f += 1
    f += 2
    run.shot(f, "Босс-клавиша: модификаторы", "ssBindBossKey")
    f = run.press(f + 1, BACKSPACE)
    for code in (LCTRL, LALT, LSHIFT):
        run.key(f, "up", code)
    f += 3
    run.shot(f, "Самые длинные клавиши", "ssOptions",
             lambda s: s["opt_menu"]["key_rows_text"][3] == "CTRL+ALT+SHIFT+BACKSPACE")
    f = run.press(f + 1, DOWN) + 1
    run.shot(f, "Стандартные клавиши", "ssOptions")
    f = run.press(f + 1, ENTER) + 1                      # back to the defaults: F12 and the arrows
    run.shot(f, "После сброса клавиш", "ssOptions")
    f = run.press(f + 1, UP, ENTER)                      # the boss key again: F12 with Ctrl and Shift
    run.key(f, "down", LCTRL)
    run.key(f + 1, "down", LSHIFT)
    f = run.press(f + 2, F12)
    run.key(f, "up", LCTRL)
    run.key(f, "up", LSHIFT)
    run.shot(f + 2, "Ctrl+Shift+F12", "ssOptions",
             lambda s: s["opt_menu"]["key_rows_text"][3] == "CTRL+SHIFT+F12")
    return run


def level_source(rows):
    """A level source whose rows (from 1) hold the given texts, the others empty."""
    return "# a level\n" + "".join(rows.get(r, "." * 20) + "\n" for r in range(1, 21))


def level_sets():
    # Two sets of the player's beside the game's own: one to play, one with a level that cannot be finished.
    good = level_source({5: "..1111111111111111.."})
    walled = level_source({2: ".........1..........", 4: "X" * 20})
    sets = {
        "moon_walk": {"01.txt": good, "02.txt": good,
                      "set.ini": "title=Moon walk\nauthor=Ann\ndescription=Two levels around the craters\n"},
        "walled_in": {"01.txt": good, "02.txt": walled},
    }
    run = Run("sets", sets=sets)
    f = run.press(MENU_READY, ENTER) + 1
    run.shot(f, "Наборы уровней", "ssChooseSet")
    f = run.press(f + 1, DOWN, DOWN) + 1
    run.shot(f, "Наборы уровней: набор с ошибкой", "ssChooseSet", lambda s: s["set_menu"]["chosen"] == 2)
    return run


def records_and_quit():
    run = Run("records")
    f = run.press(MENU_READY, DOWN, DOWN, ENTER) + 36
    run.shot(f, "Рекорды", "ssRecords")
    f = run.press(f + 1, ENTER) + 1                      # the clear button
    run.shot(f, "Вопрос: очистить рекорды", "ssClearRecordsConfirm")
    f = run.press(f + 1, ESC, ESC) + 36                  # no, then leave the panel
    f = run.press(f, ESC) + 1
    run.shot(f, "Вопрос: выход", "ssQuitConfirm")
    f = run.press(f + 1, LEFT, ENTER) + 300              # yes (the clear question left "no" lit): the fade,
                                                         # then the closing screen
    run.shot(f, "Заключительный экран", "ssShareScreen")
    run.events.append(f"{f + 10} mouse move 280 400")    # the pointer on the first link button
    run.shot(f + 14, "Заключительный экран: кнопка", "ssShareScreen")
    return run


def won_game(language):
    # One level of one block straight above the served ball: the serve clears it and the game is won; its score
    # enters the default table at rank 10. The score server's address leads nowhere, so the sending fails.
    run = Run("won", levels=level_file({(10, 10): 1}), dead_server=True)
    run.press(MENU_READY, ENTER)
    run.shot(420, "Начало уровня", "ssPlaying")
    run.press(470, P)
    run.shot(474, "Пауза", "ssPaused")
    run.press(480, P, ESC)
    run.shot(488, "Вопрос: бросить игру", "ssGameMenu")
    run.press(492, ESC)                                  # no: play on
    run.press(560, SPACE)                                # the serve
    run.shot(640, "Уровень пройден", "ssPlaying")
    run.shot(1790, "Поздравление", "ssPlaying")
    run.shot(2016, "Ввод имени", "ssTypeName")
    name, add_text = TYPED.get(language, TYPED["en"])
    f = 2020
    run.key(f, "down", LSHIFT)
    f = run.press(f + 1, name[0])
    run.key(f, "up", LSHIFT)
    f = run.press(f + 1, *name[1:], ENTER) + 1           # the name, then the second field
    run.shot(f, "Ввод второго текста", "ssTypeAddText")
    run.key(f + 1, "down", LSHIFT)
    f = run.press(f + 2, add_text[0])
    run.key(f, "up", LSHIFT)
    f = run.press(f + 1, *add_text[1:], ENTER) + 1       # the second text, then the OK button
    run.shot(f, "Ввод: кнопка Готово", "ssNameEntry")
    f = run.press(f + 1, ENTER)
    run.shot(f, "Вопрос: отправить результат", "ssSubmitOffer")
    run.press(f + 1, ENTER)                              # yes: the sending starts and fails
    run.shot(f + 1, "Отправка", "ssSubmitting")
    run.shot(f + 4, "Отправка не удалась", "ssSubmitFailed")
    run.press(f + 6, ESC)                                # no retry: the records panel with the new line
    run.shot(f + 46, "Рекорды после игры", "ssRecords")
    return run


def lost_game():
    # One block near the top-left corner: the served ball flies straight up and back past a bat held aside, three
    # times; a score of 0 makes no record, so the game-over picture leads back to the menu.
    run = Run("lost", levels=level_file({(3, 1): 1}))
    run.press(MENU_READY, ENTER)
    for serve in (560, 980, 1400):                       # each lost ball takes about 400 frames to come back
        run.press(serve, SPACE)
        run.key(serve + 3, "down", LEFT)
        run.key(serve + 150, "up", LEFT)
    run.shot(1760, "Игра окончена", "ssPlaying", lambda s: s["game"]["game_over_pending"])
    return run


def link_working_folder(game, root, levels, sets=None):
    """A working folder that shares the generated files (linked in) but keeps its own saved files."""
    os.makedirs(os.path.join(root, "data"))
    for name in os.listdir(game):
        if name != "data" and os.path.isdir(os.path.join(game, name)):
            os.symlink(os.path.join(game, name), os.path.join(root, name))
    for name in os.listdir(os.path.join(game, "data")):
        if name in ("settings.dat", "records.dat", "boss.dat", "online.ini"):
            continue
        if levels and name in ("Levels.dat", "Dynamic.dat"):
            continue
        os.symlink(os.path.join(game, "data", name), os.path.join(root, "data", name))
    if levels:
        with open(os.path.join(root, "data", "Levels.dat"), "wb") as out:
            out.write(levels)
    for folder, files in (sets or {}).items():
        os.makedirs(os.path.join(root, "levels", folder))
        for name, text in files.items():
            with open(os.path.join(root, "levels", folder, name), "w") as out:
                out.write(text)


def shoot(game, run, work, shots_dir, first_index, language):
    root = os.path.join(work, run.name)
    link_working_folder(game, root, run.levels, run.sets)
    online = "http://127.0.0.1:1" if run.dead_server else "http://127.0.0.1:8642"
    with open(os.path.join(root, "data", "online.ini"), "w") as out:
        out.write(f"ScoreServer={online}\nScoreKey=Q\nSymbolAlphabet=0123456789abcdefghjkmnpqrstvwxyz\n")
    script = os.path.join(root, "script.txt")
    with open(script, "w") as out:
        out.write("\n".join(run.events) + "\n")
    command = [os.path.join(game, "quorvane-harness"), "--root", root, "--seed", "7", "--lang", language,
               "--frames", str(max(shot[0] for shot in run.shots) + 1), "--script", script]
    files = []
    for n, (frame, label, state, check) in enumerate(run.shots):
        picture = os.path.join(shots_dir, f"{first_index + n:02d}-{run.name}-{frame}.png")
        dump = os.path.join(root, f"state-{frame}-{n}.json")
        command += ["--shot", f"{frame}:{picture}", "--state-at", f"{frame}:{dump}"]
        files.append((picture, dump, label, state, check))
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"screen-sheet: the run '{run.name}' failed ({done.returncode}):\n{done.stderr}")
    shots, wrong = [], []
    for picture, dump, label, state, check in files:
        with open(dump) as f:
            dumped = json.load(f)
        seen = dumped["screen_state_name"]
        if seen != state:
            wrong.append(f"{os.path.basename(picture)} ({label}): {seen}, not {state}")
        elif check and not check(dumped):
            wrong.append(f"{os.path.basename(picture)} ({label}): {state}, but not the picture meant")
        shots.append((picture, label))
    if wrong:
        sys.exit("screen-sheet: shots of the wrong screen:\n  " + "\n  ".join(wrong))
    return shots


def language_file(game, language, path):
    """The file the game reads for `path` in `language`: its own in lang/CODE/ when it has one."""
    own = os.path.join(game, "lang", language, path)
    return own if os.path.isfile(own) else os.path.join(game, path)


def about_picture(game, picture, language):
    """wdata/about.txt set in an 800 x 600 picture, as a reader of the file sees it."""
    with open(language_file(game, language, "wdata/about.txt"), encoding="utf-8") as f:
        text = f.read().replace("%", "%%")       # caption: reads % as the start of an escape
    subprocess.run(["convert", "-size", "760x560", "-background", "#10141c", "-fill", "#dfe8f2",
                    "-font", "DejaVu-Sans", "-pointsize", "17", "-gravity", "NorthWest",
                    "caption:" + text, "-bordercolor", "#10141c", "-border", "20", picture], check=True)
    return picture, "wdata/about.txt"


def web_pages(game, shots_dir, language):
    """The pages of wdata/ that the closing screen's buttons open, as a browser shows them (headless Chromium,
    when it is installed): the whole page in one tall picture each."""
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        print("screen-sheet: no chromium, so no sheet of the web pages (apt-get install chromium)", file=sys.stderr)
        return []
    pictures = []
    with tempfile.TemporaryDirectory(prefix="quorvane-sheet-browser-") as profile:
        for name in ("about", "news", "friend"):
            picture = os.path.join(shots_dir, f"page-{name}.png")
            subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                            "--disable-component-update", "--disable-sync", "--no-first-run",
                            f"--user-data-dir={profile}", "--hide-scrollbars", f"--screenshot={picture}",
                            "--window-size=1000,2300", "file://" + language_file(game, language, f"wdata/{name}.html")],
                           capture_output=True, timeout=120, check=True)
            pictures.append((picture, f"wdata/{name}.html"))
    return pictures


def montage(shots, geometry, path):
    command = ["montage", "-font", "DejaVu-Sans", "-pointsize", "16", "-fill", "#dfe8f2",
               "-background", "#181c24", "-tile", "3x", "-geometry", geometry]
    for picture, label in shots:
        command += ["-label", label, picture]
    subprocess.run(command + [path], check=True)
    print(path)


def main():
    args, language = [], "ru"
    argv = sys.argv[1:]
    while argv:
        arg = argv.pop(0)
        if arg == "--lang" and argv:
            language = argv.pop(0)
        elif arg.startswith("--lang="):
            language = arg[len("--lang="):]
        else:
            args.append(arg)
    game = os.path.abspath(args[0] if len(args) > 0 else "build/game")
    out = os.path.abspath(args[1] if len(args) > 1 else "build/screen-sheet")
    if not os.path.isfile(os.path.join(game, "quorvane-harness")):
        sys.exit(f"screen-sheet: no quorvane-harness in {game} (build the target first)")
    if not shutil.which("montage"):
        sys.exit("screen-sheet: ImageMagick's montage is missing (bash scripts/install-deps.sh)")
    if language == "all":
        languages = ["ru"] + sorted(os.listdir(os.path.join(game, "lang"))) if os.path.isdir(os.path.join(game, "lang")) else ["ru"]
        for code in languages:
            sheets(game, os.path.join(out, code), code)
    else:
        sheets(game, out, language)


def sheets(game, out, language):
    shots_dir = os.path.join(out, "shots")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(shots_dir)
    shots = []
    with tempfile.TemporaryDirectory(prefix="quorvane-sheet-") as work:
        for run in (menus_and_help(), options(), level_sets(), records_and_quit(), won_game(language), lost_game()):
            shots += shoot(game, run, work, shots_dir, len(shots) + 1, language)
    # The loading picture shows while the engine opens, before the first frame a shot can take.
    shots.append((language_file(game, language, "data/loading.jpg"), "Загрузка (data/loading.jpg)"))
    shots.append(about_picture(game, os.path.join(shots_dir, f"{len(shots) + 1:02d}-about.png"), language))

    for sheet in range((len(shots) + SHOTS_PER_SHEET - 1) // SHOTS_PER_SHEET):
        part = shots[sheet * SHOTS_PER_SHEET:(sheet + 1) * SHOTS_PER_SHEET]
        montage(part, "800x600+6+6", os.path.join(out, f"sheet-{sheet + 1}.png"))
    pages = web_pages(game, shots_dir, language)
    if pages:
        montage(pages, "1000x2300+6+6", os.path.join(out, "sheet-pages.png"))


if __name__ == "__main__":
    main()
