// The source callback: stat, attributes and reads of a packed file.
#include "zipsource.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pkzip {

namespace {

// Low bit of the external attributes' DOS byte; Attributes sets it when the owner cannot write the
// file.
constexpr zip_uint32_t kDosReadOnly = 0x01;
// Limits which bits of deflateFlags libzip takes over into the entry's general purpose flags.
constexpr std::uint16_t kDeflateFlagMask = 0x0006;

// Per-source state, created by MakePackedSource and deleted at ZIP_SOURCE_FREE. pos serves only
// reads from p.data, and fd is -1 whenever no disk file is open.
struct SourceState {
  SourceFacts facts;
  zip_error_t error;
  std::uint64_t pos = 0;
  int fd = -1;
};

// Records the error for a later ZIP_SOURCE_ERROR command and returns the -1 that tells libzip the
// command failed.
zip_int64_t Fail(SourceState& s, int zipError, int systemError) {
  zip_error_set(&s.error, zipError, systemError);
  return -1;
}

zip_int64_t Stat(SourceState& s, void* data, zip_uint64_t length) {
  auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s.error);
  if (st == nullptr) return -1;
  const Packed& p = *s.facts.packed;
  zip_stat_init(st);
  // The CRC is declared valid only for data held in p.data; data stored from disk is read again
  // from diskPath at commit, so p.crc is not offered for it.
  st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME |
              ZIP_STAT_ENCRYPTION_METHOD | (p.storedFromDisk ? 0 : ZIP_STAT_CRC);
  st->size = p.size;
  st->comp_size = p.CompressedSize();
  st->comp_method = p.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  st->encryption_method = ZIP_EM_NONE;
  st->mtime = s.facts.st.st_mtime;
  st->crc = p.crc;
  return sizeof(*st);
}

zip_int64_t Attributes(SourceState& s, void* data, zip_uint64_t length) {
  auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &s.error);
  if (a == nullptr) return -1;
  zip_file_attributes_init(a);
  const mode_t mode = s.facts.st.st_mode;
  a->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
  a->host_system = ZIP_OPSYS_UNIX;
  // The Unix mode goes in the high 16 bits, e.g. mode 0100644 gives 0x81A40000; the read-only bit
  // is added only when S_IWUSR is clear.
  a->external_file_attributes = (static_cast<zip_uint32_t>(mode & 0xFFFF) << 16) | ((mode & S_IWUSR) ? 0 : kDosReadOnly);
  if (!s.facts.packed->stored) {
    a->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
    a->general_purpose_bit_flags = s.facts.deflateFlags;
    a->general_purpose_bit_mask = kDeflateFlagMask;
  }
  return sizeof(*a);
}

zip_int64_t Read(SourceState& s, void* data, zip_uint64_t length) {
  const Packed& p = *s.facts.packed;
  // Disk data streams straight from the file, and a read cut short by a signal is retried; a
  // return of 0 tells libzip the data has ended.
  if (s.fd >= 0) {
    for (;;) {
      const ssize_t n = read(s.fd, data, length);
      if (n >= 0) return n;
      if (errno != EINTR) return Fail(s, ZIP_ER_READ, errno);
    }
  }
  // In-memory data is copied from pos on, clamped to what is left: with 10 bytes held, pos 8 and a
  // request of 4, count is 2, and the next call returns 0 to end the data.
  const std::uint64_t left = p.data.length - s.pos;
  const std::uint64_t count = length < left ? length : left;
  if (count > 0 && !p.data.Read(s.pos, data, static_cast<std::size_t>(count))) return Fail(s, ZIP_ER_READ, errno);
  s.pos += count;
  return static_cast<zip_int64_t>(count);
}

zip_int64_t Open(SourceState& s) {
  // Resetting pos lets libzip open the source again and read from the start.
  s.pos = 0;
  if (!s.facts.packed->storedFromDisk) return 0;
  s.fd = open(s.facts.diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  return s.fd < 0 ? Fail(s, ZIP_ER_OPEN, errno) : 0;
}

zip_int64_t Close(SourceState& s) {
  if (s.fd >= 0) close(s.fd);
  // Setting -1 keeps the Close that runs again at ZIP_SOURCE_FREE from closing the descriptor
  // twice.
  s.fd = -1;
  return 0;
}

zip_int64_t Callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& s = *static_cast<SourceState*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN: return Open(s);
    case ZIP_SOURCE_READ: return Read(s, data, length);
    case ZIP_SOURCE_CLOSE: return Close(s);
    case ZIP_SOURCE_STAT: return Stat(s, data, length);
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: return Attributes(s, data, length);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s.error, data, length);
    // The state is deleted here, so no later call may reach it through user.
    case ZIP_SOURCE_FREE:
      Close(s);
      zip_error_fini(&s.error);
      delete &s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The command list ends with -1.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default: return Fail(s, ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace

zip_source_t* MakePackedSource(zip_t* za, const SourceFacts& facts) {
  auto* state = new SourceState{facts, {}, 0, -1};
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(za, Callback, state);
  // Without a source libzip never took the state, so it is freed here; otherwise the source owns
  // it until ZIP_SOURCE_FREE.
  if (source == nullptr) {
    zip_error_fini(&state->error);
    delete state;
  }
  return source;
}

}  // namespace pkzip
