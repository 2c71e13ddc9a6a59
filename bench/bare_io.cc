// The bare cost of a generation run's input and output: reads the files
// named before the last two arguments, then writes that many bytes (the
// next-to-last argument) to the file named last, 64 KiB at a time. Nothing
// is parsed or drawn. The file is opened here, created or emptied, because
// the tool too puts a new file in place of the old one within its own run:
// freeing the old file's pages belongs to writing a file, whoever does it.
//   ostrelle_bare_io LIST... BYTES OUTPUT

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ostrelle_bare_io FILE... BYTES OUTPUT\n");
    return 2;
  }
  static char buffer[64 * 1024];
  for (int i = 1; i < argc - 2; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 1;
    }
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
  const int out = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) {
    std::perror(argv[argc - 1]);
    return 3;
  }
  std::memset(buffer, 'x', sizeof buffer);
  for (long left = std::strtol(argv[argc - 2], nullptr, 10); left > 0;) {
    const long chunk = left < static_cast<long>(sizeof buffer) ? left : static_cast<long>(sizeof buffer);
    const ssize_t written = write(out, buffer, static_cast<size_t>(chunk));
    if (written <= 0) return 3;
    left -= written;
  }
  return close(out) == 0 ? 0 : 3;
}
