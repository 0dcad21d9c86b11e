#include "misc/input_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A GUI that floods the engine while it thinks fills the queue up to here;
// then the reader waits and the rest stays in the pipe.
constexpr size_t MAX_QUEUED_LINES = 4096;

struct queued_line_t {
  std::string text;
  bool cut;  // the line was longer than MAX_INPUT_LINE
};

struct input_reader_t {
  std::mutex lock;
  std::condition_variable changed;  // a line queued or taken, a state change
  std::deque<queued_line_t> lines;
  bool running = false;   // a reader has been started and not stopped
  bool alive = false;     // its thread has not finished
  bool ended = false;     // it met the end of input
  bool stopping = false;  // it is asked to stop
  bool paused = false;    // it is asked to keep off standard input
  bool parked = false;    // it is keeping off standard input
  int wake[2] = {-1, -1};  // a byte here interrupts the reader's wait for input

  // What the search looks at, kept equal to the fields above.
  std::atomic<bool> line_waiting{false};
  std::atomic<bool> input_ended{false};
  std::atomic<size_t> received{0};
};

// Never destroyed: at exit the thread may still be waiting for input, and
// it must not find its queue gone.
input_reader_t &reader()
{
  static input_reader_t *const r = new input_reader_t;
  return *r;
}

// Called with the lock held.
void publish(input_reader_t &r)
{
  r.line_waiting.store(!r.lines.empty(), std::memory_order_release);
  r.input_ended.store(r.ended, std::memory_order_release);
  r.changed.notify_all();
}

void wake_reader(input_reader_t &r)
{
  const char byte = 0;
  ssize_t written = write(r.wake[1], &byte, 1);
  (void)written;  // a full pipe already holds a wake-up
}

void drain_wake_ups(input_reader_t &r)
{
  char bytes[64];
  while (read(r.wake[0], bytes, sizeof bytes) > 0) {
  }
}

// Waits while the reader is paused or its queue is full; false when it is
// asked to stop.
bool hold_off_input(input_reader_t &r)
{
  std::unique_lock<std::mutex> hold(r.lock);
  while (!r.stopping && (r.paused || r.lines.size() >= MAX_QUEUED_LINES)) {
    r.parked = true;
    r.changed.notify_all();
    r.changed.wait(hold);
  }
  r.parked = false;
  return !r.stopping;
}

// The text of a line being read, and whether it has run over the limit.
struct partial_line_t {
  std::string text;
  bool cut = false;
};

void end_line(partial_line_t &line, std::vector<queued_line_t> &done)
{
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  done.push_back({std::move(line.text), line.cut});
  line.text.clear();
  line.cut = false;
}

void queue_lines(input_reader_t &r, std::vector<queued_line_t> &done)
{
  if (done.empty()) return;
  std::lock_guard<std::mutex> hold(r.lock);
  for (queued_line_t &line : done) r.lines.push_back(std::move(line));
  r.received.fetch_add(done.size(), std::memory_order_relaxed);
  done.clear();
  publish(r);
}

void split_into_lines(const char *bytes, size_t n, partial_line_t &line, std::vector<queued_line_t> &done)
{
  while (n > 0) {
    const char *end = static_cast<const char *>(std::memchr(bytes, '\n', n));
    const size_t length = end ? static_cast<size_t>(end - bytes) : n;
    // One character more than the limit is kept, so that a "\r" there is
    // still seen as part of the line end; it is cut when the line is taken.
    const size_t room = MAX_INPUT_LINE + 1 - std::min(line.text.size(), MAX_INPUT_LINE + 1);
    line.text.append(bytes, std::min(length, room));
    if (length > room) line.cut = true;
    if (!end) return;
    end_line(line, done);
    bytes = end + 1;
    n -= length + 1;
  }
}

void read_lines(input_reader_t &r)
{
  partial_line_t line;
  std::vector<queued_line_t> done;
  char chunk[4096];
  while (hold_off_input(r)) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {r.wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) {
      drain_wake_ups(r);
      continue;
    }
    if (fds[0].revents & POLLNVAL) break;
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    split_into_lines(chunk, static_cast<size_t>(n), line, done);
    queue_lines(r, done);
  }
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.stopping) return;
  // The end of input: a last line without its line end is a line all the same.
  if (!line.text.empty() || line.cut) {
    end_line(line, done);
    for (queued_line_t &last : done) r.lines.push_back(std::move(last));
    r.received.fetch_add(done.size(), std::memory_order_relaxed);
  }
  r.ended = true;
  publish(r);
}

// The thread is detached, so that one still waiting for input at exit is
// simply ended with the process; stopping it waits for this last word.
void read_standard_input(input_reader_t &r)
{
  read_lines(r);
  std::lock_guard<std::mutex> hold(r.lock);
  r.alive = false;
  r.changed.notify_all();
}

void copy_line(const queued_line_t &line, char *buffer, size_t size)
{
  size_t n = std::min(line.text.size(), MAX_INPUT_LINE);
  n = std::min(n, size - 1);
  std::memcpy(buffer, line.text.data(), n);
  buffer[n] = '\0';
}

bool line_is_cut(const queued_line_t &line) { return line.cut || line.text.size() > MAX_INPUT_LINE; }

}  // namespace

void start_input_reader()
{
  input_reader_t &r = reader();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.running) return;
  if (r.wake[0] < 0 && pipe2(r.wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
  r.lines.clear();
  r.ended = r.stopping = r.paused = r.parked = false;
  r.received.store(0, std::memory_order_relaxed);
  publish(r);
  r.running = r.alive = true;
  std::thread(read_standard_input, std::ref(r)).detach();
}

void stop_input_reader()
{
  input_reader_t &r = reader();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    if (!r.running) return;
    r.stopping = true;
    r.changed.notify_all();
  }
  wake_reader(r);
  std::unique_lock<std::mutex> hold(r.lock);
  r.changed.wait(hold, [&r] { return !r.alive; });
  r.running = false;
  r.lines.clear();
  r.ended = false;
  r.received.store(0, std::memory_order_relaxed);
  publish(r);
}

void pause_input_reader()
{
  input_reader_t &r = reader();
  std::unique_lock<std::mutex> hold(r.lock);
  if (!r.running) return;
  r.paused = true;
  wake_reader(r);
  r.changed.wait(hold, [&r] { return r.parked || r.ended; });
}

void resume_input_reader()
{
  input_reader_t &r = reader();
  std::lock_guard<std::mutex> hold(r.lock);
  r.paused = false;
  r.changed.notify_all();
}

bool input_line_waiting() { return reader().line_waiting.load(std::memory_order_acquire); }

bool input_at_end()
{
  input_reader_t &r = reader();
  return r.input_ended.load(std::memory_order_acquire) && !r.line_waiting.load(std::memory_order_acquire);
}

bool wait_for_input_line()
{
  input_reader_t &r = reader();
  std::unique_lock<std::mutex> hold(r.lock);
  r.changed.wait(hold, [&r] { return !r.lines.empty() || r.ended || !r.running; });
  return !r.lines.empty();
}

bool take_queued_line(char *buffer, size_t size, bool *cut)
{
  input_reader_t &r = reader();
  std::unique_lock<std::mutex> hold(r.lock);
  r.changed.wait(hold, [&r] { return !r.lines.empty() || r.ended || !r.running; });
  if (cut) *cut = false;
  if (r.lines.empty()) {
    buffer[0] = '\0';
    return false;
  }
  copy_line(r.lines.front(), buffer, size);
  if (cut) *cut = line_is_cut(r.lines.front());
  r.lines.pop_front();
  publish(r);
  return true;
}

bool peek_queued_line(char *buffer, size_t size)
{
  input_reader_t &r = reader();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.lines.empty()) return false;
  copy_line(r.lines.front(), buffer, size);
  return true;
}

size_t input_lines_received() { return reader().received.load(std::memory_order_relaxed); }
