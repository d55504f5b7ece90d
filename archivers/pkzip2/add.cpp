// Adding files: check, collect, plan, compress (each file's line printed as it is done), hand to
// libzip, commit, remove originals.
#include "add.h"

#include "collect.h"
#include "columns.h"
#include "commit.h"
#include "compress.h"
#include "exitcodes.h"
#include "move.h"
#include "names.h"
#include "plan.h"
#include "progress.h"
#include "report.h"
#include "stop.h"
#include "zipname.h"
#include "zipsource.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace pkzip {

namespace {

// The directory bit of the DOS attributes. AddDirectoryEntry puts it in the low byte, with the
// Unix mode in the high 16 bits.
constexpr zip_uint32_t kDosDirectory = 0x10;

// State shared by the steps of one add run. packed is indexed like plan, and PackPlan filters both
// together so the indexes stay aligned.
struct AddRun {
  const Request& request;
  std::string zipFile;
  bool exists = false;
  arch::ArchiveHandle archive;
  Collected collected;
  std::vector<PlannedItem> plan;
  std::vector<Packed> packed;  // parallel to plan
  bool problems = false;
};

std::string Shown(const std::string& path) { return arch::DisplayName(path); }

int Fail(const std::string& what, arch::Failure failure, const std::string& why) {
  arch::Report(what, why);
  return ExitFor(failure);
}

// Unmatched names are reported but do not set problems; only files that could not be added do.
// Notes are printed as "skipping" lines.
void ReportCollection(AddRun& run) {
  for (const std::string& name : run.collected.unmatched) arch::Report(Shown(name), "no such file");
  for (const Problem& p : run.collected.problems) arch::Report(Shown(p.path), "not added: " + p.why);
  for (const std::string& note : run.collected.notes) arch::PrintProgress("skipping", Shown(note));
  run.problems = !run.collected.problems.empty();
}

// With freshen every line says freshening. Otherwise existing >= 0 means the archive already holds
// that name, so the line says updating.
const char* VerbOf(const AddRun& run, const PlannedItem& item) {
  if (run.request.action == Action::Freshen) return "freshening";
  return item.existing >= 0 ? "updating" : "adding";
}

// Directories need no compressing: their lines come first.
void PrintDirectoryLines(const AddRun& run) {
  // Packing prints file lines from worker threads as each file finishes, so directory lines are
  // printed first, before any packing starts.
  for (const PlannedItem& item : run.plan)
    if (item.write && item.file->directory) arch::PrintProgress(VerbOf(run, item), Shown(item.file->storedName));
}

// Called on the compressing threads as each file is done.
void ReportPacked(const AddRun& run, const PlannedItem& item, const Packed& p, std::mutex& printing) {
  // The lock keeps lines from concurrent compressing threads from interleaving. A failed file is
  // reported here and dropped later in PackPlan.
  const std::lock_guard<std::mutex> lock(printing);
  if (p.error != 0) return arch::Report(Shown(item.file->diskPath), "not added: " + arch::SystemText(p.error));
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "  (%s %d%%)", p.stored ? "stored" : "deflated", CompressionRatio(p.size, p.CompressedSize()));
  arch::PrintProgress(VerbOf(run, item), Shown(item.file->storedName) + ratio);
}

// zipExists is set only when the archive both existed and can be stat'ed. zipBase and zipDir let
// the walk skip libzip's temporary file next to the archive.
CollectOptions MakeCollectOptions(const AddRun& run) {
  CollectOptions options;
  options.recurse = run.request.recurse;
  options.paths = run.request.paths;
  options.zipExists = run.exists && stat(run.zipFile.c_str(), &options.zip) == 0;
  stat(DirectoryOf(run.zipFile).c_str(), &options.zipDir);
  options.zipBase = std::string(arch::FileNamePart(run.zipFile));
  return options;
}

// Compresses every planned file; a file that cannot be read drops out of the plan.
arch::Failure PackPlan(AddRun& run, Packer& packer, std::string& why) {
  // Directories get no job. where[k] holds the plan index of job k, so results can be mapped back
  // to the plan.
  std::vector<PackJob> jobs;
  std::vector<size_t> where;
  for (size_t i = 0; i < run.plan.size(); ++i) {
    if (run.plan[i].file->directory) continue;
    jobs.push_back({run.plan[i].file->diskPath, static_cast<std::uint64_t>(run.plan[i].file->st.st_size)});
    where.push_back(i);
  }
  std::vector<Packed> results;
  std::mutex printing;
  // The callback receives the job index k as each file finishes, and looks up its plan item
  // through where.
  packer.PackAll(jobs, results, [&](std::size_t k) { ReportPacked(run, run.plan[where[k]], results[k], printing); });
  // A stop request is checked before the spill error, so a stopped run is reported as stopped even
  // if a spill also failed.
  if (arch::StopRequested()) {
    why = "stopped";
    return arch::Failure::Stopped;
  }
  if (packer.SpillError() != 0) {
    why = "cannot write a temporary file: " + arch::SystemText(packer.SpillError());
    return arch::ClassifySystemError(packer.SpillError(), true);
  }
  // packed is sized to plan so that directory items keep a default entry at their own index.
  run.packed.resize(run.plan.size());
  for (size_t k = 0; k < where.size(); ++k) run.packed[where[k]] = std::move(results[k]);
  std::vector<PlannedItem> kept;
  std::vector<Packed> keptPacked;
  // Items whose file could not be read are removed from plan and packed together; their error was
  // already printed by ReportPacked.
  for (size_t i = 0; i < run.plan.size(); ++i) {
    if (run.packed[i].error != 0) {  // reported as it happened
      run.problems = true;
      continue;
    }
    kept.push_back(run.plan[i]);
    keptPacked.push_back(std::move(run.packed[i]));
  }
  run.plan = std::move(kept);
  run.packed = std::move(keptPacked);
  return arch::Failure::None;
}

// The mode goes into the high 16 bits with the DOS directory bit below it. For example, mode
// 040755 gives (0x41ED << 16) | 0x10. The mtime comes from the directory's stat.
bool AddDirectoryEntry(zip_t* za, const Candidate& dir) {
  const zip_int64_t index = zip_dir_add(za, dir.storedName.c_str(), ZIP_FL_ENC_UTF_8);
  if (index < 0) return false;
  const zip_uint32_t attributes = (static_cast<zip_uint32_t>(dir.st.st_mode & 0xFFFF) << 16) | kDosDirectory;
  return zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), dir.st.st_mtime, 0) == 0 &&
         zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes) == 0;
}

// The libzip source is built from the packed data. If zip_file_add fails the source still belongs
// to the caller, so it is freed here.
bool AddFileEntry(zip_t* za, const PlannedItem& item, const Packed& packed, int level) {
  const Candidate& file = *item.file;
  zip_source_t* source = MakePackedSource(za, SourceFacts{&packed, file.diskPath, file.st, DeflateLevelFlags(level)});
  if (source == nullptr) return false;
  // Only names that are valid UTF-8 are flagged as UTF-8; for other names libzip guesses the
  // encoding.
  const zip_flags_t encoding = arch::IsValidUtf8(file.storedName) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
  const zip_int64_t added = zip_file_add(za, file.storedName.c_str(), source, ZIP_FL_OVERWRITE | encoding);
  if (added < 0) {
    zip_source_free(source);
    return false;
  }
  const auto index = static_cast<zip_uint64_t>(added);
  // Always set the method: a replaced member would otherwise keep its old one (and libzip would
  // recompress our data into it), and its old extra fields (with the old times) and encryption.
  bool ok = zip_set_file_compression(za, index, packed.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     packed.stored ? 0 : static_cast<zip_uint32_t>(level)) == 0;
  // A replaced member also loses any encryption and every extra field it had, local and central.
  if (item.existing >= 0) {
    ok = ok && zip_file_set_encryption(za, index, ZIP_EM_NONE, nullptr) == 0;
    ok = ok && zip_file_extra_field_delete(za, index, ZIP_EXTRA_FIELD_ALL, ZIP_FL_CENTRAL | ZIP_FL_LOCAL) == 0;
  }
  return ok;
}

// Only items marked write are added, in plan order. The first failure stops the loop, and both the
// message and the exit class come from libzip's error.
arch::Failure HandToLibzip(AddRun& run, std::string& why) {
  zip_t* za = run.archive.Get();
  for (size_t i = 0; i < run.plan.size(); ++i) {
    const PlannedItem& item = run.plan[i];
    if (!item.write) continue;
    const bool ok = item.file->directory ? AddDirectoryEntry(za, *item.file)
                                         : AddFileEntry(za, item, run.packed[i], run.request.level);
    if (!ok) {
      why = Shown(item.file->storedName) + ": " + arch::ZipErrorText(zip_get_error(za));
      return arch::ClassifyZipError(zip_get_error(za), true);
    }
  }
  return arch::Failure::None;
}

bool WritesAnything(const std::vector<PlannedItem>& plan) {
  for (const PlannedItem& item : plan)
    if (item.write) return true;
  return false;
}

// When some files were refused, the exit code is kBadFileName rather than kNothingFound.
int NothingToDo(const AddRun& run) {
  const char* what = run.request.action == Action::Freshen ? "no files found to freshen"
                   : run.request.action == Action::Update ? "no files found to update" : "no files found to add";
  arch::Report(what, "nothing was changed in " + Shown(run.zipFile));
  return run.problems ? kBadFileName : kNothingFound;
}

// The order of checks is: a directory is refused, freshen needs an existing archive, writability
// is checked, then the archive is opened with ZIP_CREATE. Only after all of these is the Updating
// or Creating line printed.
int OpenForAdding(AddRun& run) {
  struct stat st {};
  run.exists = stat(run.zipFile.c_str(), &st) == 0;
  if (run.exists && S_ISDIR(st.st_mode)) return Fail(Shown(run.zipFile), arch::Failure::NotZip, "it is a directory");
  if (!run.exists && run.request.action == Action::Freshen)
    return Fail("cannot freshen " + Shown(run.zipFile), arch::Failure::NotFound, "no such ZIP file");
  std::string why;
  if (arch::Failure f = CheckWritable(run.zipFile, run.exists, why); f != arch::Failure::None)
    return Fail("cannot change " + Shown(run.zipFile), f, why);
  if (arch::Failure f = arch::OpenArchive(run.zipFile, ZIP_CREATE, run.archive.Get(), why); f != arch::Failure::None)
    return Fail("cannot open " + Shown(run.zipFile), f, why);
  std::printf("%s ZIP: %s\n", run.exists ? "Updating" : "Creating", Shown(run.zipFile).c_str());
  return kOk;
}

int Stopped(const AddRun& run) {
  arch::Report("stopped", Shown(run.zipFile) + " is unchanged");
  return arch::kStoppedExit;
}

int WriteArchive(AddRun& run) {
  // The packer is given the archive's directory, which is where its temporary spill files are
  // written.
  Packer packer(run.request.level, DirectoryOf(run.zipFile));
  std::string why;
  PrintDirectoryLines(run);
  arch::Failure f = PackPlan(run, packer, why);
  // The plan can become empty after packing when every file failed to read, so it is checked again
  // here.
  if (f == arch::Failure::None && !WritesAnything(run.plan)) return NothingToDo(run);
  if (f == arch::Failure::None) f = HandToLibzip(run, why);
  // PrintWriting runs only after every entry has been handed to libzip, just before the commit.
  if (f == arch::Failure::None) PrintWriting();
  if (f == arch::Failure::None) f = CommitArchive(run.archive, why);
  if (f == arch::Failure::Stopped) return Stopped(run);
  if (f != arch::Failure::None) return Fail("cannot write " + Shown(run.zipFile) + " (it is unchanged)", f, why);
  return kOk;
}

}  // namespace

int AddFiles(const Request& request) {
  arch::CatchStopSignals();
  // The archive name is resolved once here, and every later step uses run.zipFile.
  AddRun run{request, arch::ResolveZipName(request.zipFile)};
  arch::NameList names;
  std::string listFile;
  if (!arch::ReadNameArguments(request.names, names, listFile)) {
    arch::Report("cannot read the list file " + Shown(listFile), arch::SystemText(errno));
    return kBadFileName;
  }
  if (int code = OpenForAdding(run); code != kOk) return code;
  CollectFiles(names, MakeCollectOptions(run), run.collected);
  if (arch::StopRequested()) return Stopped(run);
  ReportCollection(run);
  std::vector<Problem> duplicates;
  PlanItems(run.archive.Get(), request.action, run.collected.items, run.plan, duplicates);
  for (const Problem& p : duplicates) arch::Report(Shown(p.path), p.why);
  run.problems = run.problems || !duplicates.empty();
  if (!WritesAnything(run.plan)) return NothingToDo(run);
  if (int code = WriteArchive(run); code != kOk) return code;
  // With -m the archive is flushed to disk before any original is removed. If the flush fails or a
  // stop arrives in between, the originals are kept.
  if (request.move && !SyncArchive(run.zipFile)) {
    arch::Report("cannot flush " + Shown(run.zipFile) + " to disk", "the original files are kept");
    return kBadFileName;
  }
  if (request.move && arch::StopRequested()) {
    arch::Report("stopped", Shown(run.zipFile) + " was written; the original files are kept");
    return arch::kStoppedExit;
  }
  if (request.move && !RemoveOriginals(run.plan)) return kBadFileName;
  // A run that wrote the archive but had refused or duplicate files still exits with kBadFileName.
  return run.problems ? kBadFileName : kOk;
}

}  // namespace pkzip
