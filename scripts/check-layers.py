#!/usr/bin/env python3
"""Checks the direction of every #include in the tree against the layer rules.

platform/ knows no game and no program; only the backends (platform/sdl) include SDL or another
system library's headers; game/ reaches platforms only through their interfaces; inside game/
each folder includes only folders below it, except for the edges listed in UPWARD_EDGES.
Prints every include that breaks a rule and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Folders of game/ from the bottom up.
GAME_ORDER = ["presentation", "shell", "services", "ants", "gameplay", "menus", "scene"]

# The two upward edges the game's design imposes: the game manager starts the advertising and
# online services at start-up (and the settings carry the leaderboard identifiers), and the play
# core hands its result to the result screen and reads the selection page's choices.
UPWARD_EDGES = {("shell", "services"), ("gameplay", "menus")}

# What each platform folder may include of the project.
PLATFORM_ALLOWED = {
    "engine": {"platform/engine"},
    "tween": {"platform/engine", "platform/tween"},
    "synth": {"platform/engine", "platform/synth"},
    "sdk": {"platform/engine", "platform/sdk"},
    "art": {"platform/engine", "platform/art"},
    "testing": {"platform/engine", "platform/tween", "platform/testing"},
    "sdl": {"platform/engine", "platform/art", "platform/synth", "platform/sdk", "platform/sdl"},
    # The browser's backends build on the SDL ones.
    "web": {"platform/engine", "platform/art", "platform/synth", "platform/sdk", "platform/sdl",
            "platform/web"},
}

# System headers only backends may include.
BACKEND_HEADER = re.compile(r"^(SDL2?/|SDL_|SDL\.h|librsvg|rsvg|cairo|glib|gio/|pango|fontconfig|"
                            r"png\.h|zlib\.h|sqlite3\.h|GL/|EGL/|X11/|emscripten|stb/)")
PROJECT_ROOTS = ("platform", "game", "app", "tests", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def project_area(header):
    parts = header.split("/")
    if parts[0] in PROJECT_ROOTS and len(parts) > 1:
        return parts[0] if parts[0] == "app" else "/".join(parts[:2])
    return None


def check(root, path, header):
    rel = path.relative_to(root).parts
    top = rel[0]
    area = project_area(header)
    if top == "platform":
        folder = rel[1]
        if area is None:
            if BACKEND_HEADER.match(header) and folder not in ("sdl", "sdk", "web"):
                return "a system library header outside the backends"
            if header.startswith("sqlite3") and folder != "sdk":
                return "SQLite outside the SDKs"
            return None
        allowed = PLATFORM_ALLOWED.get(folder)
        if allowed is not None and area not in allowed:
            return f"platform/{folder} may include only {sorted(allowed)}"
        return None
    if top == "game":
        if area is None:
            return "a system library header in game code" if BACKEND_HEADER.match(header) else None
        if area in ("platform/sdl", "app") or area.startswith(("tests", "bench")):
            return "game code includes a backend or the program"
        if area.startswith("game/"):
            source, target = rel[1], area.split("/")[1]
            if source == target:
                return None
            if target not in GAME_ORDER or source not in GAME_ORDER:
                return f"game/{source} or game/{target} is not in the layer order"
            upward = GAME_ORDER.index(target) > GAME_ORDER.index(source)
            if upward and (source, target) not in UPWARD_EDGES:
                return f"game/{source} includes game/{target}, which is above it"
        return None
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for top in ("platform", "game"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    fault = check(root, path, match.group(1))
                    if fault:
                        faults.append(f"{path.relative_to(root)}:{number}: {match.group(1)}: {fault}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the layer rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
