// Reading member information from libzip (and the raw central directory for flags and times).
#include "members.h"

#include "cdscan.h"
#include "names.h"

#include <sys/stat.h>

namespace arch {

namespace {

constexpr zip_uint32_t kDosDirectory = 0x10;
constexpr zip_uint32_t kDosReadOnly = 0x01;
constexpr unsigned kDefaultFileMode = 0666;
constexpr unsigned kReadOnlyFileMode = 0444;
constexpr zip_uint16_t kDeflateLevelBits = 0x0006;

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

void ApplyAttributes(zip_t* za, Member& member) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, member.index, 0, &opsys, &attributes) != 0) return;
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
  if (member.mode == 0) member.mode = member.readOnly ? kReadOnlyFileMode : kDefaultFileMode;
}

}  // namespace

void Member::SetName(const char* utf8) {
  name = utf8 != nullptr ? utf8 : "";
  if (NeedsDisplayChange(name)) shown_ = DisplayName(name);
  else shown_.clear();
}

// libzip's encoding guess takes any name with a control byte for CP437 and turns 0x01 into a
// smiley. A name that is valid UTF-8 apart from that (every flagged name, and ASCII ones) is
// kept as stored, so its control characters show as '?'; a real CP437 name keeps libzip's
// conversion and shows '?' for each control byte.
void Member::SetName(const char* converted, const char* raw) {
  const std::string_view stored = raw != nullptr ? raw : "";
  if (!HasControlByte(stored)) return SetName(converted);
  if (IsValidUtf8(stored)) return SetName(raw);
  name = converted != nullptr ? converted : "";
  shown_ = DisplayCp437Name(stored, name);
}

MemberReader::MemberReader(zip_t* za, const std::string& path) : za_(za) {
  const zip_int64_t count = zip_get_num_entries(za, 0);
  count_ = count > 0 ? static_cast<zip_uint64_t>(count) : 0;
  if (!ScanCentralDirectory(path, count_, raw_)) raw_.clear();
}

Failure MemberReader::Read(zip_uint64_t index, Member& member, std::string& why) const {
  zip_stat_t st;
  if (zip_stat_index(za_, index, 0, &st) != 0) {
    why = ZipErrorText(zip_get_error(za_));
    return ClassifyZipError(zip_get_error(za_), false);
  }
  member.index = index;
  member.SetName(st.name, zip_get_name(za_, index, ZIP_FL_ENC_RAW));
  member.size = st.size;
  member.compSize = st.comp_size;
  member.crc = st.crc;
  member.method = st.comp_method;
  member.mtime = st.mtime;
  member.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE;
  member.directory = !member.name.empty() && IsSeparator(member.name.back());
  member.symlink = member.readOnly = false;
  member.mode = 0;
  ApplyAttributes(za_, member);
  // The raw scan must describe this very entry; otherwise the time comes from libzip's.
  const bool rawFits = index < raw_.size() && raw_[index].crc == member.crc && raw_[index].compSize == member.compSize;
  member.flags = rawFits ? raw_[index].flags : 0;
  member.dosTime = rawFits ? raw_[index].dosTime : DosTimeFromUnix(member.mtime);
  return Failure::None;
}

Failure LoadMembers(zip_t* za, const std::string& path, std::vector<Member>& members, std::string& why) {
  const MemberReader reader(za, path);
  members.clear();
  members.resize(reader.Count());
  for (zip_uint64_t i = 0; i < reader.Count(); ++i)
    if (Failure failure = reader.Read(i, members[i], why); failure != Failure::None) return failure;
  return Failure::None;
}

MemberNames NamesOf(const std::vector<Member>& members) {
  MemberNames names;
  names.stored.reserve(members.size());
  names.shown.reserve(members.size());
  for (const Member& member : members) {
    names.stored.push_back(member.name);
    names.shown.push_back(member.Display());
  }
  return names;
}

const char* MethodName(const Member& member) {
  if (member.method == ZIP_CM_DEFLATE) return kDeflateLabels[(member.flags & kDeflateLevelBits) >> 1];
  for (const MethodLabel& entry : kMethodLabels)
    if (entry.method == member.method) return entry.label;
  return "Unknown";
}

}  // namespace arch
