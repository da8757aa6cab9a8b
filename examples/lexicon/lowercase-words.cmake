# cmake -DIN=WORDS -DOUT=FILE -P lowercase-words.cmake: keeps the words of
# lower-case letters only, leaving out names, abbreviations and plurals with 's.
file(STRINGS ${IN} words REGEX "^[a-z]+$")
list(JOIN words "\n" text)
file(WRITE ${OUT} "${text}\n")
