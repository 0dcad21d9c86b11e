/*
 * Cutting helpers edit the caller's buffer in place; skipping ones return a pointer into the text
 * they were given. Integer readers demand a digit before converting, while the decimal reader
 * judges by where strtod stopped. Results are stored only after those checks.
 */
#include "interface/line_text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char *skip_white_space(const char *s)
{
  while (is_white_space(*s)) s++;
  return s;
}

}  // namespace

bool streq(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

char *chomp(char *s)
{
  char *end = std::strchr(s, '\n');
  if (!end) return s;
  // The first test keeps end[-1] inside the buffer when the line feed comes first.
  if (end > s && end[-1] == '\r') end--;
  *end = '\0';
  return s;
}

char *trim(char *s)
{
  const char *start = skip_white_space(s);
  // Source and target overlap, and the + 1 moves the terminator too.
  if (start != s) std::memmove(s, start, std::strlen(start) + 1);
  return s;
}

char *cut_trailing_blanks(char *s)
{
  size_t n = std::strlen(s);
  while (n > 0 && is_blank(s[n - 1])) s[--n] = '\0';
  return s;
}

const char *skip_blanks(const char *s)
{
  while (is_blank(*s)) s++;
  return s;
}

const char *argument_text(const char *line, const char *keyword)
{
  size_t n = std::strlen(keyword);
  if (std::strlen(line) <= n) return line + std::strlen(line);
  return line + n + 1;
}

const char *text_from_character(const char *line, size_t n)
{
  size_t length = std::strlen(line);
  // An n of 0 wraps round and gives the empty text; n = 6 on "ping" does too, as 5 exceeds 4.
  return n - 1 <= length ? line + n - 1 : line + length;
}

bool line_begins_with(const char *line, const char *prefix)
{
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

bool line_begins_with_word(const char *line, const char *word)
{
  const size_t n = std::strlen(word);
  // A full match of n characters proves line[n] is still within the string.
  return std::strncmp(line, word, n) == 0 && (line[n] == '\0' || is_blank(line[n]));
}

bool read_int(const char *text, int *value, const char **end)
{
  const char *p = skip_white_space(text);
  const char *digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  char *stop;
  errno = 0;
  long long n = std::strtoll(p, &stop, 10);
  // strtoll stops at the long long limits, so even twenty nines end up as INT_MAX.
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  *value = static_cast<int>(n);
  if (end) *end = stop;
  return true;
}

bool read_unsigned(const char *text, uint64_t *value, const char **end)
{
  const char *p = skip_white_space(text);
  if (*p == '+') p++;
  // strtoull would accept "-1" and wrap it to the largest value; the digit test refuses it.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  char *stop;
  errno = 0;
  unsigned long long n = std::strtoull(p, &stop, 10);  // ULLONG_MAX on overflow
  *value = n;
  if (end) *end = stop;
  return true;
}

bool read_decimal(const char *text, double *value, const char **end)
{
  const char *p = skip_white_space(text);
  char *stop;
  double x = std::strtod(p, &stop);
  if (stop == p || !std::isfinite(x)) return false;
  *value = x;
  if (end) *end = stop;
  return true;
}

int truncate_to_int(double value)
{
  if (std::isnan(value)) return 0;
  // Casting a double outside the int range is undefined, so both limits are tested first.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}
