// A message for the person behind the engine, in the form the current
// dialect shows to a person: a UCI "info string", an XBoard "telluser" (a
// dialog), or a plain line at the console.
#pragma once

#include "interface/command_loop.h"

void tell_user(const loop_state_t *loop, const char *format, ...) __attribute__((format(printf, 2, 3)));
