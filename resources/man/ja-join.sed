# Joins two lines of the Japanese page without the space that groff puts where they meet, when
# Japanese text runs on from the one into the other (a text line or a font macro such as .B):
# Japanese has no spaces between words or sentences. Run after ja-breaks.sed, with a UTF-8
# locale.
$!N
s/^\(\([^.\n][^\n]*\|\.[BIR]\{1,2\} [^\n]*\)[^ -~\n]\(\\:\)\?\)\n\(\(\.[BIR]\{1,2\} \+"\?\)\?[^ -~\n]\)/\1\\c\n\4/
P
D
