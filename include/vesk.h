// Program identity and the one-time initialisation.
#pragma once

inline constexpr const char *PROGRAM_NAME = "Vesk Dorrin";
inline constexpr const char *PROGRAM_VERSION = "821";
inline constexpr const char *PROGRAM_ARCH = "(x86_64)";

// The build date in the form "Dec 17 2014".
const char *build_date();

// Output-channel defaults, the makers of a game's tables, diagonal maps,
// movement tables and evaluation tables, in that order. After this every
// table is read-only. No game record is started before it.
void initialise_vesk();
