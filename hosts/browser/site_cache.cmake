# Writes the site's service worker (cmake -P): the template TEMPLATE into
# OUT, with the site's files (FILES, separated by |) for it to keep and the
# name of its cache, which is a hash of every one of those files' names and
# contents, so that any change to the site makes a new cache.
string(REPLACE "|" ";" files "${FILES}")
set(summary "")
set(list "\"./\"")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  file(SHA256 "${f}" hash)
  string(APPEND summary "${name} ${hash}\n")
  string(APPEND list ", \"${name}\"")
endforeach()
string(SHA256 whole "${summary}")
string(SUBSTRING "${whole}" 0 16 short)
set(VORN_SITE_CACHE "vorn-${short}")
set(VORN_SITE_LIST "${list}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
