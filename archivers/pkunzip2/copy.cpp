// Copying member data and classifying what went wrong.
#include "copy.h"

#include "report.h"
#include "stop.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace pkunzip {

namespace {

constexpr size_t kCopyBuffer = 1 << 18;

CopyResult ReadFailure(zip_error_t* error) {
  CopyResult result;
  result.crc = zip_error_code_zip(error) == ZIP_ER_CRC;
  result.failure = arch::ClassifyZipError(error, false);
  // When libzip's error has a system part, zip_error_strerror includes the operating system's
  // reason; otherwise ZipErrorText supplies the words.
  result.why = zip_error_code_system(error) != 0 ? zip_error_strerror(error) : arch::ZipErrorText(error);
  return result;
}

// Deleter for unique_ptr, so the member file is closed on every return path of the readers below.
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

CopyResult WrongSize() {
  CopyResult result;
  result.failure = arch::Failure::Damaged;
  result.why = kWrongSizeText;
  return result;
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, data, count);
    // An interrupted write is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that accepts no bytes gets ENOSPC, so the caller always has an errno to classify
      // and print.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // Partial writes advance the pointer and the loop continues until all count bytes are out.
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

CopyResult CopyMemberData(zip_t* za, zip_uint64_t index, zip_uint64_t size, int fd) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, index, 0));
  if (!file) return ReadFailure(zip_get_error(za));
  std::unique_ptr<char[]> buffer(new char[kCopyBuffer]);
  for (zip_uint64_t total = 0;;) {
    // Checked before every read, so a stop takes effect within one 256 KiB buffer; the result is
    // marked stopped and counted as a write failure.
    if (arch::StopRequested()) {
      CopyResult result;
      result.stopped = true;
      result.failure = arch::Failure::WriteFailed;
      result.why = "stopped";
      return result;
    }
    const zip_int64_t n = zip_fread(file.get(), buffer.get(), kCopyBuffer);
    if (n < 0) return ReadFailure(zip_file_get_error(file.get()));
    // At end of data the copy succeeds only when exactly size bytes came out; fewer means the
    // member is short.
    if (n == 0) return total == size ? CopyResult{} : WrongSize();
    // total never exceeds size, so size - total cannot wrap, and a read beyond it is refused
    // before any of it is written: with size 100, reads of 60 and 60 leave 60 bytes written and
    // report the wrong size.
    if (static_cast<zip_uint64_t>(n) > size - total) return WrongSize();
    total += static_cast<zip_uint64_t>(n);
    if (!WriteAll(fd, buffer.get(), static_cast<size_t>(n))) {
      CopyResult result;
      result.writing = true;
      result.failure = arch::ClassifySystemError(errno, true);
      result.why = arch::SystemText(errno);
      return result;
    }
  }
}

CopyResult ReadSmallMember(zip_t* za, zip_uint64_t index, std::string& data, size_t limit) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, index, 0));
  if (!file) return ReadFailure(zip_get_error(za));
  // Room for limit + 1 bytes: a result longer than limit tells the caller the member holds more
  // than limit.
  data.assign(limit + 1, '\0');
  size_t got = 0;
  for (zip_int64_t n; (n = zip_fread(file.get(), data.data() + got, data.size() - got)) != 0;) {
    if (n < 0) return ReadFailure(zip_file_get_error(file.get()));
    got += static_cast<size_t>(n);
    // Stops once the buffer is full rather than reading the rest of the member.
    if (got == data.size()) break;
  }
  data.resize(got);
  return CopyResult{};
}

}  // namespace pkunzip
