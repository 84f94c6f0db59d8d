# Writes OUTPUT, a header holding the bytes of the assembled image INPUT as the array NAME.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
set(text "#pragma once\n// Generated from ${SOURCE_NAME} by EmbedFirmware.cmake.\n")
string(APPEND text "inline constexpr unsigned char ${NAME}[] = {${bytes}};\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
