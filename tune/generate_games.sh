#!/bin/bash
# Plays fast games for the evaluation tuner: the engine against itself and
# against Debian's UCI engines, from the book openings with both colours.
# The PGN grows as games finish; run it again to add more games (each run
# appends to the same file).
#
#   tune/generate_games.sh ENGINE ROUNDS [CONCURRENCY] [OUT.pgn] [TC]
#
# ENGINE: the engine binary that plays (kept fixed while the data is made).
# ROUNDS: rounds of the gauntlet; every round is two games (colours swapped)
# against each of the four opponents. OUT.pgn defaults to games.pgn here;
# FASTCHESS and BOOK, when set, name fastchess and the openings.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=$(realpath "$1")
rounds=$2
concurrency=${3:-3}
out=${4:-games.pgn}
tc=${5:-1+0.02}
# fastchess is found (or built once) as the match scripts of bench/ find it.
fastchess=${FASTCHESS:-$(python3 -c "import sys; sys.path.insert(0, '$here/../bench'); import fastchess_setup; print(fastchess_setup.find_fastchess())")}
book=${BOOK:-$here/../../shared/openings/book8.epd}
mkdir -p "$(dirname "$out")"

exec "$fastchess" \
  -tournament gauntlet -seeds 1 \
  -engine cmd="$engine" name=vesk \
  -engine cmd="$engine" name=vesk-copy \
  -engine cmd=/usr/games/stockfish name=stockfish-2000 option.UCI_LimitStrength=true option.UCI_Elo=2000 \
  -engine cmd=/usr/games/toga2 name=toga2 \
  -engine cmd=/usr/games/gnuchess args="-u" name=gnuchess \
  -each tc="$tc" option.Hash=16 \
  -rounds "$rounds" -games 2 -repeat -concurrency "$concurrency" \
  -openings file="$book" format=epd order=random \
  -resign movecount=4 score=1200 twosided=true \
  -draw movenumber=60 movecount=10 score=5 \
  -pgnout file="$out" append=true \
  -recover
