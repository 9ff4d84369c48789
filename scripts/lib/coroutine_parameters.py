#!/usr/bin/env python3
# Coroutines that read what their caller may have let go: a reference, pointer
# or view parameter (string_view, span, QStringView...) read after a co_await
# (or in a loop that awaits), a coroutine lambda capturing by reference, and a
# coroutine lambda with captures called at once (its closure goes with the
# statement). A coroutine runs on after its caller's statement ends: the
# temporary a reference bound, the widget a pointer named, the string a view
# looked at may be gone when it resumes. Reads the text, no compiler: about a
# second for the tree.
#   coroutine_parameters.py FILE...       prints each place found (none: exit 0)
#   coroutine_parameters.py --self-test   the fixture beside this script, whose
#                                         lines ending in "// found" are the places
# Taken as safe: a pointer or reference the body keeps a guard of (a QPointer or
# a ScopedRequest made from it) before it awaits, a clock (`Clock*`: the system
# clock, or a test's that outlives its screens). Anything else that outlives
# every call for sure (a literal, a member of the owner the coroutine guards)
# is marked on its line or the line above:  // outlives the call: <why>
import bisect
import re
import sys

MARK = "outlives the call:"
LONG_LIVED = re.compile(r"\bClock\s*\*")
VIEWS = re.compile(r"\b(string_view|span|initializer_list)\b|\bQ(String|ByteArray|AnyString|Utf8String|Latin1String)View\b"
                   r"|\bQLatin1String\b")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "noexcept",
            "co_await", "co_return", "co_yield", "requires", "static_assert", "defined", "throw", "new", "delete"}
QUALIFIERS = re.compile(r"^(\s|const\b|volatile\b|override\b|final\b|noexcept\b|mutable\b|&|->[\w\s:<>,*&]*)*$")
TOKENS = re.compile(r"""//[^\n]*|/\*.*?(?:\*/|\Z)|(?<![\w])R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"?"""
                    r"""|(?<![\w'])'(?:\\.|[^'\\\n])*'?""", re.S)
BRACKETS = re.compile(r"[][(){}]")
STATEMENT = re.compile(r"[;{}()\[\]]")
AWAIT = re.compile(r"\bco_await\b")
CORO = re.compile(r"\bco_(await|return|yield)\b")


def blank(text):
    """The text with comments, strings and character literals as spaces (newlines kept)."""
    return TOKENS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def matching(text):
    """Each opening brace's and parenthesis' position mapped to its closing one's."""
    braces, parens, stack = {}, {}, []
    for m in BRACKETS.finditer(text):
        c, i = m.group(0), m.start()
        if c in "({[":
            stack.append(i)
            continue
        opener = {")": "(", "}": "{", "]": "["}[c]
        while stack and text[stack[-1]] != opener:
            stack.pop()
        if stack:
            j = stack.pop()
            if c == "}":
                braces[j] = i
            elif c == ")":
                parens[j] = i
    return braces, parens


def split_top(text, sep):
    """`text` split at each `sep` outside brackets (<> counted: parameter lists)."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p for p in parts if p.strip()]


def top_level(text):
    """The text outside any <>, () or []."""
    out, depth = [], 0
    for c in text:
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


class Function:
    def __init__(self, name, open_paren, close_paren, body_open, body_close, captures):
        self.name, self.open_paren, self.close_paren = name, open_paren, close_paren
        self.body_open, self.body_close, self.captures = body_open, body_close, captures
        self.children = []


def functions(code, braces, parens):
    """Every function and lambda body in the blanked code, each with the bodies nested in it."""
    rparens = {b: a for a, b in parens.items()}
    found = []
    for body_open, body_close in braces.items():
        # Back over the qualifiers and a trailing return type to the parameters' ')'.
        k = code.rfind(")", max(0, body_open - 300), body_open)
        if k < 0 or k not in rparens or not QUALIFIERS.match(code[k + 1:body_open]):
            continue
        open_paren = rparens[k]
        base = max(0, open_paren - 2000)
        before = code[base:open_paren].rstrip()
        captures = None
        if before.endswith("]"):
            depth, m = 0, len(before) - 1
            while m >= 0:
                depth += {"]": 1, "[": -1}.get(before[m], 0)
                if depth == 0:
                    break
                m -= 1
            captures = (base + m, before[m + 1:-1])
            name = "a lambda"
        else:
            m = re.search(r"(~?[A-Za-z_]\w*)$", before[-200:])
            # A constructor's member initialisers end in ')' too.
            if not m or m.group(1) in KEYWORDS or re.search(r"\)\s*:\s*[\w:]*$", before[-200:]):
                continue
            name = m.group(1)
        found.append(Function(name, open_paren, k, body_open, body_close, captures))
    found.sort(key=lambda f: f.body_open)
    stack = []
    for f in found:
        while stack and stack[-1].body_close < f.body_open:
            stack.pop()
        if stack:
            stack[-1].children.append(f)
        stack.append(f)
    return found


def own_ranges(f):
    """The parts of f's body outside the functions nested in it."""
    start = f.body_open
    for child in f.children:
        yield start, child.open_paren
        start = child.body_close + 1
    yield start, f.body_close


def statement_end(code, at):
    """Where the statement holding the co_await at `at` ends: what it reads before it suspends is read in time."""
    depth = 0
    for m in STATEMENT.finditer(code, at):
        c = m.group(0)
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return m.start()
        elif depth == 0:
            return m.start()
    return len(code)


def last_statement(code, block_open, block_close):
    """The text of the last statement of a block."""
    end = block_close
    while end > block_open + 1 and code[end - 1].isspace():
        end -= 1
    if end <= block_open + 1 or code[end - 1] != ";":
        return ""
    depth, i = 0, end - 2
    while i > block_open:
        c = code[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                break
            depth -= 1
        elif c == ";" and depth == 0:
            break
        i -= 1
    return code[i + 1:end].strip()


def else_chain_end(code, braces, parens, after):
    """The end of the else branches that follow a block closed at `after` (or `after` when none)."""
    end = after
    while True:
        m = re.compile(r"\s*else\b\s*").match(code, end + 1)
        if not m:
            return end
        i = m.end()
        if code.startswith("if", i):
            j = code.find("(", i)
            if j not in parens:
                return end
            i = parens[j] + 1
            while i < len(code) and code[i].isspace():
                i += 1
        if code[i] == "{" and i in braces:
            end = braces[i]
        else:
            end = code.find(";", i)
            return end


class Body:
    """The awaits of one coroutine and the blocks around them."""

    def __init__(self, code, braces, parens, f):
        self.code, self.braces, self.parens, self.f = code, braces, parens, f
        self.awaits = [m.start() for a, b in own_ranges(f) for m in AWAIT.finditer(code, a, b)]
        self.blocks = sorted((a, b) for a, b in braces.items() if f.body_open < a and b < f.body_close)
        self.loops = self._loops()

    def _loops(self):
        loops = []
        for a, b in own_ranges(self.f):
            for m in re.compile(r"\b(for|while|do)\b").finditer(self.code, a, b):
                i = m.end()
                if m.group(1) != "do":
                    while self.code[i].isspace():
                        i += 1
                    if self.code[i] != "(" or i not in self.parens:
                        continue
                    i = self.parens[i] + 1
                while self.code[i].isspace():
                    i += 1
                if self.code[i] == "{" and i in self.braces:
                    end = self.braces[i]
                    if any(i < w < end for w in self.awaits):
                        loops.append((m.start(), end))
        return loops

    def reaches(self, await_at, use):
        """Whether the code at `use` may run after the co_await at `await_at` resumed."""
        if any(a <= use < b and a <= await_at < b for a, b in self.loops):
            return True
        if statement_end(self.code, await_at) >= use:
            return False
        for a, b in reversed(self.blocks):
            if not a < await_at < b:
                continue
            if a < use < b:
                break
            # A block left by co_return or throw (a try block throws on to its catch),
            # or an if branch whose else holds the use.
            tried = self.code[max(0, a - 12):a].rstrip().endswith("try")
            if not tried and re.match(r"(co_return|throw)\b", last_statement(self.code, a, b)):
                return False
            if b < use <= else_chain_end(self.code, self.braces, self.parens, b):
                return False
        return True

    def read_after_await(self, name):
        """The first read of `name` that may run after a co_await, or None."""
        code, f = self.code, self.f
        for m in re.compile(r"(?<![\w.>:])" + re.escape(name) + r"\b").finditer(code, f.body_open, f.body_close):
            if any(self.reaches(w, m.start()) for w in self.awaits if w < m.start() or self.loops):
                return m.start()
        return None

    def guards(self, name):
        """Whether the body makes a QPointer or a ScopedRequest from `name` before its first co_await."""
        first = min(self.awaits)
        pattern = r"\b(QPointer\s*<[^;]*?|ScopedRequest\s+\w+\s*)[({=][^;]*?(?<![\w.>])&?" + re.escape(name) + r"\b"
        m = re.compile(pattern).search(self.code, self.f.body_open, first)
        return m is not None


def dangerous(param_type):
    t = top_level(param_type)
    if LONG_LIVED.search(param_type):
        return None
    if "&" in t:
        return "a reference"
    if "*" in t:
        return "a pointer"
    if VIEWS.search(param_type):
        return "a view"
    return None


def check(path, text):
    code = blank(text)
    lines = text.split("\n")
    starts = [0] + [m.end() for m in re.finditer("\n", text)]
    line_of = lambda pos: bisect.bisect_right(starts, pos)
    marked = lambda pos: MARK in lines[line_of(pos) - 1] or (line_of(pos) >= 2 and MARK in lines[line_of(pos) - 2])
    braces, parens = matching(code)
    found = []
    for f in functions(code, braces, parens):
        if not any(CORO.search(code, a, b) for a, b in own_ranges(f)):
            continue
        if f.captures is not None:
            start, captures = f.captures
            called = re.match(r"\s*\(", code[f.body_close + 1:f.body_close + 80])
            for capture in split_top(captures, ","):
                c = capture.strip()
                if marked(start):
                    break
                if c == "&" or (c.startswith("&") and not c.startswith("&&")):
                    what = "everything" if c == "&" else f"`{c[1:].split('=')[0].strip()}`"
                    found.append(f"{path}:{line_of(start)}: a coroutine lambda captures {what} by reference")
                elif called:
                    found.append(f"{path}:{line_of(start)}: a coroutine lambda called at once reads its capture "
                                 f"`{c}` from a closure gone with the statement: name the lambda first")
        body = Body(code, braces, parens, f)
        if not body.awaits:
            continue
        params = code[f.open_paren + 1:f.close_paren]
        offset = 0
        for param in split_top(params, ","):
            at = f.open_paren + 1 + params.find(param, offset)
            offset = at - f.open_paren - 1 + len(param)
            declared = split_top(param, "=")[0] if "=" in top_level(param) else param
            m = re.search(r"([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*$", declared)
            if not m or not declared[:m.start()].strip() or declared[:m.start()].strip() in ("const", "auto"):
                continue
            name, kind = m.group(1), dangerous(declared[:m.start()])
            if not kind or marked(at + len(param) - len(param.lstrip())) or marked(f.open_paren):
                continue
            if body.guards(name):
                continue
            use = body.read_after_await(name)
            if use is not None:
                found.append(f"{path}:{line_of(at + len(param) - len(param.lstrip()))}: {f.name} reads {kind} "
                             f"parameter `{name}` after a co_await (line {line_of(use)})")
    return found


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    found = []
    for path in argv[1:]:
        found += check(path, open(path, encoding="utf-8", errors="replace").read())
    for line in found:
        print(line)
    return 1 if found else 0


def self_test():
    import os
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coroutine_parameters_fixture.cpp")
    text = open(fixture).read()
    wanted = sorted(i + 1 for i, line in enumerate(text.split("\n")) if line.rstrip().endswith("// found"))
    got = sorted({int(line.split(":")[1]) for line in check(fixture, text)})
    if wanted != got:
        print(f"{fixture}: places expected on lines {wanted}, found on {got}")
        return 1
    print(f"{fixture}: the {len(wanted)} places marked, and no others")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
