#include "interface/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE *log_file = nullptr;

// Both writers format into this buffer; longer texts are cut.
char message_buffer[65536];

// Did the last text written by log_xboard_output end a line? A text that
// follows one starts a new "> " line in the log.
bool last_output_ended_line = true;

// Formats into the message buffer. A text too long for it is cut, but a
// line end that closed it is kept, so that what an interface reads next
// starts on a line of its own.
void format_message(const char *format, va_list ap)
{
  va_list again;
  va_copy(again, ap);
  int length = std::vsnprintf(message_buffer, sizeof message_buffer, format, ap);
  if (length >= static_cast<int>(sizeof message_buffer)) {
    char *whole = static_cast<char *>(std::malloc(static_cast<size_t>(length) + 1));
    if (whole) {
      std::vsnprintf(whole, static_cast<size_t>(length) + 1, format, again);
      if (whole[length - 1] == '\n') message_buffer[sizeof message_buffer - 2] = '\n';
      std::free(whole);
    }
  }
  va_end(again);
}

// Copies text sent to an interface into the log, with "> " at the start of
// every line: a line written in pieces gets one, and a text that holds
// several lines gets one for each.
void write_output_lines(const char *text)
{
  while (*text) {
    if (last_output_ended_line) std::fputs("> ", log_file);
    const char *end = std::strchr(text, '\n');
    const size_t length = end ? static_cast<size_t>(end - text) + 1 : std::strlen(text);
    std::fwrite(text, 1, length, log_file);
    last_output_ended_line = end != nullptr;
    text += length;
  }
}

}  // namespace

bool open_log_file(const char *filename)
{
  if (log_file) return true;
  log_file = std::fopen(filename, "a");
  return log_file != nullptr;
}

bool log_file_is_open() { return log_file != nullptr; }

void log_xboard_output(const char *format, ...)
{
  va_list ap;
  va_start(ap, format);
  format_message(format, ap);
  va_end(ap);
  if (log_file) {
    write_output_lines(message_buffer);
    std::fflush(log_file);
  }
  std::fputs(message_buffer, stdout);
}

void log_engine_output(const char *format, ...)
{
  if (!log_file) return;
  va_list ap;
  va_start(ap, format);
  format_message(format, ap);
  va_end(ap);
  std::fprintf(log_file, "  %s", message_buffer);
  std::fflush(log_file);
}

void log_input_line(const char *line)
{
  if (!log_file) return;
  std::fprintf(log_file, "< %s\n", line);
  std::fflush(log_file);
}

void log_game_start(int number)
{
  if (!log_file) return;
  std::fprintf(log_file, "# game %d\n", number);
  std::fflush(log_file);
}
