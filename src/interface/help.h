// The built-in help: a synopsis and a few lines of text per topic.
#pragma once

struct help_topic_t {
  const char *topic;  // the word after "help"; null ends the table
  const char *cmd;    // the command's syntax, or null
  const char *text;   // the explanation, or null; lines start with two blanks
};

extern const help_topic_t help_topic[];

// "all" prints every entry; a known topic, or a command its synopsis names
// ("help exit"), prints its entry ("help" adds the list of topics); an
// unknown one prints only the list.
void print_help(const char *topic);
