#include <cstdio>

int main() {
  std::fputs("The calendar window is not built yet.\n", stderr);
  return 1;
}
