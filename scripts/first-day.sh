#!/usr/bin/env bash
# A newcomer's first day at the counter, by keyboard alone, on a real X
# display (Xvfb, 1366x768) with a window manager (openbox): a new shop's
# file from the tool, suppliers, customers, a doctor, five items (one named
# in Devanagari, one a strip of 10), a purchase with batches, a 3-line retail
# bill, a return, vouchers, a wholesale TAX bill (the company made a
# wholesaler for it and back), the reports, a back-up and the rebuilds. After each step the file is read with sqlcipher and checked.
#
#   bash scripts/first-day.sh            uses the programs of build-release/,
#                                        the build the shop runs (built as
#                                        scripts/build.sh --release builds
#                                        it, if missing)
#   TESSELIN_BUILD=dir                   another build folder
#   TESSELIN_DISPLAY=:64                 the X display to start (default :64)
#   KEEP=1                               keeps the data folder and the
#                                        screenshots (shots/) afterwards
#
# Needs xvfb (with its xkbcomp), openbox, xdotool and sqlcipher
# (scripts/install-deps.sh installs them); with imagemagick's import a fault keeps a screenshot. Each step
# prints "ok" or "FAULT" with what differed; the script ends with the number
# of faults as its exit status (0: the day went through).
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSELIN_BUILD:-$here/build-release}"
display="${TESSELIN_DISPLAY:-:64}"
program="$build/src/shell/quorry-tesselin"
newdb="$build/tools/tesselin-newdb"
for tool in Xvfb openbox xdotool xkbcomp sqlcipher; do
  command -v "$tool" >/dev/null || { echo "first-day: $tool is missing" >&2; exit 2; }
done
# A fresh clone has no build folder yet: the default one is made as
# scripts/build.sh --release makes it (with its dependencies), another one
# configured where it is named.
if [ ! -x "$program" ] || [ ! -x "$newdb" ]; then
  if [ "$build" = "$here/build-release" ]; then
    bash "$here/scripts/build.sh" --release quorry-tesselin tesselin-newdb >/dev/null || exit 2
  else
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSELIN_BUILD_BENCH=OFF >/dev/null || exit 2
    fi
    cmake --build "$build" --target quorry-tesselin tesselin-newdb >/dev/null || exit 2
  fi
fi

work="$(mktemp -d /tmp/first-day.XXXXXX)"
shots="$work/shots"
mkdir -p "$shots"
key="$(sed -n 's/.*kDatabasePassword = QByteArrayLiteral("\(.*\)");/\1/p' "$here/src/core/Startup.h")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if [ "${KEEP:-0}" = 1 ]; then
    echo "first-day: the data folder and screenshots are in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

export DISPLAY="$display"
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# xdotool types a letter the keyboard map lacks (Devanagari) by binding it to
# a spare key for the moment and undoing that after, and the program, which
# reads each key under the map of the moment it reads it, then misses the
# letter or takes another. The letters of the script's texts outside ASCII
# are put in the display's keyboard map (xkbcomp, which Xvfb itself uses),
# each on a key of its own, once, before the program starts (and once openbox
# holds the display: the server puts its map back as its last client leaves):
# every text is then typed as plain keys, whatever the timing.
bindLetters() {
  xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null || return 1
  python3 - "$work/keymap.xkb" "$@" <<'PY' || return 1
import re, sys
path, texts = sys.argv[1], sys.argv[2:]
keymap = open(path, encoding="utf-8").read()
codes = re.search(r"xkb_keycodes[^{]*\{(.*?)\n\};", keymap, re.S).group(1)
symbols = re.search(r"xkb_symbols[^{]*\{(.*?)\n\};", keymap, re.S)
# A key the keycodes name that no symbol is on.
held = set(re.findall(r"key\s+(<\w+>)", symbols.group(1)))
spare = [name for name, code in re.findall(r"^\s*(<\w+>)\s*=\s*(\d+)\s*;", codes, re.M)
         if name not in held and int(code) <= 255]
letters = sorted({c for text in texts for c in text if ord(c) > 0x7e})
if len(spare) < len(letters):
    sys.exit("first-day: too few spare keys for the letters")
keys = "".join("    key %s { [ U%04X ] };\n" % (name, ord(c)) for name, c in zip(spare, letters))
keymap = keymap[:symbols.end(1)] + "\n" + keys + keymap[symbols.end(1):]
open(path, "w", encoding="utf-8").write(keymap)
PY
  xkbcomp -w 0 "$work/keymap.xkb" "$DISPLAY" 2>/dev/null
}
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
bindLetters "सिरप 100" || { echo "first-day: the letters could not be bound" >&2; exit 2; }

faults=0
stepno=0
current=""

# --- what the script does with the keyboard -------------------------------
keys() { xdotool key --delay 120 "$@"; sleep 0.4; }
# A text outside ASCII is typed only with letters bound above (bindLetters).
typed() { xdotool type --delay 60 -- "$1"; sleep 0.3; }
# Typing then Enter, the way a field is left.
enter() { typed "$1"; keys Return; }
pause() { sleep "${1:-1}"; }
shot() {
  command -v import >/dev/null || return 0
  import -window root "$shots/$(printf '%02d' "$stepno")-$1.png" 2>/dev/null
}
# The title of the window that has the keyboard.
active() { xdotool getactivewindow getwindowname 2>/dev/null; }

# --- what the script reads from the file -----------------------------------
sql() {
  printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n.headers off\n.mode list\n%s\n" "$key" "$1" |
    sqlcipher "$work/Database.mdb" 2>&1 | sed '/^ok$/d'
}

step() {
  stepno=$((stepno + 1))
  current="$1"
  echo "== $stepno. $1"
}
# expect "what" "query" "expected text"
expect() {
  local got
  got="$(sql "$2")"
  if [ "$got" = "$3" ]; then
    echo "   ok    $1"
  else
    faults=$((faults + 1))
    echo "   FAULT $1"
    echo "         expected: $(printf '%s' "$3" | tr '\n' '/')"
    echo "         found:    $(printf '%s' "$got" | tr '\n' '/')"
    shot "fault-$faults"
  fi
}
# note "what" "condition text"  (a check of the screen rather than the file)
check() {
  if [ "$2" = "$3" ]; then
    echo "   ok    $1"
  else
    faults=$((faults + 1))
    echo "   FAULT $1: expected \"$3\", found \"$2\""
    shot "fault-$faults"
  fi
}

# The screen's state where a check needs it: whether a message box is up
# (a small window has the keyboard), and which window is in front.
boxShown() {
  local width
  width="$(xdotool getactivewindow getwindowgeometry 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
  [ -n "$width" ] && [ "$width" -lt 700 ] && echo yes || echo no
}

# --- the day ----------------------------------------------------------------
step "A new shop's file from the tool"
"$newdb" "$work/Database.mdb" || { echo "first-day: the tool wrote no file" >&2; exit 2; }
expect "a Cash account to pay from" \
  "SELECT Name || '|' || GroupName FROM LedgerGroup WHERE GroupName = 'Cash-in-hand';" "Cash|Cash-in-hand"
expect "the GST rates of India" "SELECT group_concat(description, ',') FROM (SELECT description FROM Tax ORDER BY tax);" \
  "GST 0,GST 5,GST 12,GST 18,GST 28"

step "Start and log in"
( cd "$work" && exec "$program" >"$work/program.log" 2>&1 ) &
programpid=$!
pids+=($programpid)
for _ in $(seq 100); do [ "$(active)" = "Login" ] && break; sleep 0.2; done
check "the login window has the keyboard" "$(active)" "Login"
# The box shows the user who logged in last, and nobody on a machine where
# nobody has: the name is typed over what it shows, then the password.
keys ctrl+a
enter admin
enter admin
pause 2
keys Escape # the expiry list every login ends with
pause 1

step "Suppliers, a customer and a doctor (F3)"
keys F3
pause 1.5
# group, name, contact person, opening balance, address (Tab leaves it),
# city, contact number; Alt+S saves, Enter takes the "Saved!" box away.
ledger() {
  keys alt+a; pause 0.5
  enter "$1"; enter "$2"; keys Return; enter "$3"; typed "MG Road"; keys Tab
  enter Nashik; enter 0253111; keys alt+s; pause 1; keys Return; pause 0.5
}
ledger "Sundry Creditors" "Medi Distributors" "-5"
ledger "Sundry Creditors" "Zenith Pharma" "0"
ledger "Sundry Debtors" "Bharat Traders" "0"
ledger "Doctor" "DR SHARMA" ""
expect "four accounts beside Cash" \
  "SELECT group_concat(Name || ':' || GroupName || ':' || OpeningBal, ',') FROM (SELECT * FROM LedgerGroup WHERE Name <> 'Cash' ORDER BY Name);" \
  "Bharat Traders:Sundry Debtors:0.0,DR SHARMA:Doctor:0.0,Medi Distributors:Sundry Creditors:-5.0,Zenith Pharma:Sundry Creditors:0.0"
keys Escape
pause 1

step "An Alt key whose button is off types nothing (F3)"
keys F3
pause 1.5
# While a new account is typed "&Add" and "&Edit" are off: Alt+A and Alt+E
# in its name and in its contact person reach nothing and type no letter.
keys alt+a; pause 0.5
enter "Sundry Debtors"; typed "Test Traders"; keys alt+a alt+e; keys Return
typed "Doctor"; keys alt+a; keys Return
enter 0; typed "MG Road"; keys Tab
enter Nashik; enter 0253111; keys alt+s; pause 1; keys Return; pause 0.5
expect "the name and the contact person stored as typed" \
  "SELECT Name || '|' || ContactPerson FROM LedgerGroup WHERE Name LIKE 'Test%';" "Test Traders|Doctor"
keys Escape
pause 1

step "Five items (F2): a strip of 10, one named in Devanagari, two refused first"
keys F2
pause 1.5
# category, pack, name, tax, sale price; Alt+S saves.
item() {
  keys alt+a; pause 0.7
  enter "$1"; pause 0.3; enter "$2"; enter "$3"; enter "$4"; enter "$5"; keys alt+s; pause 1
}
item TAB 10 "PARACETAMOL 500" "GST 12" 35
item SYR BOTTLE "सिरप 100" "GST 5" 60
item CAP STRIP "AMOXY 250" "GST 12" 99999999999
check "eleven digits of sale price are refused with a message" "$(boxShown)" yes
expect "and nothing is stored" "SELECT count(*) FROM ItemInfo;" "2"
keys Return; enter 45; keys alt+s; pause 1
item GEN 1 "ORS SACHET" "GST 13" 20
check "a tax the master does not hold is refused with a message" "$(boxShown)" yes
expect "and nothing is stored" "SELECT count(*) FROM ItemInfo;" "3"
keys Return; typed "GST 0"; keys alt+s; pause 1
expect "four items, each price and tax as typed" \
  "SELECT group_concat(ItemCode || ':' || Description || ':' || ItemUnit || ':' || Tax || ':' || Rate, ',') FROM (SELECT * FROM ItemInfo ORDER BY ItemCode);" \
  "1:PARACETAMOL 500:10:GST 12:35.0,2:सिरप 100:BOTTLE:GST 5:60.0,3:AMOXY 250:STRIP:GST 12:45.0,4:ORS SACHET:1:GST 0:20.0"

step "An item with opening stock in a batch"
keys alt+a; pause 0.7
enter TAB; pause 0.3; enter STRIP; enter "VITAMIN C"; enter "GST 18"; enter 50
keys Return; keys Return; keys Return; enter 20; keys alt+s; pause 1
# Enter in the batch's quantity adds the batch.
enter V1; enter 062027; enter 1e20; pause 0.5
check "a batch of 1e20 is refused with a message" "$(boxShown)" yes
keys Return; pause 0.3
# The focus is back on the quantity with its text selected: the correction
# replaces it and the batch number stays.
enter 20; pause 0.5; keys alt+o; pause 0.5
expect "the batch and the opening stock" \
  "SELECT (SELECT group_concat(substr(Location, 1, 7) || ':' || BatchNo || ':' || Quantity) FROM LocationItem WHERE ItemCode = '5') || '|' || (SELECT group_concat(BatchNo || ':' || Quantity || ':' || Rate) FROM OpeningStock);" \
  "2027-06:V1:20.0|V1:20.0:40.0"
keys Escape
pause 1

today="$(date +%d%m%Y)"
stored_today="$(date +%Y-%m-%d)"

step "A purchase with four batches (F6), an impossible date refused first"
keys F6
pause 1.5
keys Return; pause 0.7          # New Purchase
typed Medi; pause 0.5; keys Return
enter INV-1
enter 31022026
pause 0.5
check "31-02-2026 is refused with a message" "$(boxShown)" yes
keys Return; pause 0.3
enter "$today"
# name, batch, expiry (month and year), quantity, rate: the pick, then the
# pack, batch, expiry, quantity, free quantity, MRP and rate boxes.
pline() {
  typed "$1"; pause 1.2; keys Down Return; pause 0.7
  keys Return; enter "$2"; enter "$3"; enter "$4"; keys Return Return; enter "$5"
  keys alt+a; pause 1
}
# A new shop's items, never bought, are listed without "Show All".
pline PARA B1 062028 100 25
pline AMOXY A1 062028 50 30
pline ORS O1 012028 40 12
pline "सिरप" S1 092027 20 40
keys alt+s; pause 1; keys Return; pause 0.5
expect "the purchase, dated as typed again, with its total" \
  "SELECT PID || '|' || PDate || '|' || SName || '|' || InvNo || '|' || NetAmount FROM Purchase;" \
  "1|$stored_today|Medi Distributors|INV-1|5800.0"
expect "its four batches in stock" \
  "SELECT group_concat(ItemCode || ':' || BatchNo || ':' || Quantity, ',') FROM (SELECT * FROM LocationItem WHERE BatchNo <> '' ORDER BY ItemCode);" \
  "1:B1:100.0,2:S1:20.0,3:A1:50.0,4:O1:40.0,5:V1:20.0"
expect "the supplier credited, purchases debited" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE Type = 'Purchase' ORDER BY AccName);" \
  "Medi Distributors:0.0:5800.0,Purchase Accounts:5800.0:0.0"
keys Escape; pause 0.7; keys Return; pause 1   # "Want to Exit from Purchase?" Yes

step "A 3-line retail bill (F7), then New Invoice for the next customer"
keys F7
pause 1.5
keys Return; pause 1        # New Invoice
keys Return                 # the bill's date
enter "DR SHARMA"
# A new patient: Enter goes on to his age, then the address and the mobile.
enter RAM; enter 34; keys Return; enter 9822012345
# name, quantity and, where given, the line's discount per cent.
sline() {
  keys alt+i; keys ctrl+a; typed "$1"; pause 1.3; keys Down Return; pause 0.8
  keys ctrl+a; typed "$2"
  if [ -n "${3:-}" ]; then keys alt+d; typed "$3"; fi   # Alt+D: the line's discount
  keys alt+a; pause 1
}
sline PARA 20
sline AMOXY 2
sline ORS 3 10
keys alt+s; pause 1; keys n; pause 0.5   # "Want to Print?" No
expect "bill 1 of a new shop is numbered 1, for the doctor, with the patient's age and mobile" \
  "SELECT IssueSlipNo || '|' || BillType || '|' || BillNo || '|' || Party || '|' || NetAmount || '|' || Patient || '|' || CForm || '|' || MobileNo FROM Sales;" \
  "1|RETAIL|1|DR SHARMA|214.0|RAM|34|9822012345"
expect "its three lines" \
  "SELECT group_concat(ItemCode || ':' || Quantity || ':' || Discount, ',') FROM (SELECT * FROM SaleItems ORDER BY ItemCode);" \
  "1:20.0:0.0,3:2.0:0.0,4:3.0:10.0"
expect "twenty tablets take two strips of 10" "SELECT Quantity FROM LocationItem WHERE BatchNo = 'B1';" "98.0"
keys alt+n; pause 1
keys Return
enter "DR SHARMA"
enter SITA; enter 61; keys Return; enter 9822054321
sline AMOXY 1
keys alt+s; pause 1; keys n; pause 0.5
expect "the next bill is 2" "SELECT group_concat(BillNo, ',') FROM (SELECT BillNo FROM Sales ORDER BY IssueSlipNo);" "1,2"
expect "its first line keeps no discount of the last bill" \
  "SELECT Discount FROM SaleItems WHERE IssueSlipNo = 2;" "0.0"
keys Escape; pause 0.7; keys Return; pause 1   # "Want to Exit from Sale?" Yes

step "A payment from Cash (Shift+F6), an amount of 1e20 refused first"
keys shift+F6
pause 1.5
keys Return                       # the date
enter "Medi Distributors"
enter 1e20
enter Cash
enter "part payment"
keys alt+s; pause 1
check "1e20 is refused with a message" "$(boxShown)" yes
expect "and nothing is stored" "SELECT count(*) FROM Payment;" "0"
keys Return; pause 0.3
typed 1000                        # the refused amount is selected: this replaces it
keys alt+s; pause 1
keys y; pause 1                   # Cash goes below nothing: continue
expect "the payment with the corrected amount on both sides" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE Type = 'Payment' ORDER BY AccName);" \
  "Cash:0.0:1000.0,Medi Distributors:1000.0:0.0"
keys Escape; pause 1

step "The supplier balance sheet (F11) agrees with the statement"
keys F11
pause 1.5
shot balance-sheet
expect "Medi Distributors owes -5 + 5800 - 1000" \
  "SELECT -5 + (SELECT sum(NetAmount) FROM Purchase WHERE SName = 'Medi Distributors') - (SELECT sum(PayAmt) FROM Payment WHERE Supplier = 'Medi Distributors');" "4795.0"
keys Escape; pause 1

step "A return of one strip of the first bill (Transaction > Sale Return)"
keys alt+t; pause 0.5; keys Down Down Down Return; pause 1.5
typed RAM; pause 1.3; keys Down Return; pause 1   # the patient's bill
keys Down Return; pause 0.8                        # its second line, AMOXY 250
typed 1
keys alt+r; pause 1; keys y; pause 1               # "Want to Replace AMOXY 250 ??"
expect "the return with its amount" \
  "SELECT IssueSlipNo || '|' || BatchNo || '|' || Quantity || '|' || Total FROM Cust_Replacement;" "1|A1|1.0|45.0"
expect "the doctor credited by the bill's return" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE BillType = 'Sale Return' ORDER BY AccName);" \
  "DR SHARMA:0.0:45.0,Sale Accounts:45.0:0.0"
expect "the strip back in its batch (50 bought, 3 sold)" "SELECT Quantity FROM LocationItem WHERE BatchNo = 'A1';" "48.0"
keys Escape; pause 1

step "A receipt from the doctor into Cash (Shift+F7)"
keys shift+F7
pause 1.5
keys Return
enter "DR SHARMA"
enter 100
enter Cash
enter "on account"          # Enter in the note saves
pause 1
expect "the receipt and its pair" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE Type = 'Receipt' ORDER BY AccName);" \
  "Cash:100.0:0.0,DR SHARMA:0.0:100.0"
keys Escape; pause 1

step "A wholesale TAX bill (F8), the company made a wholesaler for it"
keys alt+d; pause 0.4; keys Up Return; pause 1.5     # Company Information
keys alt+w; keys alt+u; pause 1; keys Return; pause 0.5; keys Return; pause 0.5
expect "the company is a wholesaler" "SELECT CompanyType FROM companyinfo;" "WHOLESALE"
keys Escape; pause 1
keys F8; pause 1.5
keys Return; pause 1          # New Invoice
keys Return                   # the bill's date
typed Bharat; pause 0.6; keys Return
typed PARA; pause 1.3; keys Down Return; pause 1.5
keys ctrl+a; typed 30; keys alt+a; pause 1
keys alt+s; pause 1; keys n; pause 0.5   # "Want to Print?" No
expect "TAX bill 1 for the customer" \
  "SELECT IssueSlipNo || '|' || BillType || '|' || BillNo || '|' || Party || '|' || NetAmount FROM Sales WHERE BillType = 'TAX';" \
  "3|TAX|1|Bharat Traders|800.0"
expect "the customer debited, sales credited" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE Type = 'Sale' AND BillType = 'TAX' ORDER BY AccName);" \
  "Bharat Traders:800.0:0.0,Sale Accounts:0.0:800.0"
expect "thirty strips out of the batch" "SELECT Quantity FROM LocationItem WHERE BatchNo = 'B1';" "68.0"
keys Escape; pause 0.7; keys Return; pause 1   # "Want to Exit from Sale?" Yes
keys alt+d; pause 0.4; keys Up Return; pause 1.5
keys alt+r; keys alt+u; pause 1; keys Return; pause 0.5; keys Return; pause 0.5
expect "and a retailer again" "SELECT CompanyType FROM companyinfo;" "RETAIL"
keys Escape; pause 1

step "A back-up and the rebuilds (Administration > Back-Up)"
keys alt+d; pause 0.4; keys Down Down Return; pause 1.5
keys alt+b; pause 2
check "the back-up says it is taken" "$(boxShown)" yes
keys Return; pause 0.5
copies="$(find "$work" -maxdepth 2 -name '*.mdb' ! -name Database.mdb | head -1)"
if [ -n "$copies" ]; then
  backup_rows="$(printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\nSELECT count(*) FROM Sales;\n" "$key" | sqlcipher "$copies" 2>&1 | sed '/^ok$/d')"
  check "the copy opens with the shop's key and holds its bills" "$backup_rows" "3"
else
  check "a copy of the file is written" "none" "one"
fi
keys alt+c; pause 0.7                # the reset offer: Cancel
keys alt+d; pause 0.4; keys Down Down Return; pause 1.5
sql "UPDATE ItemInfo SET Quantity = 0 WHERE ItemCode = '1';" >/dev/null
keys alt+s; pause 1.5; keys Return; pause 0.5   # Stock Refresh
expect "the stock rebuilt from the batches" "SELECT Quantity FROM ItemInfo WHERE ItemCode = '1';" "68.0"
keys alt+m; pause 1; keys Return; pause 2; keys Return; pause 0.5   # MRP Reset, Yes
expect "each MRP from its purchases" \
  "SELECT group_concat(ItemCode || ':' || Rate, ',') FROM (SELECT * FROM ItemInfo ORDER BY ItemCode);" \
  "1:35.0,2:60.0,3:45.0,4:20.0,5:50.0"
sql "DELETE FROM PurPriceHistory;" >/dev/null
keys alt+p; pause 1; keys Return; pause 2; keys Return; pause 0.5   # Reset Price History, Yes
expect "the price history from the purchases" \
  "SELECT group_concat(ItemCode || ':' || Rate, ',') FROM (SELECT * FROM PurPriceHistory ORDER BY ItemCode);" \
  "1:35.0,2:60.0,3:45.0,4:20.0"
sql "UPDATE PurchaseItems SET ExpDate = '2028-06-17' WHERE BatchNo = 'B1';" >/dev/null
keys alt+e; pause 1; keys Return; pause 2; keys Return; pause 0.5   # Reset Exp Date, Yes
expect "each expiry on the first of its month" \
  "SELECT group_concat(BatchNo || ':' || ExpDate, ',') FROM (SELECT * FROM PurchaseItems ORDER BY BatchNo);" \
  "A1:2028-06-01,B1:2028-06-01,O1:2028-01-01,S1:2027-09-01"
check "the program is still running" "$(kill -0 "$programpid" 2>/dev/null && echo yes || echo no)" yes
keys Escape; pause 1

# --- at the counter: an expired batch and a bill left by Esc ----------------
step "A batch bought already expired asks first (F6); the counter refuses it (F7)"
lapsed="$(date -d "$(date +%Y-%m-15) -1 month" +%m%Y)"
keys F6
pause 1.5
keys Return; pause 0.7          # New Purchase
typed Medi; pause 0.5; keys Return
enter INV-2
enter "$today"
pline PARA C2511 "$lapsed" 6 25
check "a line already expired is asked about" "$(boxShown)" yes
keys y; pause 1
keys alt+s; pause 1; keys Return; pause 0.5
expect "the expired batch taken on Yes" "SELECT Quantity FROM LocationItem WHERE BatchNo = 'C2511';" "6.0"
keys Escape; pause 0.7; keys Return; pause 1   # "Want to Exit from Purchase?" Yes
keys F7
pause 1.5
keys Return; pause 1        # New Invoice
keys Return                 # the bill's date
enter "DR SHARMA"
keys alt+i; typed PARA; pause 1.3; keys Down Return; pause 0.8   # C2511 expires first
keys ctrl+a; typed 10
keys alt+a; pause 1
check "the expired batch is refused" "$(boxShown)" yes
keys Return; pause 0.5
typed 122027                # a later date typed into the expiry box
keys alt+a; pause 1
check "and refused again under a typed date" "$(boxShown)" yes
keys Return; pause 0.5
expect "nothing sold of it" "SELECT count(*) || '|' || (SELECT Quantity FROM LocationItem WHERE BatchNo = 'C2511') FROM SaleItems WHERE BatchNo = 'C2511';" "0|6.0"

step "A bill left by Esc after Add stays, counted with its pair"
keys alt+i; keys ctrl+a; typed PARA; pause 1.3; keys Down Down Return; pause 0.8
keys ctrl+a; typed 10
keys alt+a; pause 1
keys Escape; pause 0.7
check "the question names the bill left unsaved" "$(boxShown)" yes
shot esc-question
keys Return; pause 1        # Yes, the default
expect "bill 4 stays as its line left it" \
  "SELECT IssueSlipNo || '|' || BillType || '|' || BillNo || '|' || Party || '|' || NetAmount FROM Sales WHERE IssueSlipNo = 4;" \
  "4|RETAIL|4|DR SHARMA|35.0"
expect "and the ledgers count it as the sale report does" \
  "SELECT group_concat(AccName || ':' || Debit || ':' || Credit, ',') FROM (SELECT * FROM AccountLedger WHERE Type = 'Sale' AND BillType = 'RETAIL' AND BillNo = '4' ORDER BY AccName);" \
  "DR SHARMA:35.0:0.0,Sale Accounts:0.0:35.0"
# --- end of the counter's steps -----------------------------------------------

step "Every report opens, runs and closes, and the next key still works"
# shortcut, a word of the window's title
for report in "ctrl+F2 Item" "ctrl+F6 Purchase" "ctrl+F7 Sale" "ctrl+d Day" "F11 Balance"; do
  set -- $report
  keys "$1"; pause 1.5
  keys alt+s; pause 1.5   # Show, where the window has it
  shot "report-$2"
  keys Escape; pause 0.5; keys Escape; pause 0.7
  keys F3; pause 1.2
  case "$(active)" in
    *"Ledger Entry"*) echo "   ok    after $2 the keyboard opens the next window" ;;
    *) faults=$((faults + 1)); echo "   FAULT after $2 the keyboard was dead (in front: $(active))"; shot "dead-after-$2" ;;
  esac
  keys Escape; pause 0.7
done

step "The program's own report of the day"
# A sanitized build names every memory fault it met in the program's log.
check "no memory fault in the program's log" \
  "$(grep -c -E 'ERROR: AddressSanitizer|runtime error:' "$work/program.log")" 0

echo
if [ "$faults" -eq 0 ]; then
  echo "first-day: the day went through ($stepno steps)"
else
  echo "first-day: $faults fault(s) in $stepno steps"
fi
exit "$faults"
