// Reading member information from libzip (and the raw central directory for flags and times).
#include "members.h"

#include "cdscan.h"
#include "cp437.h"
#include "names.h"

#include <sys/stat.h>

namespace arch {

namespace {

// These DOS attribute bits sit in the low byte of the external attributes and are used when the
// entry carries no Unix mode.
constexpr zip_uint32_t kDosDirectory = 0x10;
constexpr zip_uint32_t kDosReadOnly = 0x01;
constexpr unsigned kDefaultFileMode = 0666;
constexpr unsigned kReadOnlyFileMode = 0444;
// General purpose bits 1-2; MethodName shifts them down by one to index kDeflateLabels.
constexpr zip_uint16_t kDeflateLevelBits = 0x0006;
constexpr zip_uint16_t kEncryptedFlag = 0x0001;

struct MethodLabel {
  zip_uint16_t method;
  const char* label;
};

constexpr MethodLabel kMethodLabels[] = {
    {ZIP_CM_STORE, "Stored"}, {ZIP_CM_SHRINK, "Shrunk"},   {ZIP_CM_REDUCE_1, "Reduce1"},
    {ZIP_CM_REDUCE_2, "Reduce2"}, {ZIP_CM_REDUCE_3, "Reduce3"}, {ZIP_CM_REDUCE_4, "Reduce4"},
    {ZIP_CM_IMPLODE, "Implode"}, {ZIP_CM_DEFLATE64, "Defl64"}, {ZIP_CM_BZIP2, "BZip2"},
    {ZIP_CM_LZMA, "LZMA"},     {ZIP_CM_LZMA2, "LZMA2"},   {ZIP_CM_XZ, "XZ"},
    {93, "Zstd"},              {ZIP_CM_PPMD, "PPMd"},     {ZIP_CM_WAVPACK, "WavPack"},
    {ZIP_CM_JPEG, "JPEG"},     {ZIP_CM_TERSE, "Terse"},   {ZIP_CM_LZ77, "LZ77"},
};

// Deflate's general purpose bits 1-2 tell the level class: normal, maximum, fast, super fast.
constexpr const char* kDeflateLabels[] = {"DeflatN", "DeflatX", "DeflatF", "DeflatS"};

// The Unix mode sits in the upper 16 bits of the external attributes. directory is only ever added
// to here, so a name ending in a separator stays a directory. Example: 0x41ED0000 from Unix is
// mode 040755, a writable directory with mode 0755.
void ApplyAttributes(zip_uint8_t opsys, zip_uint32_t attributes, Member& member) {
  const unsigned unixMode = attributes >> 16;
  if (opsys == ZIP_OPSYS_UNIX && unixMode != 0) {
    member.directory = member.directory || S_ISDIR(unixMode);
    member.symlink = S_ISLNK(unixMode);
    member.readOnly = (unixMode & S_IWUSR) == 0;
    member.mode = unixMode & 0777;
  } else {
    member.directory = member.directory || (attributes & kDosDirectory) != 0;
    member.readOnly = (attributes & kDosReadOnly) != 0;
  }
  // Callers reset mode to 0 first, so a non-Unix entry, or a Unix mode without permission bits,
  // falls back to 0444 or 0666 according to the read-only bit.
  if (member.mode == 0) member.mode = member.readOnly ? kReadOnlyFileMode : kDefaultFileMode;
}

}  // namespace

void Member::SetName(std::string_view utf8) {
  name = utf8;
  // shown_ stays empty unless printing changes the name, so Display returns name itself for
  // ordinary names.
  if (NeedsDisplayChange(name)) shown_ = DisplayName(name);
  else shown_.clear();
}

// libzip's encoding guess takes any name with a control byte for CP437 and turns 0x01 into a
// smiley. A name that is valid UTF-8 apart from that (every flagged name, and ASCII ones) is
// kept as stored, so its control characters show as '?'; a real CP437 name keeps libzip's
// conversion and shows '?' for each control byte.
void Member::SetName(std::string_view converted, std::string_view raw) {
  if (!HasControlByte(raw)) return SetName(converted);
  if (IsValidUtf8(raw)) return SetName(raw);
  name = converted;
  shown_ = DisplayCp437Name(raw, name);
}

void MemberFromEntry(const CentralEntry& entry, zip_uint64_t index, Member& member) {
  member.index = index;
  // A printable ASCII name without a Unicode path field needs no checks, and a Unicode path field
  // wins over the stored bytes. Otherwise the stored bytes count as UTF-8 only where libzip's
  // guess would take them so, and are converted from CP437 elsewhere, giving the names libzip
  // would give.
  if (entry.unicodeName.empty() && IsPrintableAscii(entry.name)) {
    member.SetPrintableName(entry.name);
  } else if (!entry.unicodeName.empty()) {
    // With the same text as both converted and raw, SetName only decides whether control
    // characters show as '?'.
    member.SetName(entry.unicodeName, entry.unicodeName);
  } else if (ReadsAsUtf8(entry.name)) {
    member.SetName(entry.name, entry.name);
  } else {
    std::string converted;
    AppendCp437AsUtf8(entry.name, converted);
    member.SetName(converted, entry.name);
  }
  member.size = entry.size;
  member.compSize = entry.compSize;
  member.localOffset = entry.localOffset;
  member.crc = entry.crc;
  member.method = entry.method;
  member.flags = entry.flags;
  member.dosTime = entry.dosTime;
  member.encrypted = (entry.flags & kEncryptedFlag) != 0;
  member.directory = !member.name.empty() && IsSeparator(member.name.back());
  member.symlink = member.readOnly = false;
  member.mode = 0;
  ApplyAttributes(static_cast<zip_uint8_t>(entry.madeBy >> 8), entry.externalAttributes, member);
}

MemberReader::MemberReader(zip_t* za, const std::string& path, Bytes file) : za_(za) {
  const zip_int64_t count = zip_get_num_entries(za, 0);
  // A negative count, libzip's error value, counts as an empty archive.
  count_ = count > 0 ? static_cast<zip_uint64_t>(count) : 0;
  MappedFile mapped;
  // With no bytes given, the file is mapped here just for the scan; RawEntry and DirectorySpan
  // hold numbers only, so the mapping may end with the constructor.
  if (file.empty() && mapped.Map(path)) file = mapped.Data();
  // A scan that fails or finds a different count leaves raw_ empty, so Read uses flags 0 and
  // libzip's time.
  if (!ScanCentralDirectory(file, count_, raw_, &span_)) raw_.clear();
}

bool MemberReader::Directory(DirectorySpan& span) const {
  span = span_;
  // raw_ is empty for an archive without entries even after a good scan, so a zero count is
  // accepted on its own.
  return !raw_.empty() || count_ == 0;
}

Failure MemberReader::Read(zip_uint64_t index, Member& member, std::string& why) const {
  zip_stat_t st;
  if (zip_stat_index(za_, index, 0, &st) != 0) {
    why = ZipErrorText(zip_get_error(za_));
    return ClassifyZipError(zip_get_error(za_), false);
  }
  member.index = index;
  // The raw name lets SetName see control bytes that libzip's conversion turns into pictures.
  const char* raw = zip_get_name(za_, index, ZIP_FL_ENC_RAW);
  member.SetName(st.name != nullptr ? st.name : "", raw != nullptr ? raw : "");
  member.size = st.size;
  member.compSize = st.comp_size;
  member.crc = st.crc;
  member.method = st.comp_method;
  member.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE;
  member.directory = !member.name.empty() && IsSeparator(member.name.back());
  member.symlink = member.readOnly = false;
  member.mode = 0;
  member.localOffset = kUnknownOffset;
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za_, index, 0, &opsys, &attributes) == 0) ApplyAttributes(opsys, attributes, member);
  // The raw scan must describe this very entry; otherwise the time comes from libzip's.
  const bool rawFits = index < raw_.size() && raw_[index].crc == member.crc && raw_[index].compSize == member.compSize;
  member.flags = rawFits ? raw_[index].flags : 0;
  if (rawFits) member.localOffset = raw_[index].localOffset;
  // Example: a raw entry whose CRC or compressed size differs from libzip's has no say, leaving
  // flags 0 and the time converted from libzip's mtime.
  member.dosTime = rawFits ? raw_[index].dosTime : DosTimeFromUnix(st.mtime);
  return Failure::None;
}

Failure ArchiveReader::Open(const std::string& path, std::string& why) {
  path_ = path;
  DirectoryPlace place;
  // The direct path needs a mapping and a directory that LocateDirectory reads with certainty;
  // LocateDirectory has already read every entry, so Next walks without a fallback. Anything else
  // goes to libzip.
  if (MapArchive(path, handle_, why) == Failure::None && LocateDirectory(File(), place)) {
    walk_.emplace(File(), place);
    span_ = DirectorySpan{place.offset, place.size};
    count_ = place.count;
    return Failure::None;
  }
  if (Failure f = OpenArchiveForReading(path, handle_, why); f != Failure::None) return f;
  // MemberReader maps the file itself only when File() is empty.
  reader_.emplace(handle_.Get(), path, File());
  count_ = reader_->Count();
  return Failure::None;
}

Failure ArchiveReader::Next(Member& member, std::string& why) {
  if (!walk_) return reader_->Read(next_++, member, why);
  CentralEntry entry;
  if (!walk_->Next(entry)) {  // cannot happen: LocateDirectory read every entry already
    why = "the ZIP file is damaged (inconsistent directory)";
    return Failure::Damaged;
  }
  MemberFromEntry(entry, next_++, member);
  return Failure::None;
}

Failure ArchiveReader::Libzip(zip_t*& za, std::string& why) {
  // On the direct path, libzip opens the archive only here, at the first call; later calls reuse
  // the handle.
  if (handle_.Get() == nullptr)
    if (Failure f = OpenArchiveForReading(path_, handle_, why); f != Failure::None) return f;
  za = handle_.Get();
  return Failure::None;
}

bool ArchiveReader::Directory(DirectorySpan& span) const {
  if (!walk_) return reader_ && reader_->Directory(span);
  span = span_;
  return true;
}

Failure LoadMembers(zip_t* za, const std::string& path, std::vector<Member>& members, std::string& why) {
  const MemberReader reader(za, path, Bytes());
  members.clear();
  members.resize(reader.Count());
  for (zip_uint64_t i = 0; i < reader.Count(); ++i)
    if (Failure failure = reader.Read(i, members[i], why); failure != Failure::None) return failure;
  return Failure::None;
}

Failure LoadMembers(ArchiveReader& reader, std::vector<Member>& members, std::string& why) {
  members.clear();
  members.resize(reader.Count());
  for (Member& member : members)
    if (Failure failure = reader.Next(member, why); failure != Failure::None) return failure;
  return Failure::None;
}

MemberNames NamesOf(const std::vector<Member>& members) {
  MemberNames names;
  names.stored.reserve(members.size());
  names.shown.reserve(members.size());
  for (const Member& member : members) {
    names.stored.push_back(member.name);
    // Display returns name or shown_ by reference, so these views last only while members is left
    // unchanged.
    names.shown.push_back(member.Display());
  }
  return names;
}

const char* MethodName(zip_uint16_t method, zip_uint16_t flags) {
  // Example: flags 0x0002 give (0x0002 & 0x0006) >> 1 = 1, which is "DeflatX"; flags 0 give
  // "DeflatN".
  if (method == ZIP_CM_DEFLATE) return kDeflateLabels[(flags & kDeflateLevelBits) >> 1];
  for (const MethodLabel& entry : kMethodLabels)
    if (entry.method == method) return entry.label;
  return "Unknown";
}

const char* MethodName(const Member& member) { return MethodName(member.method, member.flags); }

}  // namespace arch
