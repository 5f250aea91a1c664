# The program's sound cues and pictures, listed here once. The cues are
# copied beside the executable and installed (app/), the pictures compiled in
# as resources (core/), and the tests get both lists in a generated header
# (tests/), so a file added to assets/ and forgotten here fails a test.

# assets/sons/<cue>.wav: the city boxes' cues fc1 ... ff4 (construction and
# training of each city), then those of the gold stopwatch, the free
# countdown and the attack window's wave countdown.
set(ZEL_CUES
  fc1 fc2 fc3 fc4 ff1 ff2 ff3 ff4
  FinOr FinLibre15 FinLibre
  2emeVague15 2emeVague)

# assets/pictures/<picture>.svg, reached as ":/pictures/<picture>.svg".
set(ZEL_PICTURES
  attaque fermer icon libre libre_marche main or or_marche param titre transport)

set(ZEL_ASSETS ${PROJECT_SOURCE_DIR}/assets)
set(ZEL_CUE_FILES)
foreach(cue IN LISTS ZEL_CUES)
  list(APPEND ZEL_CUE_FILES ${ZEL_ASSETS}/sons/${cue}.wav)
endforeach()
set(ZEL_PICTURE_FILES)
foreach(picture IN LISTS ZEL_PICTURES)
  list(APPEND ZEL_PICTURE_FILES ${ZEL_ASSETS}/pictures/${picture}.svg)
endforeach()
