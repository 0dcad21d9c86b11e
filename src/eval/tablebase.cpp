// The endgame tables in use: the directories they come from and how many
// of each size were found there.
#include "eval/tablebase.h"

#include <dirent.h>
#include <sys/stat.h>

#include "eval/syzygy.h"
#include "evaluate.h"

namespace {

struct tablebase_set_t {
  std::vector<std::string> directories, unreadable;
  unsigned flags = 0;
};

tablebase_set_t &tablebase_set()
{
  static tablebase_set_t set;
  return set;
}

bool readable_directory(const std::string &name)
{
  DIR *dir = opendir(name.c_str());
  if (!dir) return false;
  closedir(dir);
  return true;
}

bool table_file_exists(const std::vector<std::string> &directories, const std::string &name)
{
  struct stat info;
  for (const std::string &directory : directories)
    if (stat((directory + "/" + name + ".rtbw").c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
  return false;
}

// Every selection of count men (besides the king) from queens, rooks,
// bishops, knights and pawns, each written strongest first.
void selections(int count, const std::string &prefix, size_t first, std::vector<std::string> &out)
{
  static const char men[] = "QRBNP";
  if (count == 0) {
    out.push_back(prefix);
    return;
  }
  for (size_t i = first; i < 5; i++) selections(count - 1, prefix + men[i], i, out);
}

// How many of the tables of that many men (kings included) exist, and how
// many there are: one per way of sharing the men between the two sides,
// whichever side its file names first.
void count_tables(const std::vector<std::string> &directories, int men, int *found, int *total)
{
  *found = *total = 0;
  const int others = men - 2;
  for (int stronger = others; stronger * 2 >= others; stronger--) {
    std::vector<std::string> a, b;
    selections(stronger, "", 0, a);
    selections(others - stronger, "", 0, b);
    for (size_t i = 0; i < a.size(); i++)
      for (size_t j = 0; j < b.size(); j++) {
        if (stronger * 2 == others && j < i) continue;
        ++*total;
        if (table_file_exists(directories, "K" + a[i] + "vK" + b[j]) ||
            table_file_exists(directories, "K" + b[j] + "vK" + a[i]))
          ++*found;
      }
  }
}

void use_directories(const std::vector<std::string> &directories)
{
  tablebase_set_t &set = tablebase_set();
  set.directories.clear();
  set.unreadable.clear();
  std::string joined;
  for (const std::string &directory : directories) {
    if (!readable_directory(directory)) {
      set.unreadable.push_back(directory);
      continue;
    }
    if (!joined.empty()) joined += ':';
    joined += directory;
    set.directories.push_back(directory);
  }
  set.flags = 0;
  if (load_tablebases(joined.c_str()) == 0) return;
  for (int men = SMALLEST_TABLEBASE; men <= LARGEST_TABLEBASE; men++) {
    int found, total;
    count_tables(set.directories, men, &found, &total);
    const unsigned field = found == 0 ? 0 : found < total ? 1 : 2;
    set.flags |= field << (2 * (men - SMALLEST_TABLEBASE));
  }
}

std::vector<std::string> split_path(const char *path)
{
  std::vector<std::string> directories;
  if (!path) return directories;
  std::string text(path);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    std::string directory = text.substr(start, end - start);
    while (!directory.empty() && (directory.back() == ' ' || directory.back() == '\t')) directory.pop_back();
    size_t lead = directory.find_first_not_of(" \t");
    directory = lead == std::string::npos ? "" : directory.substr(lead);
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (!directory.empty() && directory != "<empty>") directories.push_back(directory);
    start = end + 1;
  }
  return directories;
}

}  // namespace

void set_tablebase_path(const char *path) { use_directories(split_path(path)); }

const std::vector<std::string> &tablebase_directories() { return tablebase_set().directories; }
const std::vector<std::string> &unreadable_tablebase_directories() { return tablebase_set().unreadable; }

// At start-up the tables of the given directory are taken when it holds
// any; a missing one is no news.
int initialise_tablebase(const char *path, int, int)
{
  set_tablebase_path(path);
  tablebase_set().unreadable.clear();
  return static_cast<int>(tablebase_flags());
}

// The directories join those in use.
void add_tablebase_path(const char *path)
{
  std::vector<std::string> directories = tablebase_set().directories;
  for (const std::string &directory : split_path(path)) {
    bool known = false;
    for (const std::string &d : directories) known = known || d == directory;
    if (!known) directories.push_back(directory);
  }
  use_directories(directories);
}

unsigned tablebase_flags() { return tablebase_set().flags; }
