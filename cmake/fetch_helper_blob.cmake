# Writes an assembly file that carries the fetch helper's bytes (HELPER) and their SHA-256 into the program:
# cmake -DHELPER=<file> -DOUTPUT=<file.S> -P fetch_helper_blob.cmake
file(SHA256 "${HELPER}" HELPER_SHA256)
file(WRITE "${OUTPUT}.new" "\
  .section .rodata
  .globl kFetchHelperSha256
kFetchHelperSha256:
  .asciz \"${HELPER_SHA256}\"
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
