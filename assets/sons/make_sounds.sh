#!/bin/sh
# Builds ZeL's sound cues: a short chime followed by a French phrase.
#
# Needs espeak-ng (with its French voice) and sox. Run it from any folder:
# the WAV files are written next to this script. Every file is plain PCM
# WAV (format tag 1), 16-bit signed, mono, 22050 Hz, which is what
# QSoundEffect can play.
#
# Each kind of event has its own chime, so it can be told apart before the
# words are heard:
#   construction finished  rising bell, two notes
#   training finished      rising pluck, two notes
#   gold harvest           three quick high sparkles
#   15 s left (countdown)  one soft bell
#   countdown ended        falling bell, three notes
#   wave in 15 s           two low horn calls
#   launch the wave        rising horn fanfare

# $fmt below holds several sox options and is split into words on purpose.
# shellcheck disable=SC2086

set -eu

here=$(cd "$(dirname "$0")" && pwd)

for tool in espeak-ng sox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make_sounds.sh: $tool is missing" >&2
        exit 1
    fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zel-sons.XXXXXX")
trap 'rm -rf "$tmp"' EXIT HUP INT TERM

# Repeatable mode: sox seeds its dither and noise generators the same way
# on every run, so rebuilding the cues gives identical files.
sox() {
    command sox -R "$@"
}

rate=22050
# Output format shared by every sox call.
fmt="-r $rate -c 1 -b 16 -e signed-integer"

# Voice settings: French, a little slower than espeak's default.
voice=fr
speed=150
pitch=45

# note OUT KIND FREQ LENGTH
#   KIND is bell (sine with a soft harmonic, decaying), pluck or horn.
note() {
    note_out=$1 note_kind=$2 freq=$3 len=$4
    case $note_kind in
        bell)
            # Fundamental plus a quieter octave, fading out over the note.
            sox -n $fmt "$tmp/n1.wav" synth "$len" sine "$freq"
            sox -n $fmt "$tmp/n2.wav" synth "$len" sine "$(awk "BEGIN{print $freq*2}")" vol 0.3
            sox -m "$tmp/n1.wav" "$tmp/n2.wav" $fmt "$note_out" \
                fade l 0.005 -0 "$(awk "BEGIN{print $len*0.9}")"
            ;;
        pluck)
            sox -n $fmt "$note_out" synth "$len" pluck "$freq" \
                fade l 0.003 -0 "$(awk "BEGIN{print $len*0.6}")"
            ;;
        horn)
            # Sawtooth rounded by a low-pass filter, with a gentle attack.
            sox -n $fmt "$note_out" synth "$len" sawtooth "$freq" \
                lowpass 1400 lowpass 1400 \
                fade q 0.03 -0 0.06
            ;;
        *)
            echo "make_sounds.sh: unknown note kind $note_kind" >&2
            exit 1
            ;;
    esac
}

# silence OUT LENGTH
silence() {
    sox -n $fmt "$1" trim 0 "$2"
}

# chime OUT NAME: builds the chime for one kind of event, well below the
# voice (bells peak at -9 dB, the brighter horn at -13 dB).
chime() {
    chime_out=$1 chime_kind=$2 level=-9
    set --
    case $chime_kind in
        construction)
            note "$tmp/c1.wav" bell 784 0.22
            note "$tmp/c2.wav" bell 1047 0.40
            set -- "$tmp/c1.wav" "$tmp/c2.wav"
            ;;
        formation)
            note "$tmp/c1.wav" pluck 523 0.20
            note "$tmp/c2.wav" pluck 784 0.40
            set -- "$tmp/c1.wav" "$tmp/c2.wav"
            ;;
        or)
            note "$tmp/c1.wav" bell 1319 0.09
            note "$tmp/c2.wav" bell 1568 0.09
            note "$tmp/c3.wav" bell 2093 0.35
            set -- "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
            ;;
        rappel)
            note "$tmp/c1.wav" bell 880 0.45
            set -- "$tmp/c1.wav"
            ;;
        fin)
            note "$tmp/c1.wav" bell 1047 0.18
            note "$tmp/c2.wav" bell 784 0.18
            note "$tmp/c3.wav" bell 523 0.45
            set -- "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
            ;;
        vague)
            level=-13
            note "$tmp/c1.wav" horn 294 0.22
            silence "$tmp/c2.wav" 0.06
            note "$tmp/c3.wav" horn 294 0.30
            set -- "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
            ;;
        assaut)
            level=-13
            note "$tmp/c1.wav" horn 294 0.14
            note "$tmp/c2.wav" horn 440 0.14
            note "$tmp/c3.wav" horn 587 0.36
            set -- "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
            ;;
        *)
            echo "make_sounds.sh: unknown chime $chime_kind" >&2
            exit 1
            ;;
    esac
    sox "$@" $fmt "$chime_out" gain -n "$level"
}

# cue NAME CHIME TEXT: writes NAME.wav next to this script.
cue() {
    name=$1 cue_chime=$2 text=$3
    chime "$tmp/chime.wav" "$cue_chime"
    silence "$tmp/gap.wav" 0.10
    espeak-ng -v "$voice" -s "$speed" -p "$pitch" -b 1 -w "$tmp/raw.wav" "$text"
    # Drop espeak's leading and trailing silence, bring the voice to -1 dB
    # and let it end with a short fade so nothing clicks.
    sox "$tmp/raw.wav" $fmt "$tmp/trim.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse
    sox "$tmp/trim.wav" $fmt "$tmp/voice.wav" \
        gain -n -1 fade t 0.01 -0 0.04 pad 0 0.08
    sox "$tmp/chime.wav" "$tmp/gap.wav" "$tmp/voice.wav" -t wav $fmt "$here/$name.wav"
    echo "$name.wav  $(soxi -D "$here/$name.wav") s"
}

cue fc1 construction "Construction terminée, ville un"
cue fc2 construction "Construction terminée, ville deux"
cue fc3 construction "Construction terminée, ville trois"
cue fc4 construction "Construction terminée, ville quatre"

cue ff1 formation "Formation terminée, ville un"
cue ff2 formation "Formation terminée, ville deux"
cue ff3 formation "Formation terminée, ville trois"
cue ff4 formation "Formation terminée, ville quatre"

cue FinOr or "Récolte d'or"
cue FinLibre15 rappel "Plus que quinze secondes"
cue FinLibre fin "Décompte terminé"
cue 2emeVague15 vague "Deuxième vague dans quinze secondes"
cue 2emeVague assaut "Lancez la deuxième vague"
