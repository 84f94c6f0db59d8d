// Ends a session on its serial line the way the ZModem sender does: reads one line from
// standard input, writes its argument (the session's last bytes), waits for the output to
// drain and then flushes the line both ways before it exits.
#include <cstring>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (char byte = 0; byte != '\n';) {
    if (read(STDIN_FILENO, &byte, 1) != 1) return 1;
  }
  const size_t length = std::strlen(argv[1]);
  if (write(STDOUT_FILENO, argv[1], length) != static_cast<ssize_t>(length)) return 1;
  tcdrain(STDOUT_FILENO);
  tcflush(STDOUT_FILENO, TCIOFLUSH);
  return 0;
}
