# Makes English the text a desktop entry or AppStream metainfo file shows
# by default. msgfmt --desktop / --xml leave the Japanese source texts
# untagged and add each translation tagged with its language; a system in
# a language the game has no catalogue for should see English, as the game
# itself does. So the English becomes the untagged text and the Japanese
# is tagged "ja"; other languages stay as msgfmt wrote them.
# usage: awk -f english_default.awk merged > final
{ line[NR] = $0 }
END {
  for (i = 1; i <= NR; ++i) {
    # Desktop entry: Key[en]=English comes before Key=Japanese.
    if (match(line[i], /^[A-Za-z0-9-]+\[en\]=/)) {
      key = substr(line[i], 1, index(line[i], "[") - 1)
      english[key] = substr(line[i], RLENGTH + 1)
      line[i] = ""; drop[i] = 1
      continue
    }
    if (match(line[i], /^[A-Za-z0-9-]+=/)) {
      key = substr(line[i], 1, RLENGTH - 1)
      if (key in english) {
        line[i] = key "=" english[key] "\n" key "[ja]=" substr(line[i], RLENGTH + 1)
      }
      continue
    }
    # Metainfo: <tag>Japanese</tag> on a line of its own, then its
    # translations, <tag xml:lang="en">English</tag> among them.
    if (match(line[i], /^ *<[a-z_]+ xml:lang="en">/)) {
      indent = substr(line[i], 1, index(line[i], "<") - 1)
      tag = substr(line[i], length(indent) + 2, index(line[i], " xml:") - length(indent) - 2)
      source = indent "<" tag ">"
      for (j = i - 1; j > 0 && index(line[j], indent "<" tag " xml:lang=") == 1; --j) {}
      if (j == 0 || substr(line[j], 1, length(source)) != source) {
        print "english_default.awk: line " i ": no untagged <" tag "> on its own line before it" > "/dev/stderr"
        exit 1
      }
      japanese = substr(line[j], length(source) + 1)
      line[j] = source substr(line[i], RLENGTH + 1)
      line[i] = indent "<" tag " xml:lang=\"ja\">" japanese
    }
  }
  for (i = 1; i <= NR; ++i)
    if (!drop[i]) print line[i]
}
