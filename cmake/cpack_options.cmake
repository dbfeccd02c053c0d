# Read by cpack once for each generator, CPACK_GENERATOR naming it. The
# Debian package's program goes without its symbol table, as Debian's tools
# want; the Windows archive is left as it was built.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_STRIP_FILES ON)
endif()
