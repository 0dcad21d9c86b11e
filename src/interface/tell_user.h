// A message for the person behind the engine, in the form the current
// dialect shows to a person: a UCI "info string", an XBoard "telluser" (a
// dialog), or a plain line at the console.
#pragma once

#include "interface/command_loop.h"

void tell_user(const loop_state_t *loop, const char *format, ...) __attribute__((format(printf, 2, 3)));

// A command the engine cannot carry out as given, in the protocol's form
// "Error (reason): line" (after "info string " under UCI); whatever the
// command would have set stays as it was.
void report_command_error(const loop_state_t *loop, const char *reason, const char *line);
