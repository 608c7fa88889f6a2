#!/usr/bin/env bash
# Extracts every string the player sees into po/quibzy.pot (the template translators start
# from), then merges it into each language's catalogue so new strings appear there untranslated.
# Strings are marked in the sources by Translate("...") where shown and N_("...") where only
# named; the desktop entry's Name and Comment come in too.
set -euo pipefail
cd "$(dirname "$0")/.."

desktop=${QUIBZY_DESKTOP_FILE:-packaging/quibzy.desktop}
mapfile -t sources < <(find app game platform -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)

common=(--from-code=UTF-8 --package-name=Quibzy --msgid-bugs-address=maintainers@quibzy.example
        --copyright-holder="the Quibzy team" --add-comments=TRANSLATORS: --sort-by-file)
xgettext "${common[@]}" --language=C++ --keyword=Translate --keyword=N_ \
  -o po/quibzy.pot "${sources[@]}"
xgettext "${common[@]}" --language=Desktop --join-existing -o po/quibzy.pot "$desktop"
# The template's date changes on every run; the catalogues say when they were last translated.
sed -i -e "/^\"POT-Creation-Date:/d" -e "s/charset=CHARSET/charset=UTF-8/" po/quibzy.pot

while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$lang.po" po/quibzy.pot
done < po/LINGUAS
