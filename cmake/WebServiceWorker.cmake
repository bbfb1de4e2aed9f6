# Writes the page's service worker (src/frontend/web/sw.js.in) into the page's folder with the
# page's version: a digest of every file it keeps, so that any change to the page is a new
# version. Run as a script after the page is linked:
#
#   cmake -DPAGE_DIR=... -DTEMPLATE=.../sw.js.in -P cmake/WebServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(HW_PAGE_FILES "")
foreach(f ${files})
  file(SHA256 ${PAGE_DIR}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  if(HW_PAGE_FILES)
    string(APPEND HW_PAGE_FILES ", ")
  endif()
  string(APPEND HW_PAGE_FILES "'${f}'")
endforeach()
string(SHA256 HW_PAGE_VERSION "${digests}")
string(SUBSTRING ${HW_PAGE_VERSION} 0 16 HW_PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
