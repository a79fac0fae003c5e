// Larvium's entry point.
#include <cstdio>

int main() {
  std::fputs("Larvium: the program's main loop is not built yet.\n", stderr);
  return 1;
}
