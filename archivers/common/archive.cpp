// libzip error classification and opening archives.
#include "archive.h"

#include "cdscan.h"
#include "mapping.h"
#include "report.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arch {

namespace {

constexpr char kLocalHeaderSignature[] = {'P', 'K', 3, 4};
constexpr char kEndSignature[] = {'P', 'K', 5, 6};
constexpr off_t kEndSearch = 22 + 0xFFFF;  // the end record and the longest comment

bool StartsWithLocalHeader(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char head[sizeof kLocalHeaderSignature] = {};
  const ssize_t n = read(fd, head, sizeof head);
  close(fd);
  return n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kLocalHeaderSignature, sizeof head) == 0;
}

// A ZIP file whose end record is still there had its central directory damaged; without one
// (and starting like a ZIP file) it was cut short.
bool HasEndRecord(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  std::string tail;
  if (fstat(fd, &st) == 0) {
    const off_t length = st.st_size < kEndSearch ? st.st_size : kEndSearch;
    tail.resize(static_cast<size_t>(length));
    if (pread(fd, tail.data(), tail.size(), st.st_size - length) != length) tail.clear();
  }
  close(fd);
  return tail.find(std::string(kEndSignature, sizeof kEndSignature)) != std::string::npos;
}

// libzip would take an empty file for an empty archive; a user who names one made a mistake,
// and neither a FIFO nor a device can be an archive.
Failure CheckFileKind(const std::string& path, std::string& why) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Failure::None;  // libzip reports it
  if (S_ISDIR(st.st_mode)) {
    why = "it is a directory";
    return Failure::NotZip;
  }
  if (!S_ISREG(st.st_mode) || st.st_size == 0) {
    why = S_ISREG(st.st_mode) ? "not a ZIP file (the file is empty)" : "not a ZIP file (not a regular file)";
    return Failure::NotZip;
  }
  return Failure::None;
}

}  // namespace

// Why libzip refused to open path, in the failure classes and in words.
static Failure Explain(const std::string& path, int code, std::string& why) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  Failure failure = ClassifyZipError(&error, false);
  why = ZipErrorText(&error);
  zip_error_fini(&error);
  if (failure == Failure::NotZip && code == ZIP_ER_NOZIP && StartsWithLocalHeader(path)) {
    const bool damaged = HasEndRecord(path);
    failure = damaged ? Failure::Damaged : Failure::Truncated;
    why = damaged ? "the ZIP file is damaged (its central directory cannot be read)"
                  : "unexpected end of the ZIP file (its central directory is missing)";
  }
  return failure;
}

Failure ClassifySystemError(int err, bool writing) {
  switch (err) {
    case ENOENT: case ENOTDIR: return writing ? Failure::WriteFailed : Failure::NotFound;
    case ENOSPC: case EDQUOT: case EFBIG: return Failure::NoSpace;
    case ENOMEM: return Failure::NoMemory;
    case EACCES: case EPERM: case EROFS: case ETXTBSY: return writing ? Failure::ReadOnly : Failure::ReadFailed;
    default: return writing ? Failure::WriteFailed : Failure::ReadFailed;
  }
}

Failure ClassifyZipError(zip_error_t* error, bool writing) {
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_OK: return Failure::None;
    case ZIP_ER_NOENT: return Failure::NotFound;
    case ZIP_ER_NOZIP: case ZIP_ER_MULTIDISK: return Failure::NotZip;
    case ZIP_ER_EOF: return Failure::Truncated;
    case ZIP_ER_INCONS: case ZIP_ER_CRC: case ZIP_ER_COMPRESSED_DATA: case ZIP_ER_ZLIB: return Failure::Damaged;
    case ZIP_ER_COMPNOTSUPP: case ZIP_ER_ENCRNOTSUPP: case ZIP_ER_NOPASSWD: case ZIP_ER_WRONGPASSWD:
      return Failure::Unsupported;
    case ZIP_ER_MEMORY: return Failure::NoMemory;
    case ZIP_ER_RDONLY: return Failure::ReadOnly;
    case ZIP_ER_CANCELLED: return Failure::Stopped;
    case ZIP_ER_WRITE: case ZIP_ER_CLOSE: case ZIP_ER_RENAME: case ZIP_ER_TMPOPEN: case ZIP_ER_REMOVE:
      return ClassifySystemError(zip_error_code_system(error), true);
    case ZIP_ER_OPEN: case ZIP_ER_READ: case ZIP_ER_SEEK: case ZIP_ER_TELL:
      return ClassifySystemError(zip_error_code_system(error), writing);
    default: return writing ? Failure::WriteFailed : Failure::ReadFailed;
  }
}

std::string ZipErrorText(zip_error_t* error) {
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP: return "not a ZIP file";
    case ZIP_ER_INCONS: return "the ZIP file is damaged (inconsistent directory)";
    case ZIP_ER_EOF: return "unexpected end of the ZIP file";
    case ZIP_ER_CRC: return "CRC error";
    case ZIP_ER_COMPRESSED_DATA: case ZIP_ER_ZLIB: return "compressed data is damaged";
    case ZIP_ER_MULTIDISK: return "multi-disk ZIP files are not supported";
    default: return zip_error_strerror(error);
  }
}

namespace {

// Opens the archive that libzip reads from the mapped bytes; the libzip error code on failure.
int OpenFromMapping(void* data, size_t size, zip_t*& za) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (source != nullptr) za = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (za == nullptr && source != nullptr) zip_source_free(source);
  const int code = za != nullptr ? ZIP_ER_OK : zip_error_code_zip(&error);
  zip_error_fini(&error);
  return code;
}

// True when libzip refused path only for names flagged as UTF-8 that hold control characters.
bool OnlyNamesRefused(const std::string& path) {
  MappedFile file;
  if (!file.Map(path) || !file.MakeWritable()) return false;
  const Bytes data = file.Data();
  bool only = ClearRefusedUtf8Flags(file.WritableData(), data.size()) > 0;
  zip_t* za = nullptr;
  if (only) only = OpenFromMapping(file.WritableData(), data.size(), za) == ZIP_ER_OK;
  if (za != nullptr) zip_discard(za);
  return only;
}

}  // namespace

Failure OpenArchive(const std::string& path, int flags, zip_t*& za, std::string& why) {
  za = nullptr;
  if (Failure kind = CheckFileKind(path, why); kind != Failure::None) return kind;
  int code = 0;
  za = zip_open(path.c_str(), flags, &code);
  if (za != nullptr) return Failure::None;
  const Failure failure = Explain(path, code, why);
  if (code == ZIP_ER_INCONS && (flags & ZIP_RDONLY) == 0 && OnlyNamesRefused(path))
    why = "a member name marked as UTF-8 holds control characters or broken UTF-8; such a ZIP file "
          "can be listed and extracted, but not changed";
  return failure;
}

}  // namespace arch

namespace arch {

namespace {

// A mapped file that shrinks under us raises SIGBUS; say what happened instead of dumping core.
void OnBusError(int) {
  static const char kText[] = ": the ZIP file changed while it was being read\n";
  const char* name = ProgramName();
  ssize_t ignored = write(STDERR_FILENO, name, std::strlen(name));
  ignored = write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)ignored;
  _exit(2);
}

}  // namespace

ArchiveHandle::~ArchiveHandle() {
  if (za_ != nullptr) zip_discard(za_);
}

Failure MapArchive(const std::string& path, ArchiveHandle& archive, std::string& why) {
  if (Failure kind = CheckFileKind(path, why); kind != Failure::None) return kind;
  if (!archive.Mapping().Map(path)) {
    why = SystemText(errno);
    return ClassifySystemError(errno, false);
  }
  std::signal(SIGBUS, OnBusError);
  return Failure::None;
}

Failure OpenArchiveForReading(const std::string& path, ArchiveHandle& archive, std::string& why) {
  MappedFile& mapping = archive.Mapping();
  if (!mapping.Mapped() && MapArchive(path, archive, why) != Failure::None)
    return OpenArchive(path, ZIP_RDONLY, archive.Get(), why);  // libzip tells why, as usual
  const Bytes data = mapping.Data();
  void* bytes = const_cast<unsigned char*>(data.data());
  int code = OpenFromMapping(bytes, data.size(), archive.Get());
  // The mapping is private: clearing flags in it copies the touched pages and leaves the file as it is.
  if (code == ZIP_ER_INCONS && mapping.MakeWritable() && ClearRefusedUtf8Flags(mapping.WritableData(), data.size()) > 0)
    code = OpenFromMapping(bytes, data.size(), archive.Get());
  return code == ZIP_ER_OK ? Failure::None : Explain(path, code, why);
}

}  // namespace arch
