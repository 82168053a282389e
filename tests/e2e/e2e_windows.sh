#!/usr/bin/env bash
# The launcher windows of the real program, each driven once: what the desktop is asked
# to open, and in which working folder.
source "$(dirname "$0")/e2e_lib.sh"
stage_disc "$1"
mkdir -p "$DISC/data/gis_projects/mapinfo" "$DISC/data/databases/ms_access/field_data/surficial_geol"
touch "$DISC/readme.txt"
start_app

# Publications: the third category by keyboard, then "Open". No folder change.
bar_button 148
pubs=$(wait_window "^Publications\$")
keys Down Down
click "$pubs" $((21 + 37)) $((237 + 11))
wait_gone "^Publications\$"
expect_opened 1
case "$(opened_line 1)" in
  "$E2E_DIR|$(url_of "$DISC")/publications/adobe_pdfs/wfa_surficial_maps/"*.pdf) ;;
  *) fail "Publications: $(opened_line 1)" ;;
esac

# Interactive Maps: "MapInfo" and "Till Geochemistry" by keyboard, then "Open".
bar_button 6
maps=$(wait_window "^Interactive Maps\$")
keys Down Down Down Tab Down Down Down Down
click "$maps" $((17 + 37)) $((187 + 11))
wait_gone "^Interactive Maps\$"
expect_opened 2
mapinfo="$DISC/data/gis_projects/mapinfo"
[ "$(opened_line 2)" = "$mapinfo|$(url_of "$mapinfo")/geochem.WOR" ] || fail "Maps: $(opened_line 2)"

# Databases: the surficial database, then "Open".
bar_button 77
dbs=$(wait_window "^Databases - Browse Field Data\$")
keys Down
click "$dbs" $((21 + 37)) $((145 + 11))
wait_gone "^Databases - Browse Field Data\$"
expect_opened 3
field="$DISC/data/databases/ms_access/field_data"
[ "$(opened_line 3)" = "$field|$(url_of "$field")/surficial_geol/surficial_geol.mdb" ] || fail "Databases: $(opened_line 3)"

# About: "ReadMe" keeps the window open; a mail label opens a mail link; "Ok" closes.
# The working folder is still the database folder: "Open" left it so.
bar_button 362
about=$(wait_window "^About QuorrinCD\$")
click "$about" $((645 + 37)) $((370 + 11))
expect_opened 4
[ "$(opened_line 4)" = "$field|$(url_of "$DISC")/readme.txt" ] || fail "ReadMe: $(opened_line 4)"
click "$about" $((600 + 16 + 20)) $((8 + 206 + 6))
expect_opened 5
case "$(opened_line 5)" in
  "$field|mailto:"*@*.example*) ;;
  *) fail "mail label: $(opened_line 5)" ;;
esac
click "$about" $((21 + 37)) $((442 + 11))
wait_gone "^About QuorrinCD\$"

bar_button 504
wait_exit
echo "launcher windows: all steps passed"
