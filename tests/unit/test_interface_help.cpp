// The help table: every command a line can be has an entry that names it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "interface/dispatch.h"
#include "interface/help.h"

namespace {

bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word stands in the text on its own, not inside a longer word.
bool names_word(const char *text, const std::string &word)
{
  if (!text) return false;
  for (const char *at = std::strstr(text, word.c_str()); at; at = std::strstr(at + 1, word.c_str())) {
    const bool starts = at == text || !is_word_character(at[-1]);
    const bool ends = !is_word_character(at[word.size()]);
    if (starts && ends) return true;
  }
  return false;
}

// An entry names a keyword when each of its words stands in the synopsis or
// the text ("test smp": both "test" and "smp"). A keyword of one sign ("?",
// "!") must be the topic or stand in the synopsis: signs are everywhere in
// prose.
bool entry_names(const help_topic_t *entry, const std::string &keyword)
{
  if (!std::isalnum(static_cast<unsigned char>(keyword[0])))
    return keyword == entry->topic || (entry->cmd && std::strstr(entry->cmd, keyword.c_str()));
  std::istringstream words(keyword);
  std::string word;
  while (words >> word)
    if (!names_word(entry->topic, word) && !names_word(entry->cmd, word) && !names_word(entry->text, word))
      return false;
  return true;
}

const help_topic_t *entry_naming(const std::string &keyword)
{
  for (const help_topic_t *entry = help_topic; entry->topic; entry++)
    if (entry->text && entry_names(entry, keyword)) return entry;
  return nullptr;
}

}  // namespace

TEST(InterfaceHelp, EveryCommandHasAnEntryThatNamesIt)
{
  for (int n = 0; n < command_table_size(); n++) {
    for (const keyword_t &keyword : command_table()[n].keywords) {
      if (!keyword.text || keyword.rule == MATCH_ANY) continue;
      EXPECT_NE(entry_naming(keyword.text), nullptr) << "no help entry names \"" << keyword.text << "\"";
    }
  }
  // A line that is no command is a move.
  EXPECT_NE(entry_naming("MOVE"), nullptr);
}

TEST(InterfaceHelp, TopicsAreDistinctAndAllButAllHaveAText)
{
  std::set<std::string> seen;
  for (const help_topic_t *entry = help_topic; entry->topic; entry++) {
    EXPECT_TRUE(seen.insert(entry->topic).second) << "topic twice: " << entry->topic;
    if (std::strcmp(entry->topic, "all") != 0) {
      EXPECT_NE(entry->text, nullptr) << entry->topic;
    }
  }
}

TEST(InterfaceHelp, TheRuleTellsAMissingCommandFromANamedOne)
{
  EXPECT_NE(entry_naming("test smp"), nullptr);
  EXPECT_NE(entry_naming("!"), nullptr);
  EXPECT_EQ(entry_naming("frobnicate"), nullptr);
  EXPECT_EQ(entry_naming("st inf frobnicate"), nullptr);
  EXPECT_EQ(entry_naming("@"), nullptr);
}
