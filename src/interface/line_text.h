// Small helpers for the text of command lines: comparing, cutting and
// reading numbers without ever overflowing into nonsense.
#pragma once

#include <cstddef>
#include <cstdint>

bool streq(const char *a, const char *b);
// Cuts s at its first line end, a line feed or a carriage return and line
// feed; returns s.
char *chomp(char *s);
// Moves the text after any leading white space to the front; returns s.
char *trim(char *s);
// Cuts the blanks (spaces and tabs) at the end of s; returns s.
char *cut_trailing_blanks(char *s);

const char *skip_blanks(const char *s);
// The text after a command's keyword and one separator character; empty
// when the line ends right after the keyword.
const char *argument_text(const char *line, const char *keyword);
// The text from the n-th character of the line (1 is the first), or the
// empty text when the line is shorter.
const char *text_from_character(const char *line, size_t n);
bool line_begins_with(const char *line, const char *prefix);
// The line begins with the word as a word of its own: followed by a blank
// or the end of the line ("go" begins "go depth 5", not "gone").
bool line_begins_with_word(const char *line, const char *word);

// Number readers. Each skips leading white space and reads one number;
// false (and nothing stored) when none is there. Values beyond the range
// of the result type are held at its limits, and a decimal that is not a
// finite number (nan, inf) counts as unreadable. The end pointer, when
// given, is set just past the number.
bool read_int(const char *text, int *value, const char **end = nullptr);
bool read_unsigned(const char *text, uint64_t *value, const char **end = nullptr);
bool read_decimal(const char *text, double *value, const char **end = nullptr);

// A decimal truncated towards zero into an int, held at the int limits.
int truncate_to_int(double value);
