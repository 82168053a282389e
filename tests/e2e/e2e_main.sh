#!/usr/bin/env bash
# The main window of the real program: Manual, Explore CD and a logo reach the desktop
# with the expected targets; Exit ends the program with status 0.
source "$(dirname "$0")/e2e_lib.sh"
stage_disc "$1"
touch "$DISC/cd_manual.pdf"
start_app

# Bar buttons sit at y 438 + 7 in the client area, 66 x 33 each.
click "$MAIN_WIN" $((291 + 33)) $((445 + 16))   # Manual
expect_opened 1
[ "$(opened_line 1)" = "$E2E_DIR|$(url_of "$DISC/cd_manual.pdf")" ] || fail "Manual: $(opened_line 1)"

click "$MAIN_WIN" $((433 + 33)) $((445 + 16))   # Explore CD
expect_opened 2
[ "$(opened_line 2)" = "$E2E_DIR|$(url_of "$DISC")/" ] || fail "Explore CD: $(opened_line 2)"

click "$MAIN_WIN" $((13 + 54)) $((370 + 32))    # the programme's logo
expect_opened 3
[ "$(opened_line 3)" = "$E2E_DIR|https://zrv.example.org/" ] || fail "logo: $(opened_line 3)"

click "$MAIN_WIN" $((504 + 33)) $((445 + 16))   # Exit
wait_exit
echo "main window: all steps passed"
