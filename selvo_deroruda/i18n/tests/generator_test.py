#!/usr/bin/env python3
"""Checks what the generator writes for an incremental build to stay right:
the file list names every file written (CMake declares them as outputs, so a
changed header rebuilds its users), and a row added to one sub-section of a
split section rewrites that sub-section's header only."""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'generate_strings.py')
HEADER = 'path\tkey\tkind\tparams\ten\tfr\tar\n'


def split_table(extra_rows=()):
    """A top section `big` with enough sub-sections to get one header each."""
    rows = [HEADER, 'big\t\tsection\t\t\t\t\n', 'big\ttitle\tplain\t\tTitle\tTitre\tعنوان\n']
    for i in range(70):
        name = f'part{i}'
        rows.append(f'big.{name}\t\tsection\t\t\t\t\n')
        rows.append(f'big.{name}\tfirst\tplain\t\tFirst {i}\tPremier {i}\tأول {i}\n')
        rows.append(f'big.{name}\tcount\tplural\tn:int\tone=one|other={{n}}\tone=un|other={{n}}\tother={{n}}\n')
        rows.extend(r for at, r in extra_rows if at == name)
    return ''.join(rows)


def small_table():
    return HEADER + 'small\t\tsection\t\t\t\t\nsmall\tok\tplain\t\tOK\tOK\tحسنا\n'


class GeneratorTest(unittest.TestCase):
    def generate(self, tables, out, listing):
        paths = []
        for name, text in tables.items():
            path = os.path.join(self.dir, name + '.tsv')
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
            paths.append(path)
        subprocess.run([sys.executable, GENERATOR, '--out', out, '--list', listing] + paths, check=True)
        gen = os.path.join(out, 'selvo_deroruda', 'i18n')
        contents = {}
        for name in os.listdir(gen):
            with open(os.path.join(gen, name), encoding='utf-8') as f:
                contents[name] = f.read()
        with open(listing, encoding='utf-8') as f:
            listed = f.read().split()
        return contents, listed

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_list_names_every_file_written(self):
        out = os.path.join(self.dir, 'out')
        contents, listed = self.generate({'big': split_table(), 'small': small_table()}, out,
                                         os.path.join(self.dir, 'files.txt'))
        self.assertEqual(sorted(contents), listed)
        self.assertIn('strings_big_part69.h', listed)
        # Without --out only the list is written.
        alone = os.path.join(self.dir, 'alone.txt')
        subprocess.run([sys.executable, GENERATOR, '--list', alone, os.path.join(self.dir, 'big.tsv'),
                        os.path.join(self.dir, 'small.tsv')], check=True)
        with open(alone, encoding='utf-8') as f:
            self.assertEqual(f.read().split(), listed)

    def test_a_row_added_to_one_sub_section_rewrites_only_its_header(self):
        listing = os.path.join(self.dir, 'files.txt')
        before, _ = self.generate({'big': split_table(), 'small': small_table()},
                                  os.path.join(self.dir, 'a'), listing)
        added = ('part3', 'big.part3\tsecond\tplain\t\tSecond\tDeuxième\tثاني\n')
        after, _ = self.generate({'big': split_table([added]), 'small': small_table()},
                                 os.path.join(self.dir, 'b'), listing)
        changed = sorted(n for n in before if n.endswith('.h') and before[n] != after[n])
        self.assertEqual(changed, ['strings_big_part3.h'])
        self.assertIn('second()', after['strings_big_part3.h'])


if __name__ == '__main__':
    unittest.main()
