# Long input lines: writes them, each followed by "after LENGTH", to the file named by FILE, and prints the
# "size LENGTH SUM" line the program should answer for each line read.
function checksum(text,    s, j) {
  s = 0
  for (j = 1; j <= length(text); j++) s = (s * 31 + index(printable, substr(text, j, 1)) + 31) % 1000000007
  return s
}
BEGIN {
  printable = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
  alpha = "abcdefghijklmnopqrstuvwxyz0123456789"
  for (k = 0; k < 36; k++) code[k] = k < 26 ? 97 + k : 22 + k
  count = split("1 8191 8192 9300 100000 10485760", lengths, " ")
  for (i = 1; i <= count; i++) {
    n = lengths[i] + 0
    text = alpha
    while (length(text) < n + 36) text = text text
    s = 0
    for (j = 0; j < n; j++) s = (s * 31 + code[(j + i) % 36]) % 1000000007
    printf "%s\nafter %d\n", substr(text, i % 36 + 1, n), n > FILE
    printf "size %d %d\nsize %d %d\n", n, s, length("after " n), checksum("after " n)
  }
}
