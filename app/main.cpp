// triven: the program's entry point. For now it runs on the scripted front-end
// only; the terminal front-end takes over here.
#include <cstdio>

int main() {
  std::fputs("triven: no terminal front-end yet\n", stderr);
  return 2;
}
