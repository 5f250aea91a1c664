# The fuzz targets, each named after its file in fuzz/ and its seed corpus
# fuzz/corpus/<name>/. The test suite replays every corpus through them.
set(ZEL_FUZZ_TARGETS
  paramfile
  decoupe
  timetext
  numbers_read
  numbers_write
  attack_target
  transport_paste
  transport_typed
  params_checks
  commandline
  keptcountdowns
  wavfile
)
