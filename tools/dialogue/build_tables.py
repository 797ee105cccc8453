#!/usr/bin/env python3
"""Writes the five dialogue tables under assets/Data/ from the lines in content.py.

Lines are written there with names instead of say ids, so a line can be moved, added or
reworded without counting rows by hand. The say table holds the player lines first (in the
order of PLAYER), then the answer lines. The answer table has a row for every player line;
the question table a row for every say row, where the rows at player lines are never read and
are marked unused (-1,-1,-1, see docs/dialogue.md). Every "index" column holds the row's
position, which is the say id.

The script refuses to write tables that break a rule of the game or of good writing (see
check()), and prints how often three kinds of player get a job. Run it from anywhere:

  python3 tools/dialogue/build_tables.py            # writes assets/Data/*.csv
  python3 tools/dialogue/build_tables.py --check    # only checks and prints the figures
  python3 tools/dialogue/build_tables.py --out DIR  # writes the tables somewhere else

Then `talkisle check-data` checks the written tables with the game's own reader, and
`talkisle balance` plays them.
"""

import argparse
import os
import random
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content import ANSWERS, GREETINGS, JOBS, PLAYER

BUBBLE_MAX = 60  # characters a speech bubble holds
FORBIDDEN = (",", "\t", '"')
UNUSED_ROW = "-1,-1,-1"  # a question row at a player line: the game never reads it
SHARED_ANSWER_MAX = 4  # lines one answer may reply to before it reads as a catch-all
NOT_BRITISH = {"color", "colors", "favorite", "flavor", "flavors", "honor", "neighbor",
               "center", "realize", "mom", "fries", "candy", "cookie", "cookies", "gotten",
               "gray", "vacation", "trash", "garbage", "pants", "apartment", "soccer"}

PROBLEMS = []  # every broken rule check() found, one line each


def fail(message):
    PROBLEMS.append(message)


def rude(name):
    return PLAYER[name][1] < 0


def check():
    """Every rule the game and the writing rely on; each broken one goes into PROBLEMS."""
    for name in GREETINGS:
        if name not in PLAYER:
            fail(f"greeting {name} is not a player line")
    led_to = {a: set() for a in ANSWERS}  # answer -> the player lines it answers
    for name, (text, like, answers) in PLAYER.items():
        if not -3 <= like <= 3:
            fail(f"{name}: like {like} is outside -3..3")
        if len(answers) != 3 or len(set(answers)) != 3 or any(a not in ANSWERS for a in answers):
            fail(f"{name}: needs three different answer lines, has {answers}")
        for a in answers:
            led_to[a].add(name)
    for name, (text, follow) in ANSWERS.items():
        if len(follow) != 3 or len(set(follow)) != 3 or any(p not in PLAYER for p in follow):
            fail(f"{name}: needs three different player lines, has {follow}")
        # Whichever two the picker offers, one is not rude; and reading the lines pays off.
        if sum(rude(p) for p in follow) > 1:
            fail(f"{name}: more than one rude follow-up in {follow}")
        if max(PLAYER[p][1] for p in follow) <= 0:
            fail(f"{name}: no follow-up pleases, {follow}")
        for p in follow:
            if p in GREETINGS:
                fail(f"{name}: offers the greeting {p} in the middle of a talk")
            if p in led_to[name]:
                fail(f"{name}: offers again {p}, the line it answers")
        if len(led_to[name]) > SHARED_ANSWER_MAX:
            fail(f"{name} answers {len(led_to[name])} lines ({sorted(led_to[name])}): "
                 f"write specific replies")
    texts = [t for t, _, _ in PLAYER.values()] + [t for t, _ in ANSWERS.values()]
    for text in texts + JOBS:
        if any(c in text for c in FORBIDDEN) or text != text.strip() or not text.isascii():
            fail(f"text {text!r} holds a character the reader would split or drop")
        if len(text) > BUBBLE_MAX:
            fail(f"text {text!r} is longer than {BUBBLE_MAX} characters")
        words = set(re.findall(r"[a-z]+", text.lower()))
        if words & NOT_BRITISH:
            fail(f"text {text!r}: write {', '.join(sorted(words & NOT_BRITISH))} the British way")
    for kind, group in (("lines", texts), ("jobs", JOBS)):
        twice = sorted({t for t in group if group.count(t) > 1})
        if twice:
            fail(f"two {kind} have the same text: {twice}")

    # Everything must be reachable from a greeting.
    player, answer = depths()
    lost = sorted(set(PLAYER) - set(player)) + sorted(set(ANSWERS) - set(answer))
    if lost:
        fail(f"no greeting leads to {', '.join(lost)}")
    if len(GREETINGS) < 20 or len(PLAYER) < 150 or len(ANSWERS) < 200 or len(JOBS) < 40:
        fail("too few greetings, lines, answers or jobs")


def depths():
    """The turn at which each player line and answer can first come up (the greeting is 1)."""
    player = {g: 1 for g in GREETINGS}
    answer = {}
    todo = list(GREETINGS)
    while todo:
        nxt = []
        for p in todo:
            for a in PLAYER[p][2]:
                if a not in answer:
                    answer[a] = player[p]
                    for q in ANSWERS[a][1]:
                        if q not in player:
                            player[q] = player[p] + 1
                            nxt.append(q)
        todo = nxt
    return player, answer


def interview(rng, pick, ask):
    """One interview by the game's rules: liking starts at 3..5, the greeting picker offers
    two greetings, each later picker two of the last answer's three follow-ups, and from the
    third picker on `ask(rng, pickers, liking)` may put the final question. True when the
    person names a job (liking above 4)."""
    liking = rng.choice((3, 4, 5))
    offered = sorted(rng.sample(GREETINGS, 2), key=GREETINGS.index)
    pickers = 1
    while True:
        line = pick(rng, *offered)
        liking = min(10, max(0, liking + PLAYER[line][1]))
        follow = ANSWERS[rng.choice(PLAYER[line][2])][1]
        offered = [follow[i] for i in sorted(rng.sample(range(3), 2))]
        pickers += 1
        if pickers >= 3 and ask(rng, pickers, liking):
            return liking > 4


def best(rng, a, b):
    return b if PLAYER[b][1] > PLAYER[a][1] else a


def either(rng, a, b):
    return rng.choice((a, b))


STRATEGIES = {
    # Reads the lines and asks once the person is won over (or after six lines).
    "smart": (best, lambda rng, pickers, liking: liking > 4 or pickers > 6),
    # Picks lines at random and asks like the smart player.
    "random": (either, lambda rng, pickers, liking: liking > 4 or pickers > 6),
    # Picks at random among every button shown, the final question included.
    "naive": (either, lambda rng, pickers, liking: rng.randrange(3) == 2),
}


def simulate(strategy, runs=20000, seed=7):
    """Share of interviews that end with a job for one of STRATEGIES."""
    rng = random.Random(seed)
    pick, ask = STRATEGIES[strategy]
    return sum(interview(rng, pick, ask) for _ in range(runs)) / runs


def write_tables(folder):
    order = list(PLAYER) + list(ANSWERS)
    sid = {name: i for i, name in enumerate(order)}
    texts = {**{k: v[0] for k, v in PLAYER.items()}, **{k: v[0] for k, v in ANSWERS.items()}}
    likes = {**{k: v[1] for k, v in PLAYER.items()}, **{k: 0 for k in ANSWERS}}
    tables = {
        "interview - dSay.csv": ["index,talk,like"]
        + [f"{i},{texts[n]},{likes[n]}" for i, n in enumerate(order)],
        "interview - dAnswer.csv": ["index,A1,A2,A3"]
        + [f"{sid[n]}," + ",".join(str(sid[a]) for a in PLAYER[n][2]) for n in PLAYER],
        "interview - dQuestion.csv": ["index,Q1,Q2,Q3"]
        + [f"{sid[n]}," + (",".join(str(sid[p]) for p in ANSWERS[n][1]) if n in ANSWERS
                           else UNUSED_ROW)
           for n in order],
        "interview - dGreeding.csv": ["index,greeding"]
        + [f"{i},{sid[g]}" for i, g in enumerate(GREETINGS)],
        "interview - dJob.csv": ["index,talk"] + [f"{i},{t}" for i, t in enumerate(JOBS)],
    }
    for name, lines in tables.items():
        with open(os.path.join(folder, name), "w", newline="\n", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="check only; write nothing")
    parser.add_argument("--out", metavar="DIR", help="write the tables into DIR "
                        "(default: the game's assets/Data)")
    args = parser.parse_args()
    check()
    if PROBLEMS:
        sys.exit("\n".join(f"build_tables: {p}" for p in PROBLEMS))
    print(f"{len(GREETINGS)} greetings, {len(PLAYER)} player lines, {len(ANSWERS)} answers, "
          f"{len(JOBS)} jobs")
    print("a job in: " + ", ".join(f"{name} {simulate(name):.0%}" for name in STRATEGIES))
    player, _ = depths()
    print("first turn of a topic: " + ", ".join(
        f"{topic} {min(d for n, d in player.items() if topic in n)}"
        for topic in ("CAT", "GHOST", "MAP", "TURTLE")))
    if not args.check:
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        write_tables(args.out or os.path.join(root, "assets", "Data"))


if __name__ == "__main__":
    main()
