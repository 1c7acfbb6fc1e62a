// The application window arrives with the terminal front end; until then the
// program says so instead of pretending to run.
#include <cstdio>

int main() {
  std::fputs("korvane: the terminal window is not built yet; use korvane-inspect\n", stderr);
  return 1;
}
