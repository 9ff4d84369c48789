#!/usr/bin/env python3
"""Turns the text tables (tables/*.tsv) into the typed translation tree.

Writes, into --out:
  strings.h                 AppLocale roots and the forward declarations
  strings_<section>.h/.cpp  one pair per top-level section (Arabic types public,
                            English and French types private to the .cpp)
  strings_root.cpp          the three roots
  strings_private.h         factories shared by the generated .cpp files
  strings_layout.cpp        layout hash and slot counts
  strings_data_<loc>.cpp    the table blob of each locale
  strings_walk.h/.cpp       a walk over every section and leaf (tests only)
A file is rewritten only when its content changes, so a change of texts alone
recompiles only the data files.

With --list FILE it also writes the names of those files, one a line (again
only when they change): CMake reads it to declare every generated header as an
output of this step, and configures again when the set of headers changes.
Without --out it writes only the list.

Usage: generate_strings.py [--out DIR] [--stamp FILE] [--list FILE] table.tsv ... (root order)
"""
import argparse
import hashlib
import os
import re
import sys

LOCALES = ('ar', 'en', 'fr')
KINDS = ('section', 'plain', 'token', 'param', 'plural', 'list')
PLURAL_FORMS = ('zero', 'one', 'two', 'few', 'many', 'other')
PARAM_TYPES = {'int': 'qint64', 'text': 'const QString&'}
ITEM_SEPARATOR = '\x1f'
CPP_KEYWORDS = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return short
signed sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq final
override signals slots emit'''.split())
RESERVED = {'i18nRoot', 'locale', 'textByKey', 'sectionByKey', 'slot', 'format', 'plural', 'list',
            'keys', 'child', 'makeChild'}
IDENT = re.compile(r'^[a-z][A-Za-z0-9]*$')


class TableError(Exception):
    pass


class Leaf:
    def __init__(self, key, kind, params, texts, where):
        self.key, self.kind, self.params, self.texts, self.where = key, kind, params, texts, where
        self.slot = 0
        self.rows = []          # list leaves: one text triple per row

    @property
    def slot_count(self):
        if self.kind == 'plural':
            return len(PLURAL_FORMS)
        if self.kind == 'list':
            return len(self.rows)
        return 1


class Section:
    def __init__(self, path, group):
        self.path = path
        self.key = path.rsplit('.', 1)[-1]
        self.group = group
        # Slots are read relative to `base`; a section of a split header counts
        # from its sub-section's first slot (set by assign_slots), so rows added
        # to one sub-section leave the other headers as they are.
        self.base = 0
        self.own_ctor = False   # constructor out of line (it holds the base)
        self.leaves = []
        self.children = []

    @property
    def type_base(self):
        return 'Translations' + ''.join(k[0].upper() + k[1:] for k in self.path.split('.'))

    def type_name(self, locale):
        return self.type_base + locale.capitalize()

    @property
    def ident(self):
        return self.path.replace('.', '_')


def unescape(cell):
    out, i = [], 0
    while i < len(cell):
        c = cell[i]
        if c == '\\' and i + 1 < len(cell):
            n = cell[i + 1]
            out.append({'n': '\n', 't': '\t', '\\': '\\'}.get(n, '\\' + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def parse_params(cell, where):
    params = []
    if not cell:
        return params
    for part in cell.split(','):
        name, _, typ = part.strip().partition(':')
        if not IDENT.match(name) or name in CPP_KEYWORDS:
            raise TableError(f'{where}: bad parameter name {name!r}')
        if typ not in PARAM_TYPES:
            raise TableError(f'{where}: parameter {name} has type {typ!r} (int or text)')
        params.append((name, typ))
    return params


def parse_plural(text, where):
    forms = {}
    if not text:
        return forms
    for m in re.finditer(r'(?:^|\|)(zero|one|two|few|many|other)=((?:(?!\|(?:zero|one|two|few|many|other)=).)*)',
                         text, re.S):
        forms[m.group(1)] = m.group(2)
    rebuilt = '|'.join(f'{k}={v}' for k, v in forms.items())
    if rebuilt != text:
        raise TableError(f'{where}: plural cell must read form=text|form=text...')
    return forms


def read_tables(paths):
    tops = []
    for group, path in enumerate(paths):
        sections = {}
        top = None
        with open(path, encoding='utf-8') as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip('\n').rstrip('\r')
                where = f'{os.path.basename(path)}:{n}'
                if not line or line.startswith('#') or line.startswith('path\t'):
                    continue
                cells = line.split('\t')
                if len(cells) < 7:
                    cells += [''] * (7 - len(cells))
                if len(cells) != 7:
                    raise TableError(f'{where}: {len(cells)} columns, expected 7')
                spath, key, kind, params = cells[:4]
                texts = dict(zip(LOCALES, (unescape(cells[6]), unescape(cells[4]), unescape(cells[5]))))
                if kind not in KINDS:
                    raise TableError(f'{where}: unknown kind {kind!r}')
                if kind == 'section':
                    if top is None:
                        if '.' in spath:
                            raise TableError(f'{where}: a table starts with its top-level section')
                        top = Section(spath, group)
                        sections[spath] = top
                        continue
                    parent_path, _, child = spath.rpartition('.')
                    parent = sections.get(parent_path)
                    if parent is None:
                        raise TableError(f'{where}: section {spath} before its parent')
                    if spath in sections:
                        raise TableError(f'{where}: section {spath} declared twice')
                    if not IDENT.match(child) or child in CPP_KEYWORDS or child in RESERVED:
                        raise TableError(f'{where}: bad section key {child!r}')
                    sec = Section(spath, group)
                    sections[spath] = sec
                    parent.children.append(sec)
                    continue
                sec = sections.get(spath)
                if sec is None:
                    raise TableError(f'{where}: leaf of undeclared section {spath}')
                if not IDENT.match(key) or key in CPP_KEYWORDS or key in RESERVED:
                    raise TableError(f'{where}: bad key {key!r}')
                plist = parse_params(params, where)
                if kind == 'list':
                    if sec.leaves and sec.leaves[-1].key == key and sec.leaves[-1].kind == 'list':
                        sec.leaves[-1].rows.append(texts)
                        continue
                    leaf = Leaf(key, kind, plist, texts, where)
                    leaf.rows.append(texts)
                    sec.leaves.append(leaf)
                    continue
                if not texts['en']:
                    raise TableError(f'{where}: {key} has no English text')
                if kind == 'param' and not plist:
                    raise TableError(f'{where}: parameterised text {key} without parameters')
                if kind == 'plural':
                    if not plist or plist[0][1] != 'int':
                        raise TableError(f'{where}: plural {key} needs its count as first parameter')
                    for loc in LOCALES:
                        forms = parse_plural(texts[loc], where)
                        if texts[loc] and 'other' not in forms:
                            raise TableError(f'{where}: plural {key} ({loc}) has no other form')
                if kind in ('param', 'plural'):
                    names = {p[0] for p in plist}
                    for loc in LOCALES:
                        for used in re.findall(r'\{(\w+)\}', texts[loc]):
                            if used not in names:
                                raise TableError(f'{where}: {key} ({loc}) uses {{{used}}}, not a parameter')
                elif plist:
                    raise TableError(f'{where}: {kind} text {key} takes no parameters')
                sec.leaves.append(Leaf(key, kind, plist, texts, where))
        if top is None:
            raise TableError(f'{path}: no section')
        for sec in sections.values():
            names = [l.key for l in sec.leaves] + [c.key for c in sec.children]
            dup = {k for k in names if names.count(k) > 1}
            if dup:
                raise TableError(f'{path}: {sec.path} repeats the keys {sorted(dup)}')
        tops.append(top)
    keys = [t.key for t in tops]
    if {'table', 'create'} & set(keys):
        raise TableError('a top-level section may not be named table or create')
    if len(set(keys)) != len(keys):
        raise TableError('two tables hold the same top-level section')
    return tops


def walk(sec):
    yield sec
    for c in sec.children:
        yield from walk(c)


def assign_slots(top):
    n = 0
    for sec in walk(top):
        for leaf in sec.leaves:
            leaf.slot = n
            n += leaf.slot_count
    if split_header(top):
        for c in top.children:
            subtree = list(walk(c))
            first = [l.slot for s in subtree for l in s.leaves]
            for s in subtree:
                s.base = min(first) if first else 0
                s.own_ctor = True
    return n


def local(s, leaf):
    """The leaf's slot as its section reads it."""
    return leaf.slot - s.base


def slot_texts(top, locale):
    out = []
    for sec in walk(top):
        for leaf in sec.leaves:
            if leaf.kind == 'plural':
                forms = parse_plural(leaf.texts[locale] or leaf.texts['en'], leaf.where)
                out.extend(forms.get(f, '') for f in PLURAL_FORMS)
            elif leaf.kind == 'list':
                for row in leaf.rows:
                    items = [i for i in row[locale].split('|')] if row[locale] else []
                    out.append(ITEM_SEPARATOR.join(items))
            else:
                out.append(leaf.texts[locale] or leaf.texts['en'])
    return out


def snake(key):
    return re.sub(r'([A-Z])', lambda m: '_' + m.group(1).lower(), key)


def cap(key):
    return key[0].upper() + key[1:]


def cpp_string(s):
    """A narrow string literal of the UTF-8 bytes of s (octal escapes)."""
    out = []
    for b in s.encode('utf-8'):
        if b == 0x5c:
            out.append('\\\\')
        elif b == 0x22:
            out.append('\\"')
        elif 0x20 <= b < 0x7f and b != 0x3f:
            out.append(chr(b))
        else:
            out.append('\\%03o' % b)
    return '"' + ''.join(out) + '"'


def cpp_u16_string(s):
    """A UTF-16 string literal of s: ASCII as it stands, every other code unit
    as a hexadecimal escape (the literal closed after one where a hex digit follows)."""
    out, after_escape = [], False
    units = s.encode('utf-16-le')
    for i in range(0, len(units), 2):
        u = units[i] | units[i + 1] << 8
        c = chr(u) if u < 0x80 else ''
        if c and 0x20 <= u < 0x7f and c not in '\\"?':
            if after_escape and c in '0123456789abcdefABCDEF':
                out.append('" u"')
            out.append(c)
            after_escape = False
        else:
            out.append('\\x%04x' % u)
            after_escape = True
    return 'u"' + ''.join(out) + '"'


HEADER_NOTE = '// Generated by selvo_deroruda/i18n/tools/generate_strings.py from {src}; do not edit.\n'


def signature(leaf):
    return ', '.join(f'{PARAM_TYPES[t]} {n}' for n, t in leaf.params)


def args_list(leaf, skip_count=False):
    ps = leaf.params[1:] if skip_count else leaf.params
    parts = []
    for n, t in ps:
        value = f'QString::number({n})' if t == 'int' else n
        parts.append(f'{{u"{n}", {value}}}')
    return '{' + ', '.join(parts) + '}'


def list_rows(leaf):
    return len(leaf.rows)


# A top-level section with more sections than this gets one header per direct
# sub-section, so that a screen includes only the part of the tree it reads.
SPLIT_ABOVE = 60


def split_header(top):
    return len(list(walk(top))) > SPLIT_ABOVE and bool(top.children)


def header_names(top):
    base = f'strings_{snake(top.key)}'
    names = [f'{base}.h']
    if split_header(top):
        names += [f'{base}_{snake(c.key)}.h' for c in top.children]
    return names


def class_decl(s, group):
    t = s.type_name('ar')
    ctor = ';' if s.own_ctor else f' : TranslationSection(root, {group}) {{}}'
    o = [f'class {t} : public TranslationSection {{\npublic:\n',
         f'    explicit {t}(const Translations& root){ctor}\n']
    if s.children or s.leaves:
        o.append('\n')
    for c in s.children:
        o.append(f'    [[nodiscard]] const {c.type_name("ar")}& {c.key}() const;\n')
    for leaf in s.leaves:
        if leaf.kind in ('plain', 'token'):
            o.append(f'    [[nodiscard]] const QString& {leaf.key}() const {{ return slot({local(s, leaf)}); }}\n')
        elif leaf.kind in ('param', 'plural'):
            o.append(f'    [[nodiscard]] QString {leaf.key}({signature(leaf)}) const;\n')
        elif leaf.kind == 'list' and list_rows(leaf) == 1:
            o.append(f'    [[nodiscard]] QStringList {leaf.key}() const {{ return list({local(s, leaf)}); }}\n')
            # One item alone, without splitting the list; none out of range.
            o.append(f'    [[nodiscard]] std::optional<QString> {leaf.key}At(qsizetype item) const\n    {{\n'
                     f'        return listItemOf(slot({local(s, leaf)}), item);\n    }}\n')
        else:
            o.append(f'    [[nodiscard]] QList<QStringList> {leaf.key}() const;\n')
            # One row alone, without splitting the others; empty out of range.
            o.append(f'    [[nodiscard]] QStringList {leaf.key}At(int row) const\n    {{\n'
                     f'        return row >= 0 && row < {list_rows(leaf)} ? list({local(s, leaf)} + row) : QStringList();\n'
                     f'    }}\n')
    o.append('\nprotected:\n    [[nodiscard]] const Keys& keys() const override;\n')
    if s.children:
        o.append('    [[nodiscard]] TranslationSection* makeChild(int ordinal) const override;\n')
    o.append('};\n\n')
    return ''.join(o)


def header_text(secs, group, src, include):
    one_row = any(leaf.kind == 'list' and list_rows(leaf) == 1 for s in secs for leaf in s.leaves)
    items = '#include "selvo_deroruda/i18n/list_items.h"\n' if one_row else ''
    o = [HEADER_NOTE.format(src=src), '#pragma once\n\n', f'#include "selvo_deroruda/i18n/{include}"\n{items}\n',
         '#include <QList>\n#include <QString>\n#include <QStringList>\n\n', 'namespace selvo::i18n {\n\n']
    declared = set()
    for s in secs:
        for t in [s] + s.children:
            if t.path not in declared:
                declared.add(t.path)
                o.append(f'class {t.type_name("ar")};\n')
    o.append('\n')
    for s in secs:
        o.append(class_decl(s, group))
    o.append('}  // namespace selvo::i18n\n')
    return ''.join(o)


def gen_section_headers(top, src):
    names = header_names(top)
    if not split_header(top):
        return {names[0]: header_text(list(walk(top)), top.group, src, 'translation_section.h')}
    files = {names[0]: header_text([top], top.group, src, 'translation_section.h')}
    for c, name in zip(top.children, names[1:]):
        files[name] = header_text(list(walk(c)), top.group, src, names[0])
    return files


def make_child_body(s, loc):
    o = ['    switch (ordinal) {\n']
    for i, c in enumerate(s.children):
        o.append(f'    case {i}:\n        return new {c.type_name(loc)}(i18nRoot());\n')
    o.append('    }\n    return nullptr;\n')
    return ''.join(o)


def gen_section_source(top, src):
    o = [HEADER_NOTE.format(src=src)] + [f'#include "selvo_deroruda/i18n/{h}"\n' for h in header_names(top)] + ['\n',
         '#include "selvo_deroruda/i18n/strings.h"\n#include "selvo_deroruda/i18n/strings_private.h"\n\n',
         'namespace selvo::i18n {\n\n', 'namespace {\n\n', 'using LeafKey = TranslationSection::LeafKey;\n',
         'using Keys = TranslationSection::Keys;\n\n', f'constexpr Keys kNoKeys_{top.ident}{{}};\n']
    secs = list(walk(top))
    for s in secs:
        textual = [l for l in s.leaves if l.kind in ('plain', 'token')]
        if not textual and not s.children:
            continue
        if textual:
            o.append(f'constexpr LeafKey kLeaves_{s.ident}[] = {{\n')
            for l in textual:
                o.append(f'    {{u"{l.key}", {local(s, l)}}},\n')
            o.append('};\n')
        if s.children:
            o.append(f'constexpr std::u16string_view kChildren_{s.ident}[] = {{\n')
            for c in s.children:
                o.append(f'    u"{c.key}",\n')
            o.append('};\n')
        leaves = f'kLeaves_{s.ident}' if textual else '{}'
        children = f'kChildren_{s.ident}' if s.children else '{}'
        o.append(f'constexpr Keys kKeys_{s.ident}{{{leaves}, {children}}};\n')
    o.append('\n}  // namespace\n\n')
    # The English and French types.
    o.append('namespace detail {\n\n')
    for loc in ('en', 'fr'):
        for s in secs:
            t, base = s.type_name(loc), s.type_name('ar')
            o.append(f'class {t} final : public {base} {{\npublic:\n    using {base}::{base};\n')
            if s.children:
                o.append('\nprotected:\n    [[nodiscard]] TranslationSection* makeChild(int ordinal) const override;\n')
            o.append('};\n')
        o.append('\n')
    for loc in ('en', 'fr'):
        for s in secs:
            if s.children:
                o.append(f'TranslationSection* {s.type_name(loc)}::makeChild(int ordinal) const\n{{\n'
                         f'{make_child_body(s, loc)}}}\n\n')
    for loc in LOCALES:
        o.append(f'TranslationSection* make{top.type_name(loc)}(const Translations& root)\n'
                 f'{{\n    return new {top.type_name(loc)}(root);\n}}\n\n')
    o.append('}  // namespace detail\n\n')
    o.append(f'const {top.type_name("ar")}& Translations::{top.key}() const\n{{\n'
             f'    return static_cast<const {top.type_name("ar")}&>(child({top.group}));\n}}\n\n')
    for s in secs:
        t = s.type_name('ar')
        if s.own_ctor:
            o.append(f'{t}::{t}(const Translations& root)\n    : TranslationSection(root, {s.group}, {s.base})\n{{\n}}\n\n')
        for i, c in enumerate(s.children):
            o.append(f'const {c.type_name("ar")}& {t}::{c.key}() const\n{{\n'
                     f'    return static_cast<const {c.type_name("ar")}&>(child({i}));\n}}\n\n')
        if s.children:
            o.append(f'TranslationSection* {t}::makeChild(int ordinal) const\n{{\n{make_child_body(s, "ar")}}}\n\n')
        for leaf in s.leaves:
            if leaf.kind == 'param':
                o.append(f'QString {t}::{leaf.key}({signature(leaf)}) const\n{{\n'
                         f'    return format({local(s, leaf)}, {args_list(leaf)});\n}}\n\n')
            elif leaf.kind == 'plural':
                o.append(f'QString {t}::{leaf.key}({signature(leaf)}) const\n{{\n'
                         f'    return plural({local(s, leaf)}, {leaf.params[0][0]}, {args_list(leaf, True)});\n}}\n\n')
            elif leaf.kind == 'list' and list_rows(leaf) > 1:
                o.append(f'QList<QStringList> {t}::{leaf.key}() const\n{{\n    QList<QStringList> out;\n'
                         f'    out.reserve({list_rows(leaf)});\n    for (int i = 0; i < {list_rows(leaf)}; ++i)\n'
                         f'        out.append(list({local(s, leaf)} + i));\n    return out;\n}}\n\n')
        textual = any(l.kind in ('plain', 'token') for l in s.leaves)
        keys = f'kKeys_{s.ident}' if (textual or s.children) else f'kNoKeys_{top.ident}'
        o.append(f'const TranslationSection::Keys& {t}::keys() const\n{{\n    return {keys};\n}}\n\n')
    o.append('}  // namespace selvo::i18n\n')
    return ''.join(o)


def gen_root_header(tops):
    o = [HEADER_NOTE.format(src='the tables'), '#pragma once\n\n',
         '#include "selvo_deroruda/i18n/app_locale.h"\n#include "selvo_deroruda/i18n/translation_section.h"\n\n',
         '#include <memory>\n\n', 'namespace selvo::i18n {\n\n', 'class TranslationTable;\n']
    for t in tops:
        o.append(f'class {t.type_name("ar")};\n')
    o.append('''
// The root text table of one locale: Translations for Arabic, TranslationsEn
// and TranslationsFr for English and French. Every section reached from a root
// is of the root's locale. Include the section headers (strings_app.h, ...) for
// the sections you read.
class Translations : public TranslationSection {
public:
    explicit Translations(std::shared_ptr<const TranslationTable> table);
    ~Translations() override;

    // The root of the table's locale, of that locale's type.
    [[nodiscard]] static std::unique_ptr<Translations> create(std::shared_ptr<const TranslationTable> table);

    [[nodiscard]] const TranslationTable& table() const { return *m_table; }

''')
    for t in tops:
        o.append(f'    [[nodiscard]] const {t.type_name("ar")}& {t.key}() const;\n')
    o.append('\nprotected:\n    [[nodiscard]] const Keys& keys() const override;\n'
             '    [[nodiscard]] TranslationSection* makeChild(int ordinal) const override;\n\nprivate:\n'
             '    std::shared_ptr<const TranslationTable> m_table;\n};\n\n')
    for loc in ('En', 'Fr'):
        o.append(f'class Translations{loc} final : public Translations {{\npublic:\n'
                 f'    using Translations::Translations;\n\nprotected:\n'
                 f'    [[nodiscard]] TranslationSection* makeChild(int ordinal) const override;\n}};\n\n')
    o.append('}  // namespace selvo::i18n\n')
    return ''.join(o)


def gen_private_header(tops):
    o = [HEADER_NOTE.format(src='the tables'), '#pragma once\n\n',
         'namespace selvo::i18n {\n\nclass Translations;\nclass TranslationSection;\n\nnamespace detail {\n\n',
         '// New top-level sections of each locale, one set per section table.\n']
    for t in tops:
        for loc in LOCALES:
            o.append(f'TranslationSection* make{t.type_name(loc)}(const Translations& root);\n')
    o.append('\n}  // namespace detail\n}  // namespace selvo::i18n\n')
    return ''.join(o)


def gen_root_source(tops):
    o = [HEADER_NOTE.format(src='the tables'), '#include "selvo_deroruda/i18n/strings.h"\n\n',
         '#include "selvo_deroruda/i18n/strings_private.h"\n#include "selvo_deroruda/i18n/translation_table.h"\n\n',
         'namespace selvo::i18n {\n\nnamespace {\n\nconstexpr std::u16string_view kTopSections[] = {\n']
    for t in tops:
        o.append(f'    u"{t.key}",\n')
    o.append('};\nconstexpr TranslationSection::Keys kRootKeys{{}, kTopSections};\n\n}  // namespace\n\n')
    o.append('Translations::Translations(std::shared_ptr<const TranslationTable> table)\n'
             '    : TranslationSection(*this, -1), m_table(std::move(table))\n{\n}\n\n'
             'Translations::~Translations() = default;\n\n'
             'std::unique_ptr<Translations> Translations::create(std::shared_ptr<const TranslationTable> table)\n{\n'
             '    switch (table->locale()) {\n    case AppLocale::en:\n'
             '        return std::make_unique<TranslationsEn>(std::move(table));\n    case AppLocale::fr:\n'
             '        return std::make_unique<TranslationsFr>(std::move(table));\n    case AppLocale::ar:\n'
             '        break;\n    }\n    return std::make_unique<Translations>(std::move(table));\n}\n\n'
             'const TranslationSection::Keys& Translations::keys() const\n{\n    return kRootKeys;\n}\n\n')
    for cls, loc in (('Translations', 'ar'), ('TranslationsEn', 'en'), ('TranslationsFr', 'fr')):
        o.append(f'TranslationSection* {cls}::makeChild(int ordinal) const\n{{\n    switch (ordinal) {{\n')
        for i, t in enumerate(tops):
            o.append(f'    case {i}:\n        return detail::make{t.type_name(loc)}(*this);\n')
        o.append('    }\n    return nullptr;\n}\n\n')
    o.append('}  // namespace selvo::i18n\n')
    return ''.join(o)


def layout_hash(tops):
    h = hashlib.sha256()
    for t in tops:
        for s in walk(t):
            h.update(f'S {s.path}\n'.encode())
            for l in s.leaves:
                h.update(f'L {l.key} {l.kind} {l.params} {l.slot} {l.slot_count}\n'.encode())
    return h.hexdigest()[:16]


def gen_layout(tops, counts, digest):
    o = [HEADER_NOTE.format(src='the tables'), '#include "selvo_deroruda/i18n/translation_table.h"\n\n',
         'namespace selvo::i18n::detail {\n\n',
         f'const char* layoutHash()\n{{\n    return "{digest}";\n}}\n\n',
         'const std::vector<int>& groupSlotCounts()\n{\n    static const std::vector<int> counts{',
         ', '.join(str(c) for c in counts), '};\n    return counts;\n}\n\n}  // namespace selvo::i18n::detail\n']
    return ''.join(o)


def gen_data(locale, tops, counts, digest):
    slots = []
    for t in tops:
        slots.extend(slot_texts(t, locale))
    assert len(slots) == sum(counts)
    blob = (f'SVI18N 1\n{digest}\n{locale}\n{len(slots)}\n' + ''.join(s + '\0' for s in slots))
    o = [HEADER_NOTE.format(src='the tables'), '#include "selvo_deroruda/i18n/translation_table.h"\n\n',
         'namespace selvo::i18n::detail {\n\nnamespace {\n\n',
         '// The blob in pieces of at most 2000 bytes each, with their sizes.\n',
         f'constexpr const char* kPieces_{locale}[] = {{\n']
    data = blob.encode('utf-8')
    sizes, pieces = [], []
    # Split on character boundaries so every piece is valid UTF-8.
    cur, cur_len = [], 0
    for ch in blob:
        b = len(ch.encode('utf-8'))
        if cur_len + b > 2000:
            pieces.append(''.join(cur))
            sizes.append(cur_len)
            cur, cur_len = [], 0
        cur.append(ch)
        cur_len += b
    if cur:
        pieces.append(''.join(cur))
        sizes.append(cur_len)
    assert sum(sizes) == len(data)
    for p in pieces:
        o.append(f'    {cpp_string(p)},\n')
    o.append(f'}};\nconstexpr int kSizes_{locale}[] = {{')
    o.append(', '.join(str(s) for s in sizes))
    o.append('};\n\n')
    o.append('// The texts as UTF-16, one after the other, and where each ends.\n')
    o.append(f'constexpr char16_t kTexts_{locale}[] =\n')
    o.extend(f'    {cpp_u16_string(t)}\n' for t in slots if t)
    if not any(slots):
        o.append('    u""\n')
    o.append(f';\nconstexpr int kEnds_{locale}[] = {{')
    ends, at = [], 0
    for t in slots:
        at += len(t.encode('utf-16-le')) // 2
        ends.append(at)
    o.append(', '.join(str(e) for e in ends))
    o.append('};\n\n}  // namespace\n\n')
    o.append(f'QByteArray embeddedTable{locale.capitalize()}()\n{{\n    QByteArray blob;\n'
             f'    blob.reserve({len(data)});\n    for (std::size_t i = 0; i < std::size(kPieces_{locale}); ++i)\n'
             f'        blob.append(kPieces_{locale}[i], kSizes_{locale}[i]);\n    return blob;\n}}\n\n'
             f'EmbeddedTexts embeddedTexts{locale.capitalize()}()\n{{\n'
             f'    return {{kTexts_{locale}, kEnds_{locale}, int(std::size(kEnds_{locale}))}};\n}}\n\n'
             '}  // namespace selvo::i18n::detail\n')
    return ''.join(o)


WALK_HEADER = '''#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace selvo::i18n {

class Translations;
class TranslationSection;

// Visits every section and leaf of a root through the generated accessors.
// Parameterised texts are called with sample values: the i-th parameter gets
// 10 + i when it is a number and "<name>" when it is a text; plural texts are
// called once per count of pluralSampleCounts().
class TranslationWalker {
public:
    virtual ~TranslationWalker() = default;
    // typeBase: the section's type name without the locale tag.
    virtual void section(const QString& path, const TranslationSection& section, const char* typeBase) = 0;
    virtual void text(const QString& path, const QString& key, const QString& value) = 0;
    virtual void formatted(const QString& path, const QString& key, const QString& value) = 0;
    virtual void plural(const QString& path, const QString& key, qint64 count, const QString& value) = 0;
    virtual void list(const QString& path, const QString& key, const QList<QStringList>& value) = 0;
};

[[nodiscard]] QList<qint64> pluralSampleCounts();
void walkTranslations(const Translations& root, TranslationWalker& walker);

}  // namespace selvo::i18n
'''


def gen_walk(tops):
    o = [HEADER_NOTE.format(src='the tables'), '#include "selvo_deroruda/i18n/strings_walk.h"\n\n',
         '#include "selvo_deroruda/i18n/strings.h"\n']
    for t in tops:
        for h in header_names(t):
            o.append(f'#include "selvo_deroruda/i18n/{h}"\n')
    o.append('\nnamespace selvo::i18n {\n\nnamespace {\n\n')
    for t in tops:
        for s in reversed(list(walk(t))):
            o.append(f'void walk_{s.ident}(const {s.type_name("ar")}& s, TranslationWalker& w)\n{{\n'
                     f'    const QString path = QStringLiteral("{s.path}");\n'
                     f'    w.section(path, s, "{s.type_base}");\n')
            for l in s.leaves:
                k = f'QStringLiteral("{l.key}")'
                if l.kind in ('plain', 'token'):
                    o.append(f'    w.text(path, {k}, s.{l.key}());\n')
                elif l.kind == 'param':
                    vals = []
                    for i, (n, typ) in enumerate(l.params):
                        vals.append(str(10 + i) if typ == 'int' else f'QStringLiteral("<{n}>")')
                    o.append(f'    w.formatted(path, {k}, s.{l.key}({", ".join(vals)}));\n')
                elif l.kind == 'plural':
                    rest = ''.join(', c' if typ == 'int' else f', QStringLiteral("<{n}>")'
                                   for n, typ in l.params[1:])
                    o.append(f'    for (qint64 c : pluralSampleCounts())\n'
                             f'        w.plural(path, {k}, c, s.{l.key}(c{rest}));\n')
                elif l.kind == 'list' and len(l.rows) == 1:
                    o.append(f'    w.list(path, {k}, {{s.{l.key}()}});\n')
                else:
                    o.append(f'    w.list(path, {k}, s.{l.key}());\n')
            for c in s.children:
                o.append(f'    walk_{c.ident}(s.{c.key}(), w);\n')
            o.append('}\n\n')
    o.append('}  // namespace\n\nQList<qint64> pluralSampleCounts()\n{\n'
             '    return {0, 1, 2, 3, 10, 11, 99, 100, 101, 102, 103, 111, 1000000};\n}\n\n'
             'void walkTranslations(const Translations& root, TranslationWalker& walker)\n{\n'
             '    walker.section(QString(), root, "Translations");\n')
    for t in tops:
        o.append(f'    walk_{t.ident}(root.{t.key}(), walker);\n')
    o.append('}\n\n}  // namespace selvo::i18n\n')
    return ''.join(o)


def write_if_changed(path, content):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(content)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out')
    ap.add_argument('--stamp')
    ap.add_argument('--list')
    ap.add_argument('tables', nargs='+')
    a = ap.parse_args()
    try:
        tops = read_tables(a.tables)
    except TableError as e:
        print(f'generate_strings: {e}', file=sys.stderr)
        return 1
    counts = [assign_slots(t) for t in tops]
    digest = layout_hash(tops)
    files = {'strings.h': gen_root_header(tops), 'strings_private.h': gen_private_header(tops),
             'strings_root.cpp': gen_root_source(tops), 'strings_layout.cpp': gen_layout(tops, counts, digest),
             'strings_walk.h': WALK_HEADER, 'strings_walk.cpp': gen_walk(tops)}
    for t, src in zip(tops, a.tables):
        name = 'selvo_deroruda/i18n/tables/' + os.path.basename(src)
        files.update(gen_section_headers(t, name))
        files[f'strings_{snake(t.key)}.cpp'] = gen_section_source(t, name)
    for loc in LOCALES:
        files[f'strings_data_{loc}.cpp'] = gen_data(loc, tops, counts, digest)
    if a.list:
        write_if_changed(a.list, ''.join(f'{name}\n' for name in sorted(files)))
    if not a.out:
        return 0
    out = os.path.join(a.out, 'selvo_deroruda', 'i18n')
    os.makedirs(out, exist_ok=True)
    for name, content in files.items():
        write_if_changed(os.path.join(out, name), content)
    if a.stamp:
        with open(a.stamp, 'w') as f:
            f.write(digest + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
