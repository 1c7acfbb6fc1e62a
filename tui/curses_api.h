// The one include of curses: the wide-character interface, and functions
// instead of the function-like macros (erase(), clear(), timeout()) that
// would otherwise rewrite C++ names such as std::string::erase.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define NCURSES_NOMACROS 1
#include <curses.h>
