# Copies SRC to DST only when DST does not exist: a player's parameter file
# is never overwritten by a build or an install.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
