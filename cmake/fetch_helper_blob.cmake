# Writes an assembly file that carries the fetch helper's bytes (HELPER) into the program; its digest in a comment
# makes the file change, and so be assembled again, whenever the helper does:
# cmake -DHELPER=<file> -DOUTPUT=<file.S> -P fetch_helper_blob.cmake
file(SHA256 "${HELPER}" HELPER_SHA256)
file(WRITE "${OUTPUT}.new" "\
  /* kesto-fetch-update, sha256 ${HELPER_SHA256} */
  .section kesto_fetch_helper,\"a\"
  .globl kFetchHelperBytesStart
kFetchHelperBytesStart:
  .incbin \"${HELPER}\"
  .globl kFetchHelperBytesEnd
kFetchHelperBytesEnd:
  .section .note.GNU-stack,\"\",@progbits
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
