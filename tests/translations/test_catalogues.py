"""Every catalogue translates every text of the code, and keeps its placeholders."""
import os
import pathlib
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The same lupdate and options as the update_translations target (ctest sets them).
LUPDATE = os.environ["LEVORA_LUPDATE"]
OPTIONS = os.environ["LEVORA_LUPDATE_OPTIONS"].split()

# %1..%99 and %L1 (QString::arg), %n (plural forms), and printf's %s, %d, %ld, ...
PLACEHOLDER = re.compile(r"%(?:L?[1-9][0-9]?|n|l{0,2}[sdiuxf])")


def messages(catalogue):
    """{(context, source, disambiguation): [translations]} of the messages still in use."""
    found = {}
    for context in ET.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation.get("type") in ("vanished", "obsolete"):
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            found[key] = (translation.get("type"), forms)
    return found


def texts_in_code(sources):
    """The texts lupdate finds in `sources`, as a fresh catalogue of its own sees them."""
    with tempfile.TemporaryDirectory() as folder:
        scanned = pathlib.Path(folder) / "scan.ts"
        subprocess.run([LUPDATE, *OPTIONS, str(sources), "-ts", str(scanned)],
                       check=True, capture_output=True)
        return set(messages(scanned))


def problems(catalogue, texts):
    found = messages(catalogue)
    told = [f"missing: {key}" for key in sorted(texts - set(found))]
    for key, (kind, forms) in sorted(found.items()):
        if kind == "unfinished" or not all(forms):
            told.append(f"unfinished: {key}")
        wanted = set(PLACEHOLDER.findall(key[1]))
        for form in forms:
            if form and set(PLACEHOLDER.findall(form)) != wanted:
                told.append(f"placeholders {sorted(wanted)} become "
                            f"{sorted(set(PLACEHOLDER.findall(form)))}: {key}")
    return told


class Catalogues(unittest.TestCase):
    def test_every_catalogue_is_finished_for_the_texts_in_the_code(self):
        texts = texts_in_code(ROOT / "src")
        self.assertGreater(len(texts), 50, "lupdate found the marked texts")
        catalogues = sorted((ROOT / "translations").glob("levora_*.ts"))
        self.assertIn("levora_ja.ts", [c.name for c in catalogues])
        for catalogue in catalogues:
            with self.subTest(catalogue.name):
                self.assertEqual(problems(catalogue, texts), [])

    def test_missing_unfinished_and_lost_placeholders_are_found(self):
        with tempfile.TemporaryDirectory() as folder:
            code = pathlib.Path(folder) / "code"
            code.mkdir()
            (code / "Texts.cpp").write_text(
                'const UiText kTexts[] = {\n'
                '    {"A", LEVORA_TEXT("Ctx", "Saved %1 of %2")},\n'
                '    {"B", LEVORA_TEXT("Ctx", "Not translated yet")},\n'
                '    {"C", LEVORA_TEXT("Ctx", "Forgotten")},\n'
                '    {"D", LEVORA_TEXT("Ctx", "Kept %1")},\n'
                '};\n')
            catalogue = pathlib.Path(folder) / "levora_xx.ts"
            catalogue.write_text(
                '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
                '<TS version="2.1" language="ja">\n<context><name>Ctx</name>\n'
                '<message><source>Saved %1 of %2</source>'
                '<translation>%1 を保存しました</translation></message>\n'
                '<message><source>Not translated yet</source>'
                '<translation type="unfinished"></translation></message>\n'
                '<message><source>Kept %1</source><translation>%1 を残しました</translation>'
                '</message>\n</context>\n</TS>\n', encoding="utf-8")
            told = problems(catalogue, texts_in_code(code))
        self.assertEqual(told, [
            "missing: ('Ctx', 'Forgotten', '')",
            "unfinished: ('Ctx', 'Not translated yet', '')",
            "placeholders ['%1', '%2'] become ['%1']: ('Ctx', 'Saved %1 of %2', '')",
        ])


if __name__ == "__main__":
    unittest.main()
