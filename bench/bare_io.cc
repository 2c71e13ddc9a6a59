// The bare cost of a generation run's input and output: reads the files
// named before the last argument, then writes that many bytes (the last
// argument) to standard output, 64 KiB at a time. Nothing is parsed or drawn.
//   ostrelle_bare_io LIST... BYTES > out

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ostrelle_bare_io FILE... BYTES\n");
    return 2;
  }
  static char buffer[64 * 1024];
  for (int i = 1; i < argc - 1; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 1;
    }
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
  std::memset(buffer, 'x', sizeof buffer);
  for (long left = std::strtol(argv[argc - 1], nullptr, 10); left > 0;) {
    const long chunk = left < static_cast<long>(sizeof buffer) ? left : static_cast<long>(sizeof buffer);
    const ssize_t written = write(STDOUT_FILENO, buffer, static_cast<size_t>(chunk));
    if (written <= 0) return 3;
    left -= written;
  }
  return 0;
}
