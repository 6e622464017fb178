#!/bin/sh
# Checks that a program of the model and shapes libraries alone (ModelLinkProbe) needs no Qt Widgets or Qt
# PrintSupport library (ldd) and holds none of the menu and dialog localisation (nm), while it does hold the string
# table the libraries use. Usage: check-model-links.sh PROGRAM
set -u
program=$1
fail=0
if ldd "$program" | grep -E 'libQt6(Widgets|PrintSupport)'; then
    echo "FAIL: $program needs Qt Widgets or Qt PrintSupport" >&2
    fail=1
fi
if nm -C "$program" | grep -E ' (LocalizeDialog|LocalizeMenu|BuildLanguageMenu|SelectLanguage|InitLanguage)\('; then
    echo "FAIL: $program holds the menu and dialog localisation" >&2
    fail=1
fi
if ! nm -C "$program" | grep -q ' GetString(unsigned int)'; then
    echo "FAIL: $program does not hold the string table: the probe proves nothing" >&2
    fail=1
fi
ldd "$program" | grep -o 'libQt6[A-Za-z]*' | sort -u | tr '\n' ' '
echo
exit $fail
