// Test helper: prints each argument after argv[0] as [argument] on its own line; with a first
// argument "exit=N" it ends with exit code N.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  if (argc > 1 && std::strncmp(argv[1], "exit=", 5) == 0) return std::atoi(argv[1] + 5);
  return 0;
}
