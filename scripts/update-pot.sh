#!/usr/bin/env bash
# Extracts every string the player sees into po/quibzy.pot (the template translators start
# from), then merges it into each language's catalogue so new strings appear there untranslated.
# Strings are marked in the sources by Translate("...") where shown and N_("...") where only
# named; the translatable words of every desktop entry and AppStream metainfo file in
# packaging/ come in too.
#   scripts/update-pot.sh          writes po/quibzy.pot and updates po/*.po
#   scripts/update-pot.sh --check  fails when po/quibzy.pot lacks a marked string or keeps one
#                                  the sources no longer have
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packaging < <(find packaging -name '*.desktop' -o -name '*.metainfo.xml' | LC_ALL=C sort)
mapfile -t sources < <(find app game platform -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)

extract() {
  local out=$1
  local common=(--from-code=UTF-8 --package-name=Quibzy --msgid-bugs-address=maintainers@quibzy.example
                --copyright-holder="the Quibzy team" --add-comments=TRANSLATORS: --sort-by-file)
  xgettext "${common[@]}" --language=C++ --keyword=Translate --keyword=N_ --keyword=NC_:1c,2 -o "$out" "${sources[@]}"
  # xgettext knows each of these by its name's ending.
  xgettext "${common[@]}" --join-existing -o "$out" "${packaging[@]}"
  # The template's date changes on every run; the catalogues say when they were last translated.
  sed -i -e "/^\"POT-Creation-Date:/d" -e "s/charset=CHARSET/charset=UTF-8/" "$out"
}

if [[ "${1:-}" == "--check" ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  extract "$scratch/quibzy.pot"
  # msgcmp DEF REF: every string of REF must be in DEF.
  msgcmp --use-untranslated po/quibzy.pot "$scratch/quibzy.pot" ||
    { echo "po/quibzy.pot lacks strings the sources mark: run scripts/update-pot.sh" >&2; exit 1; }
  msgcmp --use-untranslated "$scratch/quibzy.pot" po/quibzy.pot ||
    { echo "po/quibzy.pot keeps strings the sources dropped: run scripts/update-pot.sh" >&2; exit 1; }
  exit 0
fi

extract po/quibzy.pot
while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$lang.po" po/quibzy.pot
done < po/LINGUAS
