# Lets groff break a Japanese line between two characters, as Japanese text breaks: groff 1.22
# sees a run of Japanese text as one word, too long for any line. Every character outside ASCII
# is taken as Japanese. No break before closing punctuation and small kana, none after opening
# brackets. Run with a UTF-8 locale (sed's ranges of Japanese characters are not portable).
/^\.\\"/b
/^\.TH/b
s/\([^ -~]\)/\1\\:/g
s/\\:\([、。」』）ー・！？：ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ]\)/\1/g
s/\([「『（]\)\\:/\1/g
