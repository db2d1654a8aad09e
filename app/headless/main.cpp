#include <cstdio>

int main() {
  std::puts("brindlemark");
  return 0;
}
